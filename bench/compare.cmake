# The comparison engine against GNU diff: bench_compare (two 1,000,000-line files) and
# bench_compare_dirs (two library trees), bench_compare_dirs_big (a generated tree of 50,000
# files and its edited copy). All run vodiff as a child.
add_executable(bench_compare ${CMAKE_CURRENT_LIST_DIR}/compare_lines_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/compare_run.cpp)
add_executable(bench_compare_dirs ${CMAKE_CURRENT_LIST_DIR}/compare_dirs_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/compare_run.cpp)
add_executable(bench_compare_dirs_big ${CMAKE_CURRENT_LIST_DIR}/compare_dirs_big_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/compare_run.cpp)
foreach(b bench_compare bench_compare_dirs bench_compare_dirs_big)
    target_compile_options(${b} PRIVATE ${VX_WARNINGS})
    add_dependencies(${b} vodiff)
endforeach()
