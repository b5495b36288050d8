# The main end-to-end harness: the real editor driven only through the vormacro client.
vx_test(e2e_macro
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_editor_process.cpp
            ${CMAKE_CURRENT_LIST_DIR}/macro_client.cpp
            ${CMAKE_CURRENT_LIST_DIR}/macro_test.cpp
    DEPS vx_paths vx_profile)
foreach(program vorelix vormacro_cli)
    if(TARGET ${program})
        add_dependencies(e2e_macro ${program})
    endif()
endforeach()
