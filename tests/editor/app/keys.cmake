# Tests of the key table, the key file, the key names and the Key Assignments dialog.
vx_test(test_keys
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/keys_table_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/keys_file_test.cpp
    DEPS vx_keys)
vx_test(test_keys_dialog QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/keys_dialog_test.cpp
    DEPS vx_key_dialog)
