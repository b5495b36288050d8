# vx_editing: editing operations, selection and clipboard, undo and redo (Qt-free).
vx_core_library(vx_editing
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/clipboard_text.cpp
        ${CMAKE_CURRENT_LIST_DIR}/column_block.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_clipboard.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_commands.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_range.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_replace.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editing_substitute.cpp
        ${CMAKE_CURRENT_LIST_DIR}/recorder_sink.cpp
        ${CMAKE_CURRENT_LIST_DIR}/selection.cpp
        ${CMAKE_CURRENT_LIST_DIR}/undo.cpp
    DEPS vx_core vx_resources vx_host)
