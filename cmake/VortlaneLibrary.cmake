# SPDX-License-Identifier: MIT
# vl_library(NAME [FOLDER dir] [FILES names...] [EXCLUDE names...] [DEPS targets...]):
# the static library vl_NAME built from every source in src/NAME (or in
# src/FOLDER), or from just the FILES named there, leaving out the EXCLUDE
# ones. A folder with no sources yet still yields a linkable (empty) library
# so that the dependency graph stays fixed. DEPS are linked publicly: they
# are the libraries whose headers this one includes.
function(vl_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "FILES;EXCLUDE;DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER "${name}")
  endif()
  set(folder "${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}")
  if(ARG_FILES)
    list(TRANSFORM ARG_FILES PREPEND "${folder}/" OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.c")
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${folder}/${excluded}")
  endforeach()
  if(NOT sources)
    set(empty "${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  add_library(vl_${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY VL_LIBRARIES ${name})
  target_include_directories(vl_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  if(ARG_DEPS)
    target_link_libraries(vl_${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# vl_test(NAME SOURCES files... [LIBS targets...] [ENV VAR=VALUE...]):
# one GoogleTest executable registered with CTest, linked with the shared
# test support. Every test gets the generated data folder and a dummy audio
# driver; its user folders (home, config, data, cache, state, pictures) are
# made private by the test support before main runs.
# Tests talk to no D-Bus daemon of the machine: what SDL would open there is
# nothing a test needs, and libdbus keeps parts of it for the process.
set(VL_TEST_NO_DBUS "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent")

function(vl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:vl_private_user_folders>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vl_test_support GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "VORTLANE_DATA_DIR=${VORTLANE_BUILD_DATA_DIR};SDL_AUDIODRIVER=dummy;${VL_TEST_NO_DBUS};LP_NUM_THREADS=2;${ARG_ENV}"
    LABELS "${ARG_LABELS}")
  if(TARGET vortlane_assets)
    add_dependencies(${name} vortlane_assets)
  endif()
endfunction()

# vl_bench(NAME SOURCES files... [LIBS targets...]): a Google Benchmark
# program linked with the shared test support; run by hand or by
# ./check --bench, never as a test. Its user folders are private as a test's.
function(vl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:vl_private_user_folders>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vl_test_support benchmark::benchmark)
  if(TARGET vortlane_assets)
    add_dependencies(${name} vortlane_assets)
  endif()
endfunction()
