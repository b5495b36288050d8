# Tests of the key table, the key file and the key names.
vx_test(test_keys
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/keys_table_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/keys_file_test.cpp
    DEPS vx_keys)
