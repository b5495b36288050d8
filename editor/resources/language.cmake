# The example language file: beside the programs in the build tree, and in the installed data.
set(vx_language_file ${CMAKE_CURRENT_LIST_DIR}/language/RIRURUZ.DLL)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/RIRURUZ.DLL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${vx_language_file} ${CMAKE_BINARY_DIR}/bin/RIRURUZ.DLL
    DEPENDS ${vx_language_file} VERBATIM)
add_custom_target(vx_language_file ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/RIRURUZ.DLL)
install(FILES ${vx_language_file} DESTINATION share/vorelix)
