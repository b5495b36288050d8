# The autosave of a large changed document against cp and sync.
vx_program(bench_autosave SOURCES ${CMAKE_CURRENT_LIST_DIR}/autosave_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp DEPS vx_core)
