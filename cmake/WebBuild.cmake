# The browser build (emcmake cmake ...): the same engine, kit, game and app sources as the
# desktop's, with the browser back end (platform/backends/web) in place of the SDL2 one and every
# library linked in. Makes site/: index.html, kestra.js, kestra.wasm and kestra.data (the content and the
# font, packed), and the scenario scripts a page may run (scripts/).
set(KESTRA_WEB_DEPS "" CACHE PATH "Where scripts/web-deps installed Bullet and libmd")
if(NOT EXISTS "${KESTRA_WEB_DEPS}/lib/libBulletCollision.a")
  message(FATAL_ERROR "no Bullet for WebAssembly in '${KESTRA_WEB_DEPS}': run scripts/web-deps first")
endif()

# Debian's header-only libraries, seen through a folder of their own so that no other system
# header can be picked up in place of Emscripten's.
set(WEB_SYSTEM_INCLUDE ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${WEB_SYSTEM_INCLUDE})
foreach(entry nlohmann stb tiny_gltf.h)
  if(NOT EXISTS ${WEB_SYSTEM_INCLUDE}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${WEB_SYSTEM_INCLUDE}/${entry} SYMBOLIC)
  endif()
endforeach()

# LLVM 14 warns that the Coroutines TS form (platform/time/Coroutine.h) goes away in LLVM 15.
set(KESTRA_WEB_FLAGS -fexceptions -Wno-deprecated-experimental-coroutine)
function(kestra_web_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_include_directories(${name} SYSTEM PUBLIC ${WEB_SYSTEM_INCLUDE} ${WEB_SYSTEM_INCLUDE}/stb
                             ${KESTRA_WEB_DEPS}/include ${KESTRA_WEB_DEPS}/include/bullet)
  target_compile_options(${name} PRIVATE ${KESTRA_WEB_FLAGS})
endfunction()

# The engine gathered by folder as on the desktop, with the back ends the browser has: OpenGL (as
# WebGL 2), Bullet, tinygltf and the browser's own (backends/web) in place of SDL2's. The back ends
# are linked in whole here, and app/web/WebModules.cpp installs them, so their Linked*.cpp stay out;
# the browser's third-party code is compiled apart (below), and the browser opens addresses with
# its own opener (backends/web/WebUrlOpener.cpp) in place of the desktop's.
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/backends/")
list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/services/UrlOpener.cpp)
foreach(folder opengl bullet gltf web)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backends/${folder}/*.cpp)
  list(APPEND PLATFORM_SOURCES ${found})
endforeach()
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/Linked[^/]*\\.cpp$|/ThirdPartyImplementations\\.cpp$")
kestra_web_library(platform ${PLATFORM_SOURCES})
target_compile_definitions(platform PRIVATE KESTRA_CONTENT_DIR="/content")
kestra_warnings(platform)
# The third-party code compiled here is theirs: no warnings of ours for it.
kestra_web_library(web_third_party ${CMAKE_SOURCE_DIR}/platform/backends/web/ThirdPartyImplementations.cpp)

file(GLOB_RECURSE KIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/kit/*.cpp)
kestra_web_library(kit ${KIT_SOURCES})
kestra_warnings(kit)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
kestra_web_library(game ${GAME_SOURCES})
kestra_warnings(game)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/BuildInfo.cpp
     ${CMAKE_SOURCE_DIR}/app/Modules.cpp ${CMAKE_SOURCE_DIR}/app/WindowLoop.cpp
     ${CMAKE_SOURCE_DIR}/app/DisplayAvailable.cpp)
kestra_web_library(app ${APP_SOURCES})
kestra_warnings(app)

set(BUILD_INFO_VALUES ${CMAKE_BINARY_DIR}/generated/BuildInfoValues.cpp)
add_custom_target(build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${BUILD_INFO_VALUES}
          "-DNAME=Kestra Rail Shooter" -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake
  BYPRODUCTS ${BUILD_INFO_VALUES})

set(SITE ${CMAKE_BINARY_DIR}/site)
set(PAGE ${CMAKE_SOURCE_DIR}/platform/backends/web/page)
add_executable(kestra ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/BuildInfo.cpp ${BUILD_INFO_VALUES})
add_dependencies(kestra build_info)
target_include_directories(kestra PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(kestra PRIVATE ${KESTRA_WEB_FLAGS})
# app/web/WebMain.cpp calls the game's main() under this name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/main.cpp PROPERTIES COMPILE_DEFINITIONS main=kestra_main)
kestra_warnings(kestra)
target_link_libraries(kestra PRIVATE app game kit platform web_third_party
  ${KESTRA_WEB_DEPS}/lib/libBulletCollision.a ${KESTRA_WEB_DEPS}/lib/libLinearMath.a ${KESTRA_WEB_DEPS}/lib/libmd.a)
set(FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(kestra PRIVATE -fexceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js --pre-js ${PAGE}/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${FONTS}/DejaVuSans.ttf@${FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONTS}/DejaVuSans-Bold.ttf@${FONTS}/DejaVuSans-Bold.ttf")
set_target_properties(kestra PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SITE}
  LINK_DEPENDS "${PAGE}/pre.js")
# The content is packed at link time: a changed content file relinks.
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET kestra APPEND PROPERTY LINK_DEPENDS ${CONTENT_FILES})

file(GLOB WEB_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/scripts/*.kes)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}/scripts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGE}/index.html ${SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_SCRIPTS} ${SITE}/scripts/
  DEPENDS kestra ${PAGE}/index.html ${WEB_SCRIPTS}
  COMMENT "The site: ${SITE}")
