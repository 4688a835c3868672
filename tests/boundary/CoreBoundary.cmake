# Builds the core, which must build, and then a probe against the core's settings alone,
# which must not. The test around it passes only when the probe's own include is the
# error, so neither a core that fails by itself nor a probe that fails for another
# reason (a typo) can pass for a sound boundary.
#   cmake -DBUILD_DIR=... -DPROBE=<target> -P CoreBoundary.cmake

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target tesselmo_core
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the core does not build by itself:\n${out}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${PROBE}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
    message(FATAL_ERROR "${PROBE} built: the core sees headers it must not")
endif()
