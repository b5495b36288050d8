# The document window offscreen: a full repaint of 60 × 200 cells against QPlainTextEdit, and a
# typed character from key event to painted window in a 200 MB document against a 2 KB one.
if(VX_WITH_QT)
    vx_program(bench_view_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt/view_paint_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/qt/view_bench_util.h DEPS vx_view_qt vx_editing)
    vx_program(bench_view_keystroke SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt/view_keystroke_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/qt/view_bench_util.h DEPS vx_view_qt vx_editing)
endif()
