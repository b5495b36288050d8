# What `make install` (cmake --install) puts where: programs in bin/, the macro library with
# its header and pkg-config file in lib/ and include/, everything the programs read in
# share/vorelix/, desktop entries, icons, metainfo and manual pages where the freedesktop
# and man conventions put them. `make deb` packs the same tree with CPack.
include(GNUInstallDirs)

set(VX_RES ${PROJECT_SOURCE_DIR}/editor/resources)

# Programs find the macro library in ../lib from bin/.
set_target_properties(vormacro_cli PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
set_target_properties(vormacro PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
install(TARGETS vormacro_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vormacro LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Unspecified)
# The header takes its export list from exports.def beside it.
install(FILES ${PROJECT_SOURCE_DIR}/macrolib/vormacro.h ${PROJECT_SOURCE_DIR}/macrolib/exports.def
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The interface an extension library (vo_ext.so) is built against.
install(FILES ${PROJECT_SOURCE_DIR}/editor/app/vo_ext.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The script interpreter is the editor's own: lib/vorelix, where vorelix looks from bin/.
install(TARGETS vorscript LIBRARY DESTINATION lib/vorelix)
configure_file(${PROJECT_SOURCE_DIR}/macrolib/vormacro.pc.in ${CMAKE_BINARY_DIR}/vormacro.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vormacro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(VX_WITH_QT)
    install(TARGETS vorelix vodiff RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${VX_RES}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorelix/help)
    # The utility and macro menus; a copy in the configuration directory is read instead.
    install(FILES ${VX_RES}/menus/VORELIX.MNU ${VX_RES}/menus/MACRO.MNU
            DESTINATION ${CMAKE_INSTALL_DATADIR}/vorelix)
    install(FILES ${VX_RES}/desktop/vorelix.desktop ${VX_RES}/desktop/vodiff.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${VX_RES}/desktop/io.github.vorelix.Vorelix.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${VX_RES}/desktop/vorelix.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 48 128)
        install(FILES ${VX_RES}/desktop/vorelix-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME vorelix.png)
    endforeach()
endif()
install(FILES ${VX_RES}/man/vorelix.1 ${VX_RES}/man/vodiff.1 ${VX_RES}/man/vormacro.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# `make uninstall`: removes exactly what the last install wrote (its manifest).
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake)

# `make deb`: a Debian package of the install tree, depending on Debian's Qt runtime.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorelix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vorelix developers <vorelix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer's editor built round the edit-compile-fix cycle")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
