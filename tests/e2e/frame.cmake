# End-to-end tests of the editor program: start, hand-off, frame, shut-down.
vx_test(e2e_frame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_start_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_handoff_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_requests_test.cpp
    DEPS vx_e2e_harness vx_bus vx_paths vx_profile vx_resources)
add_dependencies(e2e_frame vorelix)

# The desktop keys pressed in a real window (Xvfb and xdotool).
vx_test(e2e_desktop
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_keys_test.cpp
    DEPS vx_e2e_harness vx_bus vx_paths vx_profile vx_resources)
add_dependencies(e2e_desktop vorelix)
