# Printing a large file into a PDF against enscript.
vx_program(bench_print SOURCES ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp DEPS vx_core)
