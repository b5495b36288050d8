# Syntax colouring on a 200 MB C file: opening it at its last line with colouring on against
# off, and typing at its end against typing at its start.
if(VX_WITH_QT)
    vx_program(bench_colour SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt/colour_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/qt/view_bench_util.h DEPS vx_view_qt vx_editing vx_colour
               vx_keys)
    target_compile_definitions(bench_colour PRIVATE VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
