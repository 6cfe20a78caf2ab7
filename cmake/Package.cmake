# SPDX-License-Identifier: MIT
# The packages are built from the release tarball by their own recipes:
# debian/ (dpkg-buildpackage, scripts/build-deb), dist/rpm/vortlane.spec
# (rpmbuild -ta) and dist/flatpak/. `cmake --build build --target
# release-tarball` makes that tarball, with the Flatpak manifest pinned to
# it, in the build folder (scripts/make-release).
add_custom_target(release-tarball
  COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/make-release" "${CMAKE_BINARY_DIR}"
  COMMENT "Making the release tarball in ${CMAKE_BINARY_DIR}"
  VERBATIM)
