# The Debian package, made from the installed tree by CPack:
#   cpack --preset deb        (after building the release preset)
# Its dependencies are what dpkg-shlibdeps finds the binaries linked against, plus the one
# library no binary links: Qt's platform plugins, which Qt loads at start and without which
# the program cannot open a window.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesselmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tesselmo")
set(CPACK_PACKAGE_CONTACT "${TESSELMO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "create many numbered folders at once")
# The summary is the synopsis line; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tesselmo makes a whole series of folders in one go: type a prefix, a
postfix, how many folders to make and the first number, and choose whether
the numbers are padded with zeros. The names appear as a list that can be
edited before one command creates every folder of it inside a chosen target
folder. Undo removes them again as far as they are still empty.

The interface switches language at run time; English, German, Spanish,
French, Russian, Japanese and Simplified Chinese are included.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSELMO_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)

include(CPack)
