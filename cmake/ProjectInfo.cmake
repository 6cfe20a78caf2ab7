# SPDX-License-Identifier: MIT
# Who the game is and where it lives, in one place: the metainfo, the manual
# page, the catalogue template, the packages (debian/, RPM, Flatpak)
# and the README read these. A fork or the real repository changes the lines
# below; they must point somewhere real before a Flathub submission.
#
# The application id is the desktop's name for the game (desktop entry,
# icons, metainfo, window class). It stays as it is even when the addresses
# move, since desktops and stores key the installed game on it.
set(VORTLANE_APP_ID "io.github.vortlane.Vortlane")
set(VORTLANE_HOMEPAGE "https://vortlane.github.io/")
set(VORTLANE_SOURCE_URL "https://github.com/vortlane/vortlane")
set(VORTLANE_BUGTRACKER "${VORTLANE_SOURCE_URL}/issues")
# Where each release publishes its tarball and screenshots, one folder per
# tag v<version>: the Flatpak manifest, the RPM recipe, debian/watch and the
# metainfo point there.
set(VORTLANE_RELEASE_URL "${VORTLANE_SOURCE_URL}/releases/download")
set(VORTLANE_MAINTAINER "the Vortlane developers <vortlane@vortlane.github.io>")
set(VORTLANE_DEVELOPER "the Vortlane developers")
# The developer's id in the metainfo, a reversed domain of the homepage.
set(VORTLANE_DEVELOPER_ID "io.github.vortlane")
