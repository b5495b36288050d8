vx_fuzz(fuzz_file_filters SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_filters_fuzz.cpp DEPS vx_settings)
