# The key table, the key file and the key names (Qt-free).
vx_core_library(vx_keys
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/key_table.cpp
            ${CMAKE_CURRENT_LIST_DIR}/key_file.cpp
            ${CMAKE_CURRENT_LIST_DIR}/key_names.cpp
    DEPS vx_paths vx_files vx_host vx_resources)

if(VX_WITH_QT)
    # The Key Assignments dialog.
    vx_qt_library(vx_key_dialog
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt/key_dialog.cpp ${CMAKE_CURRENT_LIST_DIR}/qt/key_dialog.h
        DEPS vx_keys)
endif()
