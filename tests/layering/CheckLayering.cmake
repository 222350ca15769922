# Fails when a code folder includes a header of a folder above it.
# Layers, lowest first; folders on one line are siblings and may not include
# each other:
#   platform (core) < protocol, platform/ui < tools < shell
#   < account, catalog < orders < reader < campus
# Run as: cmake -DSOURCE_DIR=<root> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)

set(rank_platform 0)
set(rank_protocol 1)
set(rank_platform/ui 1)
set(rank_tools 2)
set(rank_shell 3)
set(rank_account 4)
set(rank_catalog 4)
set(rank_orders 5)
set(rank_reader 6)
set(rank_campus 7)
set(code_folders platform protocol tools shell account catalog orders reader campus)

# The layer of a path relative to the root ("platform/ui/View.h" -> platform/ui).
function(layer_of path out)
  if(path MATCHES "^platform/ui/")
    set(${out} platform/ui PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(top IN_LIST code_folders)
    set(${out} ${top} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
foreach(folder IN LISTS code_folders)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    layer_of(${source} from)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      layer_of(${header} to)
      if(to STREQUAL "" OR to STREQUAL from)
        continue()
      endif()
      if(${rank_${to}} GREATER_EQUAL ${rank_${from}})
        list(APPEND violations "${source} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A folder includes a folder above it or beside it:\n  ${text}")
endif()
message(STATUS "Layering: every include points down")
