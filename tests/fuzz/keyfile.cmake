vx_fuzz(fuzz_keyfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/keyfile_fuzz.cpp DEPS vx_keys)
