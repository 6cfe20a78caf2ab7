# SPDX-License-Identifier: MIT
# Translations with gettext. The template is extracted from the sources at
# build time; each catalogue named in po/LINGUAS is compiled into
# <build>/locale/<lang>/LC_MESSAGES/vortlane.mo, beside the data folder,
# where the game looks it up, and installed under share/locale. Without the
# gettext tools the game builds and shows its English texts.
find_program(VL_XGETTEXT xgettext)
find_program(VL_MSGFMT msgfmt)
find_program(VL_MSGMERGE msgmerge)
set(VORTLANE_BUILD_LOCALE_DIR "${CMAKE_BINARY_DIR}/locale")
set(VORTLANE_POT "${CMAKE_BINARY_DIR}/po/vortlane.pot")
file(STRINGS "${PROJECT_SOURCE_DIR}/po/LINGUAS" VORTLANE_LINGUAS REGEX "^[a-zA-Z]")
set(VORTLANE_CATALOGUES "")
foreach(lang ${VORTLANE_LINGUAS})
  list(APPEND VORTLANE_CATALOGUES "${PROJECT_SOURCE_DIR}/po/${lang}.po")
endforeach()

if(VL_XGETTEXT AND VL_MSGFMT AND VL_MSGMERGE)
  file(GLOB_RECURSE vl_text_sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h")
  add_custom_command(
    OUTPUT "${VORTLANE_POT}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/po"
    COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/make-pot" "${VORTLANE_POT}" "${PROJECT_VERSION}"
    DEPENDS ${vl_text_sources} "${PROJECT_SOURCE_DIR}/scripts/make-pot"
    COMMENT "Extracting the catalogue template"
    VERBATIM)
  set(vl_mo_files "")
  foreach(lang ${VORTLANE_LINGUAS})
    set(dir "${VORTLANE_BUILD_LOCALE_DIR}/${lang}/LC_MESSAGES")
    add_custom_command(
      OUTPUT "${dir}/vortlane.mo"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
      COMMAND "${VL_MSGFMT}" --check -o "${dir}/vortlane.mo" "${PROJECT_SOURCE_DIR}/po/${lang}.po"
      DEPENDS "${PROJECT_SOURCE_DIR}/po/${lang}.po"
      COMMENT "Compiling the ${lang} catalogue"
      VERBATIM)
    list(APPEND vl_mo_files "${dir}/vortlane.mo")
  endforeach()
  add_custom_target(vortlane_locale ALL DEPENDS ${vl_mo_files} "${VORTLANE_POT}")
  install(DIRECTORY "${VORTLANE_BUILD_LOCALE_DIR}/" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}")
else()
  message(WARNING "gettext tools not found: the game will show its English texts only")
endif()
