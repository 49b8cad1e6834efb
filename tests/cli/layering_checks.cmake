# The source tree keeps its layers:
#   - platform/core includes nothing of ours outside platform/core;
#   - no header of platform/, kit/, game/ or app/ names a window-system (SDL) type; those stay in
#     the implementation files of the window, input and audio code;
#   - kit/ and game/ keep no process-wide mutable state: no static or thread-local variable
#     (function-local ones included) and no variable at namespace scope; per-engine state lives in
#     the running engine, constants are fine.
# Run as: cmake -DROOT=<checkout> -P layering_checks.cmake. With -DEXPECT=N it passes only when
# it finds exactly N faults (its own test on a tree made to break every rule).
set(faults 0)
macro(fault text)
  message("${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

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

if(DEFINED EXPECT)
  if(NOT faults EQUAL EXPECT)
    message(FATAL_ERROR "found ${faults} layering faults, expected ${EXPECT}")
  endif()
elseif(faults GREATER 0)
  message(FATAL_ERROR "${faults} layering fault(s), listed above")
endif()
