# The key table, the key file and the key names (Qt-free).
vx_core_library(vx_keys
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/key_table.cpp
            ${CMAKE_CURRENT_LIST_DIR}/key_file.cpp
            ${CMAKE_CURRENT_LIST_DIR}/key_names.cpp
    DEPS vx_paths)
