# Typing and moving on a 1 MB line made of tabs and UTF-8 characters, against the same line
# in plain ASCII, and typing on the 1 MB ASCII line against a short one.
vx_program(bench_cells SOURCES ${CMAKE_CURRENT_LIST_DIR}/cells_bench.cpp DEPS vx_editing vx_view)
