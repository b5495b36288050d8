# The frame offscreen: opening the 100th document window against opening the first.
if(VX_WITH_QT)
    vx_program(bench_open_windows SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt/open_windows_bench.cpp
               DEPS vx_frame_qt)
endif()
