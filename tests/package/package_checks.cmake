# The Debian package as a player gets it: built from the install rules and the CPack settings,
# unpacked into a scratch root with dpkg-deb, and the binary run from there against the
# content it installed, then again after the whole root was moved elsewhere.
#   cmake -DCPACK=... -DBUILD_DIR=... -DWORK=... -DVERSION=... -P package_checks.cmake
cmake_minimum_required(VERSION 3.20)
# Runs a command; fails unless it exits 0. Leaves its output in `out`.
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${rc}\n${o}\n${e}")
  endif()
  set(out "${o}${e}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The install script is run directly, so that making the package never rebuilds the tree
# the other tests are running from.
run(${CPACK} -G DEB -B ${WORK}/out --config ${BUILD_DIR}/CPackConfig.cmake
    -D CPACK_INSTALL_CMAKE_PROJECTS= -D CPACK_INSTALL_SCRIPTS=${BUILD_DIR}/cmake_install.cmake
    -D CPACK_INSTALL_PREFIX=/usr -D CMAKE_INSTALL_DO_STRIP=1)
file(GLOB debs ${WORK}/out/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK}/out, found: ${debs}")
endif()
get_filename_component(deb_name ${debs} NAME)
if(NOT deb_name MATCHES "^kestra-rail-shooter_${VERSION}_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "package file name ${deb_name}")
endif()

# The control fields.
run(dpkg-deb -f ${debs} Package Version Section Maintainer Depends Description)
foreach(field "Package: kestra-rail-shooter" "Version: ${VERSION}" "Section: games" "Maintainer: [^\n]+<[^>]+@"
              "Depends: [^\n]*fonts-dejavu-core" "Depends: [^\n]*libsdl2" "Description: [^\n]+\n [^\n]+")
  if(NOT out MATCHES "${field}")
    message(FATAL_ERROR "control fields lack '${field}':\n${out}")
  endif()
endforeach()

# Only the game: the binary, its modules, its content, the desktop entry and the icons.
run(dpkg-deb -c ${debs})
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" files "${out}")
foreach(f IN LISTS files)
  string(STRIP "${f}" f)
  if(NOT f MATCHES "^\\./usr/(bin/kestra|lib/kestra-rail-shooter/libkestra-(window|physics|models)\\.so|share/kestra-rail-shooter/content/.+|share/applications/kestra-rail-shooter\\.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/kestra-rail-shooter\\.png)$"
     OR f MATCHES "README")
    message(FATAL_ERROR "the package holds ${f}, which is not the game's")
  endif()
endforeach()
foreach(wanted scenes/SplashScreen.json settings.json templates audio sprites)
  if(NOT out MATCHES "share/kestra-rail-shooter/content/${wanted}")
    message(FATAL_ERROR "the package lacks content/${wanted}")
  endif()
endforeach()

run(dpkg-deb -x ${debs} ${WORK}/root)
set(usr ${WORK}/root/usr)
run(desktop-file-validate ${usr}/share/applications/kestra-rail-shooter.desktop)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(GLOB icons ${usr}/share/icons/hicolor/*/apps/kestra-rail-shooter.png)
if(NOT icons)
  message(FATAL_ERROR "no icon installed")
endif()
foreach(icon IN LISTS icons)
  file(READ ${icon} magic LIMIT 8 HEX)
  if(NOT magic STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${icon} is not a PNG")
  endif()
endforeach()

run(${usr}/bin/kestra --version)
if(NOT out MATCHES "^Kestra Rail Shooter ${VERSION}")
  message(FATAL_ERROR "--version printed: ${out}")
endif()

# The installed binary finds the installed content wherever the root is.
foreach(place root moved)
  set(usr ${WORK}/${place}/usr)
  run(${usr}/bin/kestra --validate)
  string(FIND "${out}" "content ${usr}/share/kestra-rail-shooter/content: no problems" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the binary in ${usr} did not use its own content:\n${out}")
  endif()
  run(${usr}/bin/kestra --headless --seconds 2 --data-dir ${WORK}/data-${place})
  if(NOT EXISTS ${WORK}/data-${place}/SavedGame.json)
    message(FATAL_ERROR "the headless run from ${usr} saved no game:\n${out}")
  endif()
  # A windowed run finds the installed window module (drawn offscreen: no display needed).
  set(ENV{SDL_VIDEODRIVER} offscreen)
  run(${usr}/bin/kestra --frames 3 --screenshot ${WORK}/shot-${place}.png --data-dir ${WORK}/data-${place})
  unset(ENV{SDL_VIDEODRIVER})
  if(NOT EXISTS ${WORK}/shot-${place}.png)
    message(FATAL_ERROR "the windowed run from ${usr} drew nothing:\n${out}")
  endif()
  if(place STREQUAL "root")
    file(RENAME ${WORK}/root ${WORK}/moved)
  endif()
endforeach()

# A headless run of the start scene maps none of the window system's libraries, nor Bullet or
# tinygltf; a level, which has colliders and models, loads the physics and models modules.
set(ENV{LD_DEBUG} libs)
run(${usr}/bin/kestra --headless --frames 1 --data-dir ${WORK}/data-moved)
if(NOT out MATCHES "libstdc\\+\\+" OR out MATCHES "libSDL2|libGL|libEGL|libX11|kestra-window|Bullet|kestra-physics|tinygltf|kestra-models")
  message(FATAL_ERROR "the headless run of the start scene loaded libraries it does not need:\n${out}")
endif()
run(${usr}/bin/kestra --headless --scene GamePlay --frames 2 --data-dir ${WORK}/data-moved)
unset(ENV{LD_DEBUG})
if(NOT out MATCHES "lib/kestra-rail-shooter/libkestra-physics\\.so" OR NOT out MATCHES "lib/kestra-rail-shooter/libkestra-models\\.so"
   OR out MATCHES "libSDL2|kestra-window")
  message(FATAL_ERROR "the headless run of a level did not load just the physics and models modules:\n${out}")
endif()

# Without the module a windowed run stops with an error naming it, and a headless run still works.
file(REMOVE ${usr}/lib/kestra-rail-shooter/libkestra-window.so)
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND ${usr}/bin/kestra --frames 3 --screenshot ${WORK}/none.png --data-dir ${WORK}/data-moved
                RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
unset(ENV{SDL_VIDEODRIVER})
if(NOT rc EQUAL 1 OR NOT e MATCHES "the module libkestra-window\\.so is missing \\(looked for ${usr}/lib/kestra-rail-shooter/libkestra-window\\.so"
   OR EXISTS ${WORK}/none.png)
  message(FATAL_ERROR "a windowed run without the module: exit ${rc}\n${o}${e}")
endif()
run(${usr}/bin/kestra --headless --frames 1 --data-dir ${WORK}/data-moved)

# Without the physics or the models module no run starts, and the error names it.
foreach(module physics models)
  file(RENAME ${usr}/lib/kestra-rail-shooter/libkestra-${module}.so ${WORK}/libkestra-${module}.so)
  execute_process(COMMAND ${usr}/bin/kestra --headless --frames 1 --data-dir ${WORK}/data-moved
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 1 OR NOT e MATCHES "the module libkestra-${module}\\.so is missing \\(looked for ${usr}/lib/kestra-rail-shooter/libkestra-${module}\\.so")
    message(FATAL_ERROR "a run without the ${module} module: exit ${rc}\n${o}${e}")
  endif()
  file(RENAME ${WORK}/libkestra-${module}.so ${usr}/lib/kestra-rail-shooter/libkestra-${module}.so)
endforeach()
