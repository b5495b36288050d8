# Typing and moving on the longest line the store holds, made of tabs and UTF-8 characters,
# against the same line in plain ASCII.
vx_program(bench_cells SOURCES ${CMAKE_CURRENT_LIST_DIR}/cells_bench.cpp DEPS vx_editing vx_view)
