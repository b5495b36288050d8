vx_fuzz(fuzz_text_format SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_format_fuzz.cpp DEPS vx_resources)
