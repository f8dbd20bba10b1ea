# What `cmake --install` puts on a Linux desktop, and the Debian package made from it.
include(GNUInstallDirs)

set(QUELLORA_APP_ID io.github.quellora.Quellora)
set(QUELLORA_DATA ${CMAKE_SOURCE_DIR}/data)

install(TARGETS quellora quellora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUELLORA_DATA}/${QUELLORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release entry carries the version the programs report.
configure_file(${QUELLORA_DATA}/${QUELLORA_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${QUELLORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${QUELLORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/resources/quellora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUELLORA_APP_ID}.svg)
install(FILES ${QUELLORA_DATA}/quellora-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${QUELLORA_APP_ID}.xml)
install(FILES ${QUELLORA_DATA}/quellora.1 ${QUELLORA_DATA}/quellora-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The bus starts the program when a launcher activates it through its bus name. Written at
# install time, since only then is the prefix known (CPack installs to /usr).
install(CODE "
  set(service \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${QUELLORA_APP_ID}.service\")
  message(STATUS \"Installing: \${service}\")
  file(WRITE \"\${service}\"
    \"[D-BUS Service]\\nName=${QUELLORA_APP_ID}\\nExec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quellora\\n\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quellora)
set(CPACK_PACKAGE_VENDOR "The Quellora developers")
set(CPACK_PACKAGE_CONTACT "The Quellora developers <quellora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Read-only viewer for Pascal sources and Delphi form files")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quellora/quellora")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Library dependencies come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The German texts of Qt's own dialogs are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session | dbus-x11")
include(CPack)
