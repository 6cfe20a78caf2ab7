# SPDX-License-Identifier: MIT
# Third-party libraries, gathered into interface targets. Only the platform
# layer links SDL and the image and font libraries, and only the audio layer
# the sound decoders, privately, so no other library even gets their include
# paths.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(VL_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
pkg_check_modules(VL_MEDIA REQUIRED IMPORTED_TARGET fontconfig libjpeg libpng)
pkg_check_modules(VL_MP3 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(VL_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

add_library(vl_deps_gl INTERFACE)
target_link_libraries(vl_deps_gl INTERFACE OpenGL::GL OpenGL::GLU)

# SDL with its font library.
add_library(vl_deps_sdl INTERFACE)
target_link_libraries(vl_deps_sdl INTERFACE PkgConfig::VL_SDL)

# Font lookup and image decoding (also used by tests that write JPEG and PNG files).
add_library(vl_deps_media INTERFACE)
target_link_libraries(vl_deps_media INTERFACE PkgConfig::VL_MEDIA)

# The music's decoder, and the effects' reader.
add_library(vl_deps_mp3 INTERFACE)
target_link_libraries(vl_deps_mp3 INTERFACE PkgConfig::VL_MP3)
add_library(vl_deps_sndfile INTERFACE)
target_link_libraries(vl_deps_sndfile INTERFACE PkgConfig::VL_SNDFILE)

add_library(vl_deps_json INTERFACE)
target_link_libraries(vl_deps_json INTERFACE nlohmann_json::nlohmann_json)

# The board server's libraries: HTTP, its two databases, tokens and
# Unicode names. Only src/board links them.
if(VORTLANE_BOARD)
  pkg_check_modules(VL_BOARD REQUIRED IMPORTED_TARGET cpp-httplib sqlite3 libpq libsodium icu-uc icu-i18n)
  add_library(vl_deps_board INTERFACE)
  target_link_libraries(vl_deps_board INTERFACE PkgConfig::VL_BOARD Threads::Threads)
endif()

# The game's board client: cpp-httplib with TLS through OpenSSL. Only
# src/online links it.
pkg_check_modules(VL_HTTP REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(vl_deps_http INTERFACE)
target_link_libraries(vl_deps_http INTERFACE PkgConfig::VL_HTTP Threads::Threads)
