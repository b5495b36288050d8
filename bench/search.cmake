# Search benchmarks: FindText and the replace loop on a generated 200 MB source file against
# grep, ripgrep and sed.
vx_program(bench_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/search_source.cpp
           DEPS vx_search vx_editing vx_core)
