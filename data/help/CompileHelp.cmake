# cmake -P CompileHelp.cmake with CHMCMD, PROJECT, SCRATCH, PAGES, FILES,
# PICTURE and OUTPUT set.
#
# chmcmd writes into its current folder and, when a listed file is missing,
# still leaves an empty .chm behind; a link to a page that does not exist only
# draws a warning. Any of these fails the build here, so no empty or broken
# help file is ever shipped.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(page ${FILES})
  if(NOT EXISTS ${PAGES}/${page})
    message(FATAL_ERROR "Help page ${PAGES}/${page} is missing")
  endif()
  file(COPY_FILE ${PAGES}/${page} ${SCRATCH}/${page})
endforeach()
file(COPY_FILE ${PICTURE} ${SCRATCH}/quarvel.png)
get_filename_component(project_name ${PROJECT} NAME)
file(COPY_FILE ${PROJECT} ${SCRATCH}/${project_name})

execute_process(COMMAND ${CHMCMD} ${project_name}
  WORKING_DIRECTORY ${SCRATCH}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
get_filename_component(chm_name ${OUTPUT} NAME)
set(chm ${SCRATCH}/${chm_name})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "chmcmd failed with ${result} for ${PROJECT}:\n${out}\n${err}")
endif()
if("${out}${err}" MATCHES "Warning")
  message(FATAL_ERROR "chmcmd warned about ${PROJECT} (a missing file or a broken link):\n${out}\n${err}")
endif()
if(NOT EXISTS ${chm})
  message(FATAL_ERROR "chmcmd wrote no ${chm_name} for ${PROJECT}")
endif()
file(SIZE ${chm} size)
if(size EQUAL 0)
  message(FATAL_ERROR "chmcmd wrote an empty ${chm_name} for ${PROJECT}")
endif()
get_filename_component(output_folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_folder})
file(COPY_FILE ${chm} ${OUTPUT})
