# End-to-end tests of the comparison program's window: start, the editor's activation, posted
# commands, the placement stored at Exit.
vx_test(e2e_vodiff
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/vodiff_window_test.cpp
    DEPS vx_e2e_harness vx_bus vx_paths vx_profile vx_process)
add_dependencies(e2e_vodiff vodiff)
