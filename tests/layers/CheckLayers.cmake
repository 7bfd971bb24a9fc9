# Holds the folders to one direction of use: a file of a layer folder may
# include only its own folder and the folders before it in LAYERS, and the
# tools never the window side (app, ui). The tests, benchmarks and fuzz
# targets may use anything below app; a folder of theirs named after a layer
# (tests/core, bench/render ...) only what that layer may, so that a test of
# the rules cannot reach above them. Includes are read in both forms, <...>
# and "...", and one that climbs with .. is refused wherever it stands. Every
# include then points down the list, so the folders can form no cycle.
#
#   cmake -DSOURCE_DIR=<repository> -DLAYERS=base,core,... -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs SOURCE_DIR and LAYERS")
endif()
string(REPLACE "," ";" LAYERS "${LAYERS}")

# The layers up to and including one of them.
function(layers_up_to layer result)
  list(FIND LAYERS ${layer} rank)
  math(EXPR last "${rank} + 1")
  list(SUBLIST LAYERS 0 ${last} allowed)
  set(${result} ${allowed} PARENT_SCOPE)
endfunction()

set(below_app ${LAYERS})
list(REMOVE_ITEM below_app app)
set(for_tools ${LAYERS})
list(REMOVE_ITEM for_tools app ui)

set(problems "")
foreach(root ${LAYERS} tools tests bench fuzz)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${root})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${root}/*.h ${SOURCE_DIR}/${root}/*.cpp ${SOURCE_DIR}/${root}/*.in)
  foreach(file ${files})
    # The check's own fixtures hold the very includes it refuses.
    if(file MATCHES "^tests/layers/")
      continue()
    endif()
    if(root IN_LIST LAYERS)
      layers_up_to(${root} allowed)
    elseif(root STREQUAL "tools")
      set(allowed ${for_tools})
    else()
      if(file MATCHES "^(tests/app|bench/program)/")
        set(allowed ${LAYERS})
      else()
        set(allowed ${below_app})
      endif()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
        continue()
      endif()
      set(path "${CMAKE_MATCH_1}")
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        string(APPEND problems "\n  ${file}: ${line} (climbs with ..)")
        continue()
      endif()
      if(NOT path MATCHES "^([^/]+)/")
        continue()  # a header beside the file, or of the system
      endif()
      set(used "${CMAKE_MATCH_1}")
      if(NOT used IN_LIST LAYERS)
        continue()  # the system's, or a tool's or test's own folder
      endif()
      if(NOT used IN_LIST allowed)
        string(APPEND problems "\n  ${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  string(REPLACE ";" " <- " order "${LAYERS}")
  message(FATAL_ERROR "Includes against the order of the folders (${order}; the tools "
                      "never use app or ui, the tests and benchmarks app only in "
                      "tests/app and bench/program; no ..):${problems}")
endif()
