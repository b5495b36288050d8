# The frame's Qt-free part (command routing, menus as data, command line, private messages,
# DDE-style requests), and under Qt the frame window, the help window and `vorelix`.
vx_core_library(vx_frame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_router.cpp
            ${CMAKE_CURRENT_LIST_DIR}/menu_layout.cpp
            ${CMAKE_CURRENT_LIST_DIR}/private_messages.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dde.cpp
            ${CMAKE_CURRENT_LIST_DIR}/hand_off.cpp
            ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
            ${CMAKE_CURRENT_LIST_DIR}/program_options.cpp
            ${CMAKE_CURRENT_LIST_DIR}/file_wait.cpp
            ${CMAKE_CURRENT_LIST_DIR}/command_line_run.cpp
            ${CMAKE_CURRENT_LIST_DIR}/open_files.cpp
            ${CMAKE_CURRENT_LIST_DIR}/subsystems.cpp
            ${CMAKE_CURRENT_LIST_DIR}/document_options.cpp
            ${CMAKE_CURRENT_LIST_DIR}/toolbar_layout.cpp
            ${CMAKE_CURRENT_LIST_DIR}/extension_menu.cpp
            ${CMAKE_CURRENT_LIST_DIR}/extension_library.cpp
    DEPS vx_settings vx_view vx_bus vx_resources vx_paths vx_profile vx_host vx_menu_text
         ${CMAKE_DL_LIBS})

# The sample extension library: vo_ext.so in its own directory (never beside the program,
# where every editor started from the build tree would load it).
add_library(vo_ext_sample MODULE ${CMAKE_CURRENT_LIST_DIR}/ext_sample/sample_ext.c)
set_target_properties(vo_ext_sample PROPERTIES OUTPUT_NAME vo_ext PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ext-sample)
target_include_directories(vo_ext_sample PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(vo_ext_sample PRIVATE -Wall -Wextra -Werror)
target_compile_definitions(vx_frame PRIVATE VX_VERSION="${PROJECT_VERSION}")


if(VX_WITH_QT)
    set(frame_qt ${CMAKE_CURRENT_LIST_DIR}/qt)
    vx_qt_library(vx_frame_qt
        SOURCES ${frame_qt}/frame_window.cpp ${frame_qt}/frame_window.h
                ${frame_qt}/window_layout.cpp ${frame_qt}/window_layout.h
                ${frame_qt}/signal_close.cpp ${frame_qt}/signal_close.h
                ${frame_qt}/bus_port.cpp ${frame_qt}/bus_port.h
                ${frame_qt}/frame_request_handler.cpp ${frame_qt}/frame_request_handler.h
                ${frame_qt}/frame_commands.cpp ${frame_qt}/frame_commands.h
                ${frame_qt}/document_area.cpp ${frame_qt}/document_area.h
                ${frame_qt}/document_commands.cpp ${frame_qt}/document_commands.h
                ${frame_qt}/autosave_service.cpp ${frame_qt}/autosave_service.h
                ${frame_qt}/logo_window.cpp ${frame_qt}/logo_window.h
                ${frame_qt}/idle_loop.cpp ${frame_qt}/idle_loop.h
                ${frame_qt}/search_commands.cpp ${frame_qt}/search_commands.h
                ${frame_qt}/document_workspace.cpp ${frame_qt}/document_workspace.h
                ${frame_qt}/previous_files_dialog.cpp ${frame_qt}/previous_files_dialog.h
                ${frame_qt}/tools_part.cpp ${frame_qt}/tools_part.h
                ${frame_qt}/desktop_commands.cpp ${frame_qt}/desktop_commands.h
                ${frame_qt}/preferences_dialog.cpp ${frame_qt}/preferences_dialog.h
                ${frame_qt}/frame_toolbar.cpp ${frame_qt}/frame_toolbar.h
                ${frame_qt}/toolbar_pictures.cpp ${frame_qt}/toolbar_pictures.h
                ${frame_qt}/extension_part.cpp ${frame_qt}/extension_part.h
                ${frame_qt}/document_tabs.cpp ${frame_qt}/document_tabs.h
                ${frame_qt}/editor_app.cpp ${frame_qt}/editor_app.h
                ${frame_qt}/about_dialog.cpp ${frame_qt}/about_dialog.h
        DEPS vx_frame vx_core vx_editing vx_search vx_search_qt vx_tools_qt vx_view_qt vx_key_dialog vx_texts_qt vx_process vx_host_qt vx_help_qt
             vx_colour vx_print_qt vx_script_qt)
    target_compile_definitions(vx_frame_qt PRIVATE VX_VERSION="${PROJECT_VERSION}")
    target_link_libraries(vx_frame_qt PUBLIC Qt6::Svg)
    # Our own toolbar pictures, compiled in: ":/toolbar/<picture name in lower case>.svg".
    file(GLOB toolbar_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/editor/resources/toolbar/*.svg)
    qt_add_resources(vx_frame_qt toolbar_pictures PREFIX /toolbar
        BASE ${PROJECT_SOURCE_DIR}/editor/resources/toolbar FILES ${toolbar_pictures})
    vx_program(vorelix SOURCES ${frame_qt}/main.cpp DEPS vx_frame_qt)

    # The help pages go beside the program, in bin/help.
    file(GLOB help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/editor/resources/help/*)
    set(help_out ${CMAKE_BINARY_DIR}/bin/help)
    set(help_copies)
    foreach(page ${help_pages})
        get_filename_component(name ${page} NAME)
        add_custom_command(OUTPUT ${help_out}/${name}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${help_out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${help_out}/${name}
            DEPENDS ${page})
        list(APPEND help_copies ${help_out}/${name})
    endforeach()
    add_custom_target(vorelix_help_pages DEPENDS ${help_copies})
    add_dependencies(vorelix vorelix_help_pages)
endif()
