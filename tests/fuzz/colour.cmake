vx_fuzz(fuzz_syntax SOURCES ${CMAKE_CURRENT_LIST_DIR}/syntax_fuzz.cpp DEPS vx_colour)
