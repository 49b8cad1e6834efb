# Records a session (kestra headless with ARGS and --record), then replays the recording headless
# in a fresh data folder: the replay must exit 0, which means it reached the scene and the
# inventory that the recording ends with. Recording the replay again must give the same script.
# The lists come with "|" between their items.
foreach(list ARGS OUTPUT NO_OUTPUT FILE_TEXT RECORDED)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KESTRA} --headless --ads simulated --data-dir ${WORK}/first ${ARGS}
                        --record ${WORK}/session.kes
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT EXISTS ${WORK}/session.kes)
  message(FATAL_ERROR "the session was not recorded (exit ${rc})\n${out}\n${err}")
endif()
file(READ ${WORK}/session.kes recorded)
foreach(text IN LISTS RECORDED)
  string(FIND "${recorded}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the recording lacks '${text}':\n${recorded}")
  endif()
endforeach()
execute_process(COMMAND ${KESTRA} --headless --ads simulated --data-dir ${WORK}/replay --script ${WORK}/session.kes
                        --record ${WORK}/again.kes
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited ${rc}:\n${recorded}\n${out}\n${err}")
endif()
file(READ ${WORK}/again.kes again)
string(REGEX REPLACE "^[^\n]*\n" "" recorded_body "${recorded}")
string(REGEX REPLACE "^[^\n]*\n" "" again_body "${again}")
if(NOT recorded_body STREQUAL again_body)
  message(FATAL_ERROR "the replay did not do what was recorded:\n--- recorded\n${recorded}\n--- replayed\n${again}")
endif()
