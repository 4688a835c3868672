# Installs the build into a fresh prefix for the checks that read the installed tree.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallForChecks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)

install_fresh_tree("${BUILD_DIR}" "${PREFIX}")
