# vodiff --compare of two 1,000,000-line files, from start to the first paint of the expanded
# view (offscreen), against GNU diff of the same pair; and the cost of paging at the end of
# that view against paging at its start.
if(VX_WITH_QT)
    vx_program(bench_vodiff_open_child SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt/vodiff_open_child.cpp
               DEPS vx_compare_qt)
    add_executable(bench_vodiff_open ${CMAKE_CURRENT_LIST_DIR}/vodiff_open_bench.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/compare_run.cpp)
    target_compile_options(bench_vodiff_open PRIVATE ${VX_WARNINGS})
    add_dependencies(bench_vodiff_open bench_vodiff_open_child)
endif()
