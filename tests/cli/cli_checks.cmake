# Exit statuses and messages of the kestra binary that tools and CI rely on.
function(run_kestra expected_rc expected_text)
  execute_process(COMMAND ${KESTRA} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${expected_rc})
    message(FATAL_ERROR "kestra ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expected_text}")
    message(FATAL_ERROR "kestra ${ARGN}: output lacks '${expected_text}'\n${out}\n${err}")
  endif()
endfunction()

set(data ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
run_kestra(0 "usage: kestra" --help)
run_kestra(0 "^Kestra Rail Shooter [0-9]+\\.[0-9]+\\.[0-9]+" --version)
# A content folder that is not there: one line naming it, exit 1, nothing started.
execute_process(COMMAND ${KESTRA} --headless --frames 1 --content ${WORK}/no-such-content --data-dir ${data}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]+" lines "${out}${err}")
list(LENGTH lines count)
if(NOT rc EQUAL 1 OR NOT count EQUAL 1 OR NOT err MATCHES "content folder ${WORK}/no-such-content \\(from --content\\) does not exist"
   OR EXISTS ${data})
  message(FATAL_ERROR "a missing content folder: exit ${rc}, ${count} line(s):\n${out}${err}")
endif()
run_kestra(2 "unknown option '--bogus'" --bogus)
run_kestra(2 "--frames needs a whole number" --frames x)
run_kestra(1 "scene 'Nowhere' does not exist" --headless --scene Nowhere --data-dir ${data})
run_kestra(0 "" --headless --scene Sandbox --frames 60 --data-dir ${data})
run_kestra(0 "no problems" --validate)
run_kestra(1 "template 'Missing/Template' does not exist" --validate --content ${BAD_CONTENT})
# A dangling reference: one line naming the file and the object.
execute_process(COMMAND ${KESTRA} --validate --content ${DANGLING_CONTENT} RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]+" lines "${err}")
list(LENGTH lines count)
if(rc EQUAL 0 OR NOT count EQUAL 1 OR NOT err MATCHES "scenes/Menu.json: object 'Canvas/Play': Button.onClick\\[0\\]: dangling reference 'startButton'")
  message(FATAL_ERROR "validate of a dangling reference: exit ${rc}, ${count} line(s):\n${err}")
endif()
# A copy of the real content whose rides stand still: exit 1, the file, object and field named.
set(still ${WORK}/still-content)
file(REMOVE_RECURSE ${still})
file(COPY ${CONTENT}/ DESTINATION ${still})
file(READ ${still}/scenes/GamePlay.json scene)
string(REPLACE "\"MoveSpeed\": 6" "\"MoveSpeed\": 0" scene "${scene}")
file(WRITE ${still}/scenes/GamePlay.json "${scene}")
run_kestra(1 "scenes/GamePlay.json: object 'Level Controller': Kestra_GameController\\.gameModes\\[0\\]\\.levels\\[0\\]\\.MoveSpeed: 0 is not a ride speed"
           --validate --content ${still})
run_kestra(1 "content problem" --headless --content ${BAD_CONTENT} --data-dir ${data} --frames 1)
# Without a display and without --headless it says so and runs headless.
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
run_kestra(0 "no display found" --scene Sandbox --frames 5 --data-dir ${data})

# Numbers and files out of range are usage errors, never a hang or the player's own folder.
unset(ENV{DISPLAY})
function(run_bounded expected_rc expected_text)
  execute_process(COMMAND ${KESTRA} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 60)
  if(NOT rc EQUAL ${expected_rc})
    message(FATAL_ERROR "kestra ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expected_text}")
    message(FATAL_ERROR "kestra ${ARGN}: output lacks '${expected_text}'\n${out}\n${err}")
  endif()
endfunction()
execute_process(COMMAND ${KESTRA} --headless --frames 1 --data-dir "" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--data-dir needs a folder")
  message(FATAL_ERROR "an empty --data-dir: exit ${rc}\n${err}")
endif()
run_bounded(2 "--fixed-dt needs a number of seconds from 0.0001 to 1" --headless --fixed-dt 1e-300 --data-dir ${data})
run_bounded(2 "--seconds needs" --headless --seconds 1e308 --data-dir ${data})
file(MAKE_DIRECTORY ${WORK}/a-folder)
run_bounded(2 "is not a regular file" --headless --script ${WORK}/a-folder --data-dir ${data})
run_bounded(2 "is not a regular file" --headless --script /dev/zero --data-dir ${data})

# Every save failing (here no file may grow, as on a full disk) is told, the old file is kept and
# a headless run exits 1.
set(stuck ${WORK}/stuck)
file(REMOVE_RECURSE ${stuck})
run_bounded(0 "" --headless --scene MainMenu --frames 5 --data-dir ${stuck})
file(READ ${stuck}/SavedGame.json before)
execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"" ${KESTRA} --headless --scene MainMenu
                        --frames 5 --data-dir ${stuck}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 1 OR NOT err MATCHES "save\\(s\\) failed in this run")
  message(FATAL_ERROR "every save failing: exit ${rc}, expected 1\n${out}\n${err}")
endif()
file(READ ${stuck}/SavedGame.json after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a failed save changed the kept file")
endif()

# Headless and scripted runs start no outside program: an opener on the PATH that leaves a mark
# must never run.
set(bin ${WORK}/fake-bin)
file(MAKE_DIRECTORY ${bin})
file(WRITE ${bin}/xdg-open "#!/bin/sh\necho \"$@\" >> ${WORK}/opened\n")
file(CHMOD ${bin}/xdg-open PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{PATH} "${bin}:$ENV{PATH}")
file(REMOVE ${WORK}/opened)
run_bounded(0 "" --headless --script ${E2E_DIR}/start_scene_privacy.kes --data-dir ${WORK}/privacy)
run_bounded(0 "" --headless --script ${E2E_DIR}/main_menu.kes --data-dir ${WORK}/menu)
if(EXISTS ${WORK}/opened)
  file(READ ${WORK}/opened opened)
  message(FATAL_ERROR "a headless run started the opener for: ${opened}")
endif()

# Without HOME (and XDG_DATA_HOME) there is no folder for progress: refused unless --data-dir
# names one, and nothing is written where the game was started.
set(nohome ${WORK}/nohome)
file(MAKE_DIRECTORY ${nohome})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=HOME --unset=XDG_DATA_HOME ${KESTRA} --headless --frames 1
  WORKING_DIRECTORY ${nohome} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(GLOB left ${nohome}/* ${nohome}/.*)
if(NOT rc EQUAL 2 OR NOT err MATCHES "neither HOME nor XDG_DATA_HOME is set.*--data-dir" OR left)
  message(FATAL_ERROR "no HOME: exit ${rc}, expected 2, left ${left}\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=HOME --unset=XDG_DATA_HOME ${KESTRA} --headless --frames 1
  --data-dir ${nohome}/named RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT EXISTS ${nohome}/named/SavedGame.json)
  message(FATAL_ERROR "no HOME but --data-dir: exit ${rc}\n${out}\n${err}")
endif()

# The log file: one past its bound (1 MB by default) becomes kestra.log.1; one that is a folder
# is said on stderr and the run goes on.
set(logs ${WORK}/logs)
file(MAKE_DIRECTORY ${logs})
string(REPEAT "0123456789abcdef" 70000 big)
file(WRITE ${logs}/kestra.log "${big}")
run_bounded(0 "" --headless --scene MainMenu --frames 2 --data-dir ${logs})
file(SIZE ${logs}/kestra.log size)
file(SIZE ${logs}/kestra.log.1 previous)
if(size GREATER 100000 OR NOT previous EQUAL 1120000)
  message(FATAL_ERROR "the log did not rotate: kestra.log ${size} bytes, kestra.log.1 ${previous}")
endif()
set(logdir ${WORK}/log-folder)
file(MAKE_DIRECTORY ${logdir}/kestra.log)
run_bounded(0 "cannot write the log file ${logdir}/kestra.log \\(it is a folder\\); logging to stderr only"
            --headless --scene MainMenu --frames 2 --data-dir ${logdir})

# A save file that links into a missing folder is said, kept as a link, and the run exits 1.
set(linked ${WORK}/linked)
file(REMOVE_RECURSE ${linked})
file(MAKE_DIRECTORY ${linked})
file(CREATE_LINK ${WORK}/unmounted/SavedGame.json ${linked}/SavedGame.json SYMBOLIC)
run_bounded(1 "is a link to ${WORK}/unmounted/SavedGame.json, whose folder" --headless --scene MainMenu
            --frames 5 --data-dir ${linked})
if(NOT IS_SYMLINK ${linked}/SavedGame.json OR EXISTS ${WORK}/unmounted)
  message(FATAL_ERROR "a dangling save link was replaced or followed")
endif()

# A scripted run that logged an error exits 1 and names the first error, even when the script
# itself passed (here a setting that is not a positive integer).
set(badset ${WORK}/bad-settings)
file(REMOVE_RECURSE ${badset})
get_filename_component(content ${E2E_DIR}/../../content ABSOLUTE)
file(COPY ${content}/ DESTINATION ${badset})
file(READ ${badset}/settings.json settings)
string(REPLACE "\"startScene\"" "\"maxSceneObjects\": \"many\", \"startScene\"" settings "${settings}")
file(WRITE ${badset}/settings.json "${settings}")
run_bounded(1 "1 error\\(s\\) were logged in this run, the first: .*setting 'maxSceneObjects' must be a positive integer"
            --headless --content ${badset} --script ${E2E_DIR}/main_menu.kes --data-dir ${WORK}/badset-data)
