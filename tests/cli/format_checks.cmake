# scripts/check-format finds a source that differs from .clang-format and names it, and passes a
# tree whose sources are formatted. Run as: cmake -DCHECK=<scripts/check-format>
# -DSTYLE=<.clang-format> -DWORK=<scratch folder> -P format_checks.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/kit/economy ${WORK}/tests/kit)
configure_file(${STYLE} ${WORK}/.clang-format COPYONLY)
file(WRITE ${WORK}/kit/economy/Formatted.cpp "int Twice(int n) {\n    return 2 * n;\n}\n")
file(WRITE ${WORK}/tests/kit/Formatted.h "#pragma once\n#include <string>\n#include <vector>\n")

execute_process(COMMAND ${CHECK} --if-installed ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 77)
  message("${out}")
  return()
endif()
if(NOT rc EQUAL 0 OR NOT out MATCHES "2 files formatted")
  message(FATAL_ERROR "a formatted tree failed the check (exit ${rc}):\n${out}${err}")
endif()

# Two faults clang-format knows: includes out of order, and a line over the column limit.
file(WRITE ${WORK}/tests/kit/Unsorted.h "#pragma once\n#include <vector>\n#include <string>\n")
string(REPEAT "x + " 40 long)
file(WRITE ${WORK}/kit/economy/TooLong.cpp "int Sum(int x) { return ${long}x; }\n")
execute_process(COMMAND ${CHECK} --if-installed ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a tree with unformatted files passed the check (exit ${rc}):\n${out}${err}")
endif()
foreach(expected "2 file(s) differ from .clang-format" "  kit/economy/TooLong.cpp" "  tests/kit/Unsorted.h"
                 "clang-format -i kit/economy/TooLong.cpp tests/kit/Unsorted.h")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check's report lacks '${expected}':\n${err}")
  endif()
endforeach()
string(FIND "${err}" "Formatted" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the check names a formatted file:\n${err}")
endif()
