vx_fuzz(fuzz_compare SOURCES ${CMAKE_CURRENT_LIST_DIR}/compare_fuzz.cpp DEPS vx_compare)
