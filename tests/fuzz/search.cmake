vx_fuzz(fuzz_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_fuzz.cpp DEPS vx_search_engine)
