# Installs the build into a fresh prefix for the checks that read the installed tree.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallForChecks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("install failed (${rc}):\n${out}")
endif()
