# What `cmake --install` puts on a Linux desktop, and the Debian package made from it.
include(GNUInstallDirs)

set(QUELLORA_APP_ID io.github.quellora.Quellora)
set(QUELLORA_DATA ${CMAKE_SOURCE_DIR}/data)

install(TARGETS quellora quellora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's version stamp (.comment) is of no use in an installed program; Debian's own
# packaging strips it as well.
install(CODE "
  foreach(program quellora quellora-cli)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")
install(FILES ${QUELLORA_DATA}/${QUELLORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release entry carries the version the programs report.
configure_file(${QUELLORA_DATA}/${QUELLORA_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${QUELLORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${QUELLORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/resources/quellora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUELLORA_APP_ID}.svg)
install(FILES ${QUELLORA_DATA}/quellora-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${QUELLORA_APP_ID}.xml)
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
set(CPACK_PACKAGE_DESCRIPTION "Quellora shows Pascal sources and Delphi form files (.dfm, .nfm, .frm,
text or binary) read-only, with syntax highlighting and line numbers, each in
a document window of its own with a tab. Binary forms are converted to their
text notation first. The user interface is in German.
quellora-cli brings the same loading, highlighting and form conversion to the
command line, also as a git textconv filter.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quellora/quellora")

# What Debian wants: manual pages compressed reproducibly, and in the package's documentation
# folder the licence in its machine-readable form and the change log (changelog.gz, the name
# for a package made here rather than from another upstream).
set(QUELLORA_PACKAGE_DOCS ${CMAKE_INSTALL_DATADIR}/doc/quellora)
string(SUBSTRING ${QUELLORA_RELEASE_DATE} 0 4 QUELLORA_RELEASE_YEAR)
execute_process(COMMAND date -u -R -d "${QUELLORA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE QUELLORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${QUELLORA_DATA}/copyright.in ${CMAKE_BINARY_DIR}/copyright.head @ONLY)
configure_file(${QUELLORA_DATA}/changelog.Debian.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
# The licence text follows its field indented by one blank, an empty line written as " .".
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/copyright
  COMMAND sh -c "cat copyright.head && sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /' '${CMAKE_SOURCE_DIR}/LICENSE'" > copyright
  DEPENDS ${CMAKE_BINARY_DIR}/copyright.head ${CMAKE_SOURCE_DIR}/LICENSE
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
set(QUELLORA_COMPRESSED)
foreach(page IN ITEMS changelog.Debian=changelog.gz ${QUELLORA_DATA}/quellora.1=quellora.1.gz
                      ${QUELLORA_DATA}/quellora-cli.1=quellora-cli.1.gz)
  string(REPLACE "=" ";" pair ${page})
  list(GET pair 0 source)
  list(GET pair 1 target)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_BINARY_DIR})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${target}
    COMMAND sh -c "gzip -9nc '${source}' > '${target}'"
    DEPENDS ${source} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
  list(APPEND QUELLORA_COMPRESSED ${CMAKE_BINARY_DIR}/${target})
endforeach()
add_custom_target(quellora_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/copyright ${QUELLORA_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${QUELLORA_PACKAGE_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/quellora.1.gz ${CMAKE_BINARY_DIR}/quellora-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What lintian reports but is right as it is; each entry says why.
install(FILES ${QUELLORA_DATA}/quellora.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quellora)

# The programs go in stripped: CPack moves their debugging information into quellora-dbgsym.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Library dependencies come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The German texts of Qt's own dialogs are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Chinese, Japanese and Korean text needs a font that has the characters; WenQuanYi Micro Hei
# covers them in 5 MB, Noto CJK (90 MB) serves as well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session | dbus-x11, fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
