# Each layer's library links with only the libraries below it. The layer
# check holds the includes to the order; these probes hold the linker to it:
# every object of a layer's library, linked with the libraries it names and
# nothing else, must give a program. A call upward, or a GL call in the
# rules, leaves a symbol undefined and fails the build.
#
# quarvel_link_probe(<target> <layer> [extra sources...])
function(quarvel_link_probe target layer)
  set(library quarvel_${layer})
  get_target_property(linked ${library} LINK_LIBRARIES)
  if(NOT linked)
    set(linked "")
  endif()
  list(FIND QUARVEL_LAYERS ${layer} rank)
  foreach(used ${linked})
    if(used MATCHES "^quarvel_(.+)$")
      list(FIND QUARVEL_LAYERS ${CMAKE_MATCH_1} usedRank)
      if(usedRank EQUAL -1 OR NOT usedRank LESS rank)
        message(FATAL_ERROR "${library} links ${used}, which is not a layer below ${layer}")
      endif()
    endif()
  endforeach()
  add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/layers/LinkProbe.cpp
                 $<TARGET_OBJECTS:${library}> ${ARGN})
  # The library itself adds no object the probe lacks; it brings the
  # libraries it names, as they were named where it was made.
  target_link_libraries(${target} PRIVATE ${library})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-probes)
endfunction()

foreach(layer ${QUARVEL_LAYERS})
  quarvel_link_probe(quarvel-link-probe-${layer} ${layer})
endforeach()
