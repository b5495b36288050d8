# Whole commands in the real editor, sent over the bus: Find far down, Go to the last line,
# Change all and Save on a 200 MB file, against grep, tail and sed -i.
if(VX_WITH_QT)
    vx_program(bench_editor_commands
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_commands_bench.cpp
                       ${CMAKE_CURRENT_LIST_DIR}/search_source.cpp
                       ${CMAKE_CURRENT_LIST_DIR}/load_bench_util.cpp
                       ${PROJECT_SOURCE_DIR}/tests/e2e/frame_editor_process.cpp
               DEPS vormacro vx_core)
    target_compile_definitions(bench_editor_commands PRIVATE VX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_dependencies(bench_editor_commands vorelix)
endif()
