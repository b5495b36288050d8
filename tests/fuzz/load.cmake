vx_fuzz(fuzz_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_fuzz.cpp DEPS vx_core)
