# Runs the gameplay benchmark on a copy of the content without the gunman template: it must exit 1
# and name what it could not build, with the content's errors, rather than time a smaller level.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(REMOVE ${WORK}/content/templates/Levels/Gunman.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E env KESTRA_BENCH_CONTENT=${WORK}/content
                        ${BENCH} --benchmark_filter=BM_GamePlayFrame/8 --benchmark_min_time=0.001
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the benchmark exited ${rc} on a broken set-up, not 1\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "bench set-up:" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the benchmark did not say what failed\n${out}\n${err}")
endif()
