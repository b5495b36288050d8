vx_fuzz(fuzz_cell_map SOURCES ${CMAKE_CURRENT_LIST_DIR}/cell_map_fuzz.cpp DEPS vx_core)
