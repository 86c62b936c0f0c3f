# Writes OUTPUT with the first eight hex digits of the source tree's git
# revision (00000000 outside a git checkout). The file is rewritten only when
# the revision changed, so an unchanged tree rebuilds nothing.
execute_process(
  COMMAND git rev-parse --short=8 HEAD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE revision
  RESULT_VARIABLE result
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET)
if(NOT result EQUAL 0 OR NOT revision MATCHES "^[0-9a-f]+$")
  set(revision 00000000)
endif()
string(SUBSTRING "${revision}00000000" 0 8 revision)
set(content "#pragma once\n#define ZELK_GIT_REVISION \"${revision}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${content}")
  file(WRITE ${OUTPUT} "${content}")
endif()
