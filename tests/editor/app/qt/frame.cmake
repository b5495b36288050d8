# Widget tests of the frame window, its menus and layouts, and the help window.
vx_test(test_frame_qt QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_documents_test.cpp
    DEPS vx_frame_qt)
