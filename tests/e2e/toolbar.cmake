# The toolbar on the real editor: its place at exit, and buttons added through vormacro.
vx_test(e2e_toolbar
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolbar_test.cpp
    DEPS vx_e2e_harness vx_bus vx_paths vx_profile)
add_dependencies(e2e_toolbar vorelix vormacro_cli)
