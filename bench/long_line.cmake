# Opening a file of one 10 MB line, typing at its end and saving, as `vorelix -M` runs it,
# against `vim -es` doing the same.
if(VX_WITH_QT)
    vx_program(bench_long_line SOURCES ${CMAKE_CURRENT_LIST_DIR}/long_line_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp DEPS vx_core)
    add_dependencies(bench_long_line vorelix vorscript)
endif()
