# Writes OUTPUT, the definitions of BuildInfo's name, version and source commit, at every build;
# the file is only touched when its text changes, so an unchanged build stays up to date.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DNAME=... -DVERSION=... -P BuildInfo.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  # A hash only (no tag names), with "-dirty" when the checkout has changes.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                          --match=^
                  OUTPUT_VARIABLE described RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    set(commit "${described}")
  endif()
endif()
set(text "// Written by cmake/BuildInfo.cmake at build time.
#include \"app/BuildInfo.h\"

namespace kestra {

const char* BuildInfo::Name() { return \"${NAME}\"; }
const char* BuildInfo::Version() { return \"${VERSION}\"; }
const char* BuildInfo::Commit() { return \"${commit}\"; }

}  // namespace kestra
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
