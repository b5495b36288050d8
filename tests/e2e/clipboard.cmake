# The clipboard between the editor and other programs (Xvfb and xclip).
vx_test(e2e_clipboard
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/clipboard_test.cpp
    DEPS vx_e2e_harness)
add_dependencies(e2e_clipboard vorelix vormacro_cli)
