# SPDX-License-Identifier: MIT
# The installed layout, below any prefix (GNUInstallDirs):
#   bin/vortlane                       the game
#   share/vortlane/                    its data (images, sounds, music, window icon)
#   share/locale/<lang>/LC_MESSAGES/   the catalogues (Translations.cmake)
#   share/applications/, share/metainfo/, share/icons/hicolor/   the desktop's view of it
#   share/mime/packages/               the replay file type
#   share/man/man6/vortlane.6          the manual page
#   share/doc/vortlane/                README, licence and third-party notices
#   bin/vortlane-board                 the board server (bin even for Debian),
#   share/man/man8/vortlane-board.8    its manual page,
#   lib/systemd/system/vortlane-board.service   and its systemd unit
# The texts that carry the version, the application id or an install path
# are configured from dist/ into <build>/dist.
set(VORTLANE_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(VORTLANE_DOC_DIR "${CMAKE_INSTALL_FULL_DOCDIR}")
set(VORTLANE_DESKTOP_FILE "${VORTLANE_DIST_DIR}/${VORTLANE_APP_ID}.desktop")
set(VORTLANE_METAINFO_FILE "${VORTLANE_DIST_DIR}/${VORTLANE_APP_ID}.metainfo.xml")
set(VORTLANE_MAN_PAGE "${VORTLANE_DIST_DIR}/vortlane.6")
# A relocatable install starts the game from the PATH; the packages name
# /usr/games, which not every session's PATH holds (debian/rules sets it).
set(VORTLANE_DESKTOP_EXEC "" CACHE STRING "Exec line of the desktop entry (empty: vortlane from the PATH)")
if(VORTLANE_DESKTOP_EXEC STREQUAL "")
  set(VORTLANE_DESKTOP_EXEC vortlane)
endif()
# The README as the manual page names it: a package that compresses its
# documentation says so (debian/rules).
set(VORTLANE_README_NAME "README.md" CACHE STRING "File name of the installed README, as the manual page gives it")
configure_file("${PROJECT_SOURCE_DIR}/dist/vortlane.desktop.in" "${VORTLANE_DIST_DIR}/english.desktop" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/dist/vortlane.metainfo.xml.in" "${VORTLANE_DIST_DIR}/english.metainfo.xml" @ONLY)
# msgfmt adds each catalogue's translations of the desktop entry's and the
# metainfo's texts; without it they stay English.
if(VL_MSGFMT)
  set(vl_catalogue_deps ${VORTLANE_CATALOGUES} "${PROJECT_SOURCE_DIR}/po/LINGUAS")
  add_custom_command(
    OUTPUT "${VORTLANE_DESKTOP_FILE}"
    COMMAND "${VL_MSGFMT}" --desktop --template "${VORTLANE_DIST_DIR}/english.desktop"
      -d "${PROJECT_SOURCE_DIR}/po" -o "${VORTLANE_DESKTOP_FILE}"
    DEPENDS "${VORTLANE_DIST_DIR}/english.desktop" ${vl_catalogue_deps}
    VERBATIM)
  add_custom_command(
    OUTPUT "${VORTLANE_METAINFO_FILE}"
    COMMAND "${VL_MSGFMT}" --xml --template "${VORTLANE_DIST_DIR}/english.metainfo.xml"
      -d "${PROJECT_SOURCE_DIR}/po" -o "${VORTLANE_METAINFO_FILE}"
    DEPENDS "${VORTLANE_DIST_DIR}/english.metainfo.xml" ${vl_catalogue_deps}
    VERBATIM)
else()
  add_custom_command(
    OUTPUT "${VORTLANE_DESKTOP_FILE}" "${VORTLANE_METAINFO_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${VORTLANE_DIST_DIR}/english.desktop" "${VORTLANE_DESKTOP_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${VORTLANE_DIST_DIR}/english.metainfo.xml" "${VORTLANE_METAINFO_FILE}"
    DEPENDS "${VORTLANE_DIST_DIR}/english.desktop" "${VORTLANE_DIST_DIR}/english.metainfo.xml")
endif()
add_custom_target(vortlane_desktop_files ALL DEPENDS "${VORTLANE_DESKTOP_FILE}" "${VORTLANE_METAINFO_FILE}")
configure_file("${PROJECT_SOURCE_DIR}/dist/vortlane.6.in" "${VORTLANE_MAN_PAGE}" @ONLY)

install(TARGETS vortlane RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${VORTLANE_BUILD_DATA_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/vortlane")
install(DIRECTORY "${VORTLANE_BUILD_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${VORTLANE_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${VORTLANE_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# The replays' file type, so that opening one from a file manager races it.
set(VORTLANE_MIME_FILE "${PROJECT_SOURCE_DIR}/dist/vortlane.mime.xml")
install(FILES "${VORTLANE_MIME_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME "${VORTLANE_APP_ID}.xml")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
              "${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${VORTLANE_MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The board server: its program, its manual page and its systemd unit.
# Debian keeps the game in /usr/games but a server in /usr/bin (debian/rules).
if(VORTLANE_BOARD)
  set(VORTLANE_BOARD_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING "Folder of vortlane-board below the prefix")
  set(VORTLANE_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING "Folder of the board's systemd unit")
  if(IS_ABSOLUTE "${VORTLANE_BOARD_BINDIR}")
    set(VORTLANE_BOARD_EXEC "${VORTLANE_BOARD_BINDIR}/vortlane-board")
  else()
    set(VORTLANE_BOARD_EXEC "${CMAKE_INSTALL_PREFIX}/${VORTLANE_BOARD_BINDIR}/vortlane-board")
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/src/board/vortlane-board.service.in" "${VORTLANE_DIST_DIR}/vortlane-board.service" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/src/board/vortlane-board.8.in" "${VORTLANE_DIST_DIR}/vortlane-board.8" @ONLY)
  install(TARGETS vortlane-board RUNTIME DESTINATION "${VORTLANE_BOARD_BINDIR}" COMPONENT board)
  install(FILES "${VORTLANE_DIST_DIR}/vortlane-board.8" DESTINATION "${CMAKE_INSTALL_MANDIR}/man8" COMPONENT board)
  install(FILES "${VORTLANE_DIST_DIR}/vortlane-board.service" DESTINATION "${VORTLANE_SYSTEMD_UNIT_DIR}" COMPONENT board)
endif()
