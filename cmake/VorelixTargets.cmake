# Target helpers. Qt-free libraries never see Qt's include directories, so a Qt
# header in one of them fails to compile; the qt_free_guard test proves it.

set(VX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough -Werror
    # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string concatenation
    # (a known false positive); it says nothing about our code.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

# vx_core_library(NAME SOURCES... [DEPS lib...])  static, Qt-free
function(vx_core_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VX_WARNINGS})
    if(A_DEPS)
        target_link_libraries(${name} PUBLIC ${A_DEPS})
    endif()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# vx_qt_library(NAME SOURCES... [DEPS lib...])  static, links Qt Widgets
function(vx_qt_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VX_WARNINGS})
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${A_DEPS})
endfunction()

# vx_program(NAME SOURCES... [DEPS lib...])
function(vx_program name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VX_WARNINGS})
    target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# vx_test(NAME SOURCES... [DEPS lib...] [QT])  one GoogleTest program, every case a CTest test
function(vx_test name)
    cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
    if(A_QT AND NOT VX_WITH_QT)
        return()
    endif()
    add_executable(${name} ${A_SOURCES})
    if(NOT A_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VX_WARNINGS})
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        VX_BIN_DIR="${CMAKE_BINARY_DIR}/bin" VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # A scratch home in the build tree: whatever a test forgets to point elsewhere never
    # lands in the real home of whoever runs the suite.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_BINARY_DIR}/test-home")
endfunction()

# vx_fuzz(NAME SOURCE [DEPS lib...] [SECONDS n])  a libFuzzer target, run briefly as a test
function(vx_fuzz name)
    cmake_parse_arguments(A "" "SECONDS" "SOURCES;DEPS" ${ARGN})
    if(NOT VX_FUZZ)
        return()
    endif()
    if(NOT A_SECONDS)
        set(A_SECONDS 20)
    endif()
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    # Findings (crash-*, slow-unit-*) land in the build tree, not in the sources.
    set(work ${CMAKE_BINARY_DIR}/fuzz-findings/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME fuzz.${name}
        COMMAND ${name} -max_total_time=${A_SECONDS} -max_len=65536 -rss_limit_mb=2048
                -print_final_stats=0
        WORKING_DIRECTORY ${work})
endfunction()
