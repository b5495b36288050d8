# The frame's Qt-free part (command routing, menus as data, command line, private messages,
# DDE-style requests), and under Qt the frame window, the help window and `vorelix`.
vx_core_library(vx_frame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_router.cpp
            ${CMAKE_CURRENT_LIST_DIR}/menu_layout.cpp
            ${CMAKE_CURRENT_LIST_DIR}/private_messages.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dde.cpp
            ${CMAKE_CURRENT_LIST_DIR}/hand_off.cpp
    DEPS vx_settings vx_bus vx_resources vx_paths vx_profile vx_host)

if(VX_WITH_QT)
    set(frame_qt ${CMAKE_CURRENT_LIST_DIR}/qt)
    vx_qt_library(vx_frame_qt
        SOURCES ${frame_qt}/frame_window.cpp ${frame_qt}/frame_window.h
                ${frame_qt}/window_layout.cpp ${frame_qt}/window_layout.h
                ${frame_qt}/signal_close.cpp ${frame_qt}/signal_close.h
                ${frame_qt}/bus_port.cpp ${frame_qt}/bus_port.h
                ${frame_qt}/editor_services.cpp ${frame_qt}/editor_services.h
                ${frame_qt}/editor_app.cpp ${frame_qt}/editor_app.h
        DEPS vx_frame vx_host_qt)
    vx_program(vorelix SOURCES ${frame_qt}/main.cpp DEPS vx_frame_qt)
endif()
