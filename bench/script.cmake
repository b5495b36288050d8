# A script appending 100,000 lines in a Lua loop, run by `vorelix -M`, against the same loop
# in vim's own script language.
if(VX_WITH_QT)
    vx_program(bench_script SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp DEPS vx_core)
    add_dependencies(bench_script vorelix vorscript)
endif()
