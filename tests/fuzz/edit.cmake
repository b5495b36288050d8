vx_fuzz(fuzz_edit SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_fuzz.cpp DEPS vx_editing)
