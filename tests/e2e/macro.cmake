# The main end-to-end harness: the real editor driven only through the vormacro client.
vx_test(e2e_macro
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/macro_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/trust_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
add_dependencies(e2e_macro vorelix vormacro_cli)

# Characters and cells on the real editor: UTF-8 text, tabs, a Makefile, a Windows-1252 file,
# a line of megabytes.
vx_test(e2e_cells
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/cells_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/long_line_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
foreach(program vorelix vormacro_cli)
    if(TARGET ${program} AND TARGET e2e_cells)
        add_dependencies(e2e_cells ${program})
    endif()
endforeach()

# Autosave and recovery on the real editor (the recovery box is answered under Xvfb).
vx_test(e2e_autosave
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/autosave_test.cpp
    DEPS vx_e2e_harness vx_bus vx_paths vx_profile)
add_dependencies(e2e_autosave vorelix vormacro_cli)

# The command line as a Unix user meets it (options, "--", +LINE, --wait).
vx_test(e2e_cli
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/cli_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
add_dependencies(e2e_cli vorelix vodiff vormacro_cli)

# The install tree, installed into a scratch DESTDIR and run from there.
vx_test(e2e_install
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/install_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
target_compile_definitions(e2e_install PRIVATE VX_CMAKE="${CMAKE_COMMAND}"
                                               VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(e2e_install vorelix vodiff vormacro_cli vormacro)

# Projects and tool runs on the real editor: a captured run walked by Next Error, the
# previous-files list and the project file at exit.
vx_test(e2e_tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
add_dependencies(e2e_tools vorelix vormacro_cli)

# Printing from the command line into a PDF.
vx_test(e2e_print
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/print_test.cpp
    DEPS vx_e2e_harness vx_paths vx_profile)
add_dependencies(e2e_print vorelix)
