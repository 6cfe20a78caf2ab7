# SPDX-License-Identifier: MIT
# Third-party libraries, gathered into interface targets so that only the
# platform layer sees SDL.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(VL_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer SDL2_ttf SDL2_image)
pkg_check_modules(VL_MEDIA REQUIRED IMPORTED_TARGET fontconfig libjpeg)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

add_library(vl_deps_gl INTERFACE)
target_link_libraries(vl_deps_gl INTERFACE OpenGL::GL OpenGL::GLU)

add_library(vl_deps_platform INTERFACE)
target_link_libraries(vl_deps_platform INTERFACE PkgConfig::VL_SDL PkgConfig::VL_MEDIA vl_deps_gl Threads::Threads)

add_library(vl_deps_json INTERFACE)
target_link_libraries(vl_deps_json INTERFACE nlohmann_json::nlohmann_json)
