# SPDX-License-Identifier: MIT
# cmake -DSOURCE_DIR=... -DCOMPILE_COMMANDS=... -DGRAPH=... -DSDL_HEADER_DIRS=...
#   -P CheckBuildGraph.cmake
# Fails with one line per finding.
cmake_minimum_required(VERSION 3.25)
set(findings "")

# Who may see SDL: the platform layer, the test support (hidden GL windows,
# synthetic events) and the platform tests that make SDL events.
function(sees_sdl_allowed file result)
  string(FIND "${file}" "${SOURCE_DIR}/src/platform/" at)
  string(FIND "${file}" "${SOURCE_DIR}/tests/support/" at_support)
  if(at EQUAL 0 OR at_support EQUAL 0 OR file STREQUAL "${SOURCE_DIR}/tests/platform/test_events.cpp"
     OR file STREQUAL "${SOURCE_DIR}/fuzz/FuzzEventTranslation.cpp")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# 1. No SDL include path in any other compile command.
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON command ERROR_VARIABLE no_command GET "${commands}" ${i} command)
  if(no_command)
    string(JSON command GET "${commands}" ${i} arguments)
  endif()
  sees_sdl_allowed("${file}" allowed)
  if(NOT allowed)
    foreach(dir ${SDL_HEADER_DIRS})
      string(FIND "${command}" "${dir}" at)
      if(NOT at EQUAL -1)
        list(APPEND findings "SDL include path ${dir} in the compile command of ${file}")
      endif()
    endforeach()
  endif()
endforeach()

# 2. No SDL header included outside the platform layer.
file(GLOB_RECURSE code "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/tests/*.cpp"
     "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h")
foreach(file ${code})
  sees_sdl_allowed("${file}" allowed)
  if(NOT allowed)
    file(STRINGS "${file}" sdl_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    if(sdl_includes)
      list(APPEND findings "${file} includes an SDL header")
    endif()
  endif()
endforeach()

# 3. Each of our libraries links exactly the libraries whose headers its
# files include.
include("${GRAPH}")
function(library_of_header header result)
  string(REGEX MATCH "^[a-z]+/" folder "${header}")
  string(REGEX REPLACE "/$" "" folder "${folder}")
  if(folder IN_LIST libs)
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

foreach(lib ${libs})
  # A header belongs to the library built from the source of its name, or,
  # when there is no such source, to the library of its folder.
  set(files ${sources_${lib}})
  foreach(source ${sources_${lib}})
    get_filename_component(dir "${source}" DIRECTORY)
    file(GLOB headers "${dir}/*.h")
    foreach(header ${headers})
      get_filename_component(stem "${header}" NAME_WE)
      if("${dir}/${stem}.cpp" IN_LIST sources_${lib} OR NOT EXISTS "${dir}/${stem}.cpp")
        list(APPEND files "${header}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)

  set(included "")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      library_of_header("${header}" used)
      if(used AND NOT used STREQUAL lib)
        list(APPEND included ${used})
        if(NOT "vl_${used}" IN_LIST deps_${lib})
          list(APPEND findings "${file} includes ${header}, but vl_${lib} does not link vl_${used}")
        endif()
      endif()
    endforeach()
  endforeach()

  foreach(dep ${deps_${lib}})
    if(dep MATCHES "^vl_" AND NOT dep MATCHES "^vl_deps_")
      string(REGEX REPLACE "^vl_" "" used "${dep}")
      if(NOT used IN_LIST included)
        list(APPEND findings "vl_${lib} links ${dep}, but none of its files includes a header of it")
      endif()
    endif()
  endforeach()
endforeach()

if(findings)
  list(JOIN findings "\n" report)
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "build graph: no SDL outside the platform layer, every library link has an include behind it")
