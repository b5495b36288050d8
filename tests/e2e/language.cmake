# The example language file on the real editor, chosen by the locale.
vx_test(e2e_language
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/language_test.cpp
    DEPS vx_e2e_harness)
add_dependencies(e2e_language vorelix vormacro_cli)
