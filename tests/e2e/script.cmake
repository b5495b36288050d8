# Scripts in the real editor: the M option, a script's error, stopping one, keyword help.
vx_test(e2e_script
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
foreach(program vorelix vormacro_cli vorscript)
    if(TARGET ${program})
        add_dependencies(e2e_script ${program})
    endif()
endforeach()

# The script menus in the real editor, with menu files of the test's own and the shipped ones.
vx_test(e2e_script_menus
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_menu_test.cpp
    DEPS vx_e2e_harness vx_bus)
foreach(program vorelix vormacro_cli vorscript)
    if(TARGET ${program})
        add_dependencies(e2e_script_menus ${program})
    endif()
endforeach()

# The macro recorder's round trip under Xvfb: dialogs answered with xdotool.
vx_test(e2e_recorder
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/recorder_test.cpp
    DEPS vx_e2e_harness)
foreach(program vorelix vormacro_cli vorscript)
    if(TARGET ${program})
        add_dependencies(e2e_recorder ${program})
    endif()
endforeach()
