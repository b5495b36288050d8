# Loading, walking and saving a large document, against wc -l, vim and cp.
vx_program(bench_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp DEPS vx_core)
vx_program(bench_load_walk SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_walk_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp DEPS vx_core)
