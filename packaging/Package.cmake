# The Debian package, built by `make package` (CPack): what `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestra-rail-shooter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestra Rail Shooter developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rail shooter played with the mouse")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Ride each level's path, stop at every enemy, drag the aiming cursor and release to fire.\n"
  "Levels, screens and rewards are authored as JSON content; the game runs in a window, or\n"
  "headless, where scenario scripts and a bot drive it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestra Rail Shooter developers <dev@kestra-rail-shooter.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binary's links, and the font it opens at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
