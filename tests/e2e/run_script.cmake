# Runs one scenario script headless in a fresh data folder; the test fails on a non-zero exit.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KESTRA} --headless --ads simulated --data-dir ${WORK}/data --script ${SCRIPT} --seconds 600
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} exited ${rc}\n${out}\n${err}")
endif()
