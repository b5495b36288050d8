# Single-character edits at random lines of a 200 MB document against a 2 MB one, and undo
# and redo of a full history after a large paste.
vx_program(bench_edit SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_bench.cpp DEPS vx_editing)
