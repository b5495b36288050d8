# Error navigation over a captured output of one million lines, against grep -n.
vx_program(bench_tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp
           DEPS vx_tools vx_core)
