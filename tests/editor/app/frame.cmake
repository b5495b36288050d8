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
