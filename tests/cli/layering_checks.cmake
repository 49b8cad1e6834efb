# The source tree keeps its layers:
#   - every include of every file of ours follows the tables below: a layer includes only itself
#     and the layers its row names, and inside platform/ and kit/ a folder includes only its own
#     files and those of folders on lower lines of its folder table;
#   - platform/core includes nothing of ours outside platform/core;
#   - no header of platform/, kit/, game/ or app/ names a window-system (SDL) type; those stay in
#     the implementation files of the window, input and audio code;
#   - kit/ and game/ include no third-party header (the engine layer wraps every library): their
#     angle-bracket includes are the C++ standard library's;
#   - kit/ and game/ keep no process-wide mutable state: no static or thread-local variable
#     (function-local ones included) and no variable at namespace scope; per-engine state lives in
#     the running engine, constants are fine.
# Run as: cmake -DROOT=<checkout> -P layering_checks.cmake. With -DEXPECT=N it passes only when
# it finds exactly N faults (its own test on a tree made to break every rule); -DEXPECT_FILE=F
# adds that every line of F is among the faults found. -DEXCEPTIONS="a -> b|c -> d" replaces the
# list of known exceptions (the fault tree brings its own).

cmake_minimum_required(VERSION 3.20)

# ---------------------------------------------------------------------------------------------
# The layers. A file belongs to the row named after it (its path without extension) or else to
# the row whose folder is the longest start of its path; it may include files of its own row and
# of the rows named after the colon, nothing else of ours.
set(layer_table
  "platform        :"
  "kit             : platform"
  "game            : kit platform"
  "app             : game kit platform"
  # the glTF writer stands alone: the model generator and the model tests build on it
  "tools/glb       :"
  "tools           : tools/glb platform"
  "bench           : app game kit platform tools/glb"
  # each layer's tests see that layer and those below, and the fixtures of the tests below
  "tests/platform  : platform tools/glb tests/support/EngineFixture"
  "tests/kit       : kit platform tests/platform tests/support/SessionFixture tests/support/EngineFixture"
  "tests/game      : game kit platform tests/kit tests/platform tests/support/GameFixture tests/support/SessionFixture tests/support/EngineFixture"
  "tests/app       : app game kit platform tests/game tests/kit tests/platform tests/support/GameFixture tests/support/SessionFixture tests/support/EngineFixture"
  "tests/fuzz      : app game kit platform"
  # the shared fixtures, one a layer: each stands on the one below
  "tests/support/EngineFixture  : platform"
  "tests/support/SessionFixture : kit platform tests/support/EngineFixture"
  "tests/support/GameFixture    : game kit platform tests/support/SessionFixture tests/support/EngineFixture"
)

# The folders of platform/ and kit/, lowest first. A folder includes its own files and those of
# folders on lower lines; folders on one line stand side by side and never include each other. A
# file at the top of the layer's folder stands for itself, by its name without extension.
set(platform_folders
  "core"
  "io time RegisterPlatformTypes"
  "content motion"
  "physics audio input"
  "ui"
  "render services"
  "engine"
  # the back ends: each implements interfaces of the folders below it
  "backends/bullet backends/gltf backends/opengl"
  "backends/sdl backends/web"
)
set(kit_folders
  "RegisterKitTypes"
  "session"
  "economy"
  "ads"
  "screens"
  "level"
  # the kit's start-up: brings up the session and the managers once, before the first scene
  "startup"
)

# Includes allowed to run against the tables, each "<file> -> <included file>" with a comment
# saying why; none today. A line whose include is gone is itself a fault, so none stays stale.
set(known_exceptions)
if(DEFINED EXCEPTIONS)
  string(REPLACE "|" ";" known_exceptions "${EXCEPTIONS}")
endif()

# The top folders whose files are ours; an include of a missing file that starts with one of them
# still names its layer. The fault tree of this check is no source of ours.
set(top_folders platform kit game app tools bench tests)
set(skipped_folder tests/cli/layering-faults/)

# ---------------------------------------------------------------------------------------------
set(faults 0)
set(fault_lines "")
macro(fault text)
  message("${text}")
  string(REPLACE ";" "<semicolon>" listed "${text}")
  list(APPEND fault_lines "${listed}")
  math(EXPR faults "${faults} + 1")
endmacro()

# Reads the tables into layer_rows, allow_<row>, <layer>_folder_names and rank_<layer>_<folder>.
set(layer_rows "")
foreach(row IN LISTS layer_table)
  if(NOT row MATCHES "^([^ :]+) *:(.*)$")
    message(FATAL_ERROR "layering_checks.cmake: a layer row is not '<folder> : <folders below>': '${row}'")
  endif()
  set(name ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  list(APPEND layer_rows ${name})
  set(allow_${name} ${allowed})
endforeach()
foreach(layer platform kit)
  set(${layer}_folder_names "")
  set(line 0)
  foreach(row IN LISTS ${layer}_folders)
    math(EXPR line "${line} + 1")
    string(REPLACE " " ";" names "${row}")
    foreach(name IN LISTS names)
      list(APPEND ${layer}_folder_names ${name})
      set(rank_${layer}_${name} ${line})
    endforeach()
  endforeach()
endforeach()
set(exception_used "")

# The row a path (relative to ROOT) belongs to, or "" for none.
function(layer_of path out)
  set(best "")
  set(best_length 0)
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${path}")
  foreach(row IN LISTS layer_rows)
    if(stem STREQUAL row)
      # a row for one file, named without its extension, is the longest start there is
      set(best ${row})
      break()
    endif()
    string(LENGTH "${row}/" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL "${row}/" AND length GREATER best_length)
      set(best ${row})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The folder of platform/ or kit/ a path belongs to, by the folder table, or "" for none.
function(folder_of layer path out)
  set(best "")
  set(best_length 0)
  foreach(name IN LISTS ${layer}_folder_names)
    string(LENGTH "${layer}/${name}/" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL "${layer}/${name}/" AND length GREATER best_length)
      set(best ${name})
      set(best_length ${length})
    elseif(path MATCHES "^${layer}/([^/.]+)\\.[^/]+$" AND CMAKE_MATCH_1 STREQUAL name AND best_length EQUAL 0)
      set(best ${name})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The file an include of `file` reaches, relative to ROOT, as the compiler finds it: beside the
# including file, then from the checkout's top, then (for tests) from tests/. A missing file
# whose path starts with a top folder of ours is taken as that path; anything else is not ours.
function(resolve_include file include out)
  get_filename_component(dir "${ROOT}/${file}" DIRECTORY)
  set(found "")
  if(EXISTS "${dir}/${include}" AND NOT IS_DIRECTORY "${dir}/${include}")
    get_filename_component(found "${dir}/${include}" ABSOLUTE)
  elseif(EXISTS "${ROOT}/${include}" AND NOT IS_DIRECTORY "${ROOT}/${include}")
    get_filename_component(found "${ROOT}/${include}" ABSOLUTE)
  elseif(file MATCHES "^tests/" AND EXISTS "${ROOT}/tests/${include}")
    get_filename_component(found "${ROOT}/tests/${include}" ABSOLUTE)
  endif()
  if(found)
    file(RELATIVE_PATH found "${ROOT}" "${found}")
  elseif(include MATCHES "^([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST top_folders)
      set(found "${include}")
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(sources "")
foreach(top IN LISTS top_folders)
  file(GLOB_RECURSE found RELATIVE ${ROOT}
    ${ROOT}/${top}/*.h ${ROOT}/${top}/*.hpp ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.cc ${ROOT}/${top}/*.c)
  list(APPEND sources ${found})
endforeach()
list(FILTER sources EXCLUDE REGEX "^${skipped_folder}")
list(SORT sources)

foreach(rel IN LISTS sources)
  layer_of("${rel}" layer)
  if(NOT layer)
    fault("${rel}: its folder has no row in the layer table of tests/cli/layering_checks.cmake")
    continue()
  endif()
  set(folder "")
  if(layer STREQUAL "platform" OR layer STREQUAL "kit")
    folder_of(${layer} "${rel}" folder)
    if(NOT folder)
      fault("${rel}: its folder has no line in the ${layer} folder table of tests/cli/layering_checks.cmake")
    endif()
  endif()
  file(STRINGS ${ROOT}/${rel} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" include "${line}")
    resolve_include("${rel}" "${include}" target)
    if(NOT target)
      continue()
    endif()
    layer_of("${target}" target_layer)
    set(rule "")
    if(target_layer AND NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allow_${layer})
      string(REPLACE ";" ", " below "${allow_${layer}}")
      if(NOT below)
        set(below "nothing else of ours")
      endif()
      set(rule "the ${layer} layer never includes ${target_layer} (it includes ${below})")
    endif()
    if(NOT rule AND target_layer STREQUAL layer AND folder)
      folder_of(${layer} "${target}" target_folder)
      if(target_folder AND NOT target_folder STREQUAL folder)
        if(rank_${layer}_${target_folder} GREATER rank_${layer}_${folder})
          set(rule "${layer} folder ${folder} (line ${rank_${layer}_${folder}}) never includes ${target_folder} (line ${rank_${layer}_${target_folder}}), a folder ranked above it")
        elseif(rank_${layer}_${target_folder} EQUAL rank_${layer}_${folder})
          set(rule "${layer} folders ${folder} and ${target_folder} stand side by side (line ${rank_${layer}_${folder}}) and never include each other")
        endif()
      endif()
    endif()
    if(rule)
      if("${rel} -> ${target}" IN_LIST known_exceptions)
        list(APPEND exception_used "${rel} -> ${target}")
      else()
        fault("${rel}: #include \"${include}\": ${rule}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(exception IN LISTS known_exceptions)
  if(NOT exception IN_LIST exception_used)
    fault("known exception '${exception}' is no longer needed (the include is gone or follows the tables): delete its line in tests/cli/layering_checks.cmake")
  endif()
endforeach()

file(GLOB_RECURSE core_files ${ROOT}/platform/core/*.h ${ROOT}/platform/core/*.cpp)
foreach(f IN LISTS core_files)
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"platform/core/")
      file(RELATIVE_PATH rel ${ROOT} ${f})
      fault("${rel}: the core includes something above it: ${line}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE headers ${ROOT}/platform/*.h ${ROOT}/kit/*.h ${ROOT}/game/*.h ${ROOT}/app/*.h)
foreach(f IN LISTS headers)
  file(STRINGS ${f} sdl REGEX "SDL_[A-Za-z]|<SDL")
  foreach(line IN LISTS sdl)
    string(STRIP "${line}" stripped)
    if(NOT stripped MATCHES "^//")
      file(RELATIVE_PATH rel ${ROOT} ${f})
      fault("${rel}: a header names a window-system type: ${stripped}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE upper ${ROOT}/kit/*.h ${ROOT}/kit/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
foreach(f IN LISTS upper)
  file(RELATIVE_PATH rel ${ROOT} ${f})
  file(STRINGS ${f} system_includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line IN LISTS system_includes)
    # The standard library's headers are plain names: <vector>, <cmath>.
    if(line MATCHES "<[^>]*[/.][^>]*>")
      string(STRIP "${line}" stripped)
      fault("${rel}: ${stripped}: kit and game include no third-party header; the engine layer wraps every library")
    endif()
  endforeach()
  file(STRINGS ${f} statics REGEX "(^|[ \t])(static|thread_local)[ \t]")
  foreach(line IN LISTS statics)
    string(STRIP "${line}" stripped)
    if(stripped MATCHES "^//" OR stripped MATCHES "(static|thread_local)[ \t]+(constexpr|const)[ \t]")
      continue()
    endif()
    # A variable: no parameter list before its initializer or its end (functions have one).
    if(stripped MATCHES "thread_local" OR NOT stripped MATCHES "^[^=({]*\\(")
      fault("${rel}: process-wide mutable state: ${stripped}")
    endif()
  endforeach()
  # A variable at namespace scope: a declaration at the start of a line, not a constant.
  file(STRINGS ${f} globals REGEX "^[A-Za-z_][A-Za-z0-9_:<>,*& ]* [*&]?[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?( = [^(]*| *{[^}]*})?;$")
  foreach(line IN LISTS globals)
    if(NOT line MATCHES "^(using|typedef|class|struct|enum|namespace|return|friend|template|extern|const|constexpr|inline constexpr|static) ")
      fault("${rel}: process-wide mutable state at namespace scope: ${line}")
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECT_FILE)
  file(READ ${EXPECT_FILE} expected_text)
  string(REPLACE ";" "<semicolon>" expected_text "${expected_text}")
  string(REPLACE "\n" ";" expected_lines "${expected_text}")
  foreach(expected IN LISTS expected_lines)
    if(expected AND NOT expected MATCHES "^#" AND NOT expected IN_LIST fault_lines)
      string(REPLACE "<semicolon>" ";" expected "${expected}")
      message(FATAL_ERROR "the fault '${expected}' was not found")
    endif()
  endforeach()
endif()
if(DEFINED EXPECT)
  if(NOT faults EQUAL EXPECT)
    message(FATAL_ERROR "found ${faults} layering faults, expected ${EXPECT}")
  endif()
elseif(faults GREATER 0)
  message(FATAL_ERROR "${faults} layering fault(s), listed above")
endif()
