# cmake -DHOME_DIR=<folder> -P CheckTestHome.cmake
# Fails when the tests left anything in the home folder they ran with, other
# than the shader cache that Mesa keeps under ~/.cache.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
set(left "")
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL ".cache" AND NOT entry MATCHES "^\\.cache/mesa_shader_cache")
    list(APPEND left "${entry}")
  endif()
endforeach()
if(left)
  list(JOIN left "\n  " shown)
  message(FATAL_ERROR "The tests wrote into their home folder ${HOME_DIR}:\n  ${shown}")
endif()
message(STATUS "Nothing but the GL shader cache in ${HOME_DIR}")
