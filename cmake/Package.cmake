# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build configured with
# -DVORTLANE_DEB=ON and the /usr prefix (scripts/build-deb does both).
# Runtime dependencies come from dpkg-shlibdeps, plus the font the menus ask
# fontconfig for, which no library dependency brings, and the GL library,
# which SDL opens at run time where dpkg-shlibdeps cannot see it.

if(VORTLANE_DEB)
  find_program(VL_GZIP gzip REQUIRED)
  # Debian ships manual pages and changelogs compressed, without time stamps.
  add_custom_command(
    OUTPUT "${VORTLANE_DIST_DIR}/vortlane.6.gz"
    COMMAND "${VL_GZIP}" -9 -n -c "${VORTLANE_MAN_PAGE}" > "${VORTLANE_DIST_DIR}/vortlane.6.gz"
    DEPENDS "${VORTLANE_MAN_PAGE}")
  execute_process(
    COMMAND date -u -R -d "${VORTLANE_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE VORTLANE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file("${PROJECT_SOURCE_DIR}/dist/debian/changelog.in" "${VORTLANE_DIST_DIR}/changelog" @ONLY)
  add_custom_command(
    OUTPUT "${VORTLANE_DIST_DIR}/changelog.gz"
    COMMAND "${VL_GZIP}" -9 -n -c "${VORTLANE_DIST_DIR}/changelog" > "${VORTLANE_DIST_DIR}/changelog.gz"
    DEPENDS "${VORTLANE_DIST_DIR}/changelog")
  add_custom_target(vortlane_deb_docs ALL DEPENDS "${VORTLANE_DIST_DIR}/vortlane.6.gz" "${VORTLANE_DIST_DIR}/changelog.gz")

  # The licence as a copyright-format paragraph: each line indented, blank lines as " .".
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  string(STRIP "${licence}" licence)
  string(REGEX REPLACE "\n" "\n " licence " ${licence}")
  string(REGEX REPLACE "\n \n" "\n .\n" licence "${licence}")
  string(REGEX REPLACE "\n \n" "\n .\n" VORTLANE_LICENSE_TEXT "${licence}")
  configure_file("${PROJECT_SOURCE_DIR}/dist/debian/copyright.in" "${VORTLANE_DIST_DIR}/copyright" @ONLY)

  install(FILES "${VORTLANE_DIST_DIR}/vortlane.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  install(FILES "${VORTLANE_DIST_DIR}/copyright" "${VORTLANE_DIST_DIR}/changelog.gz"
          DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortlane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${VORTLANE_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${VORTLANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race a small ship through an asteroid field")
# One bracket argument, so the sentence's own semicolon stays in the text.
set(CPACK_PACKAGE_DESCRIPTION [[Vortlane is a single-player 3D arcade racer. You fly a small ship through
an asteroid field that grows denser the deeper you go, and touch eight
waypoint gates in order as fast as you can; the five best times are kept.
Before every step the ship foresees whether it would touch an asteroid and
stops dead if it would, so plan your line. The menus speak English, German,
French and Spanish.]])
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORTLANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libgl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
