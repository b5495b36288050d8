vx_fuzz(fuzz_project SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_fuzz.cpp DEPS vx_tools)
vx_fuzz(fuzz_error_pattern SOURCES ${CMAKE_CURRENT_LIST_DIR}/error_pattern_fuzz.cpp DEPS vx_tools)
