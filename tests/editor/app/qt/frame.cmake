# Widget tests of the frame window, its menus and layouts, and the help window.
vx_test(test_frame_qt QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_documents_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_tabs_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/desktop_clipboard_test.cpp
    DEPS vx_frame_qt Qt6::Test)

# The Preferences and File Filters dialogs and the toolbar, driven offscreen.
vx_test(test_frame_bars_qt QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/preferences_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_toolbar_test.cpp
    DEPS vx_frame_qt Qt6::Test)

# The extension library in the frame, with the libraries of tests/editor/app/ext.
vx_test(test_frame_extension_qt QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_extension_test.cpp
    DEPS vx_frame_qt)
if(TARGET test_frame_extension_qt)
    add_dependencies(test_frame_extension_qt vo_ext_sample vo_ext_test vo_ext_no_entry)
    target_compile_definitions(test_frame_extension_qt PRIVATE VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
endif()
