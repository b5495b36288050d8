# Tests of the frame's Qt-free part: routing, command line, private messages, DDE requests.
vx_test(test_frame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_router_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_command_line_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/program_options_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_messages_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_clock_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_session_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/document_options_test.cpp
    DEPS vx_frame)

include(${CMAKE_CURRENT_LIST_DIR}/qt/frame.cmake)

# Extension libraries for the tests (tests/editor/app/ext): one that the variable VX_TEST_EXT
# steers, one without the entry. Each is vo_ext.so in a directory of its own.
foreach(kind test no_entry)
    add_library(vo_ext_${kind} MODULE ${CMAKE_CURRENT_LIST_DIR}/ext/test_ext.c)
    set_target_properties(vo_ext_${kind} PROPERTIES OUTPUT_NAME vo_ext PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ext-${kind})
    target_include_directories(vo_ext_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/editor/app)
endforeach()
target_compile_definitions(vo_ext_no_entry PRIVATE NO_ENTRY)

# The menu text of an extension library and loading one.
vx_test(test_extension
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/extension_menu_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/extension_library_test.cpp
    DEPS vx_frame)
add_dependencies(test_extension vo_ext_sample vo_ext_test vo_ext_no_entry)
target_compile_definitions(test_extension PRIVATE VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
