# Enciphers a file with the cipher tool, checks the stored size, deciphers it
# again and compares; a wrong key must fail. Run with -DCIPHER=<tool> -DWORK=<dir>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
file(WRITE ${WORK}/plain.txt "twenty-one plain byte")
file(WRITE ${WORK}/key.txt "fixture key text\n")

execute_process(COMMAND ${CIPHER} encrypt --key-file ${WORK}/key.txt ${WORK}/plain.txt ${WORK}/out/enc.dat
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "encrypt failed: ${rc}")
endif()
file(SIZE ${WORK}/out/enc.dat size)
if(NOT size EQUAL 25)
  message(FATAL_ERROR "enciphered size ${size}, expected 25")
endif()

execute_process(COMMAND ${CIPHER} decrypt --key "fixture key text" ${WORK}/out/enc.dat ${WORK}/back.txt
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "decrypt failed: ${rc}")
endif()
file(READ ${WORK}/back.txt back)
if(NOT back STREQUAL "twenty-one plain byte")
  message(FATAL_ERROR "round trip gave '${back}'")
endif()

execute_process(COMMAND ${CIPHER} decrypt --key "another key" ${WORK}/out/enc.dat ${WORK}/wrong.txt
                RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0 OR EXISTS ${WORK}/wrong.txt)
  message(FATAL_ERROR "a wrong key deciphered")
endif()
