# Tests of the editing operations, selection, clipboard and undo.
vx_test(test_core_editing
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/cells_editing_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/clipboard_text_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_random_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/long_line_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/selection_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/undo_history_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/undo_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/word_chars_test.cpp
    DEPS vx_editing)
