# Compiles the generated Windows resource script with the cross resource compiler and reads
# the result back, so that the script cannot rot on a machine that never builds for Windows.
#   cmake -DWINDRES=... -DCPP=... -DRC=... -DMANIFEST=... -DOUT=... -DVERSION=1.0.0.0 -P WindowsResources.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)

# windres runs the C preprocessor of the target; the host's serves as well, as the script
# includes no header.
execute_process(COMMAND "${WINDRES}" "--preprocessor=${CPP}" --preprocessor-arg=-DRC_INVOKED
                        -i "${RC}" -O res -o "${OUT}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("the resource script does not compile:\n${out}")
endif()
execute_process(COMMAND "${WINDRES}" -J res -i "${OUT}" -O rc
    RESULT_VARIABLE rc OUTPUT_VARIABLE decompiled ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    fail("the compiled resources cannot be read back:\n${err}")
endif()

string(REPLACE "." ", " numeric "${VERSION}")
foreach(expected
        "RT_ICON" "RT_MANIFEST" "FILEVERSION ${numeric}" "PRODUCTVERSION ${numeric}" "FILETYPE 0x1"
        "BLOCK \"040904E4\"" "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
        "VALUE \"Translation\", 0x409, 1252")
    string(FIND "${decompiled}" "${expected}" at)
    if(at EQUAL -1)
        fail("the compiled resources lack '${expected}':\n${decompiled}")
    endif()
endforeach()
# The version block holds the two version strings and nothing else.
string(REGEX MATCHALL "VALUE \"[A-Za-z]+\"" values "${decompiled}")
if(NOT values STREQUAL "VALUE \"FileVersion\";VALUE \"ProductVersion\";VALUE \"Translation\"")
    fail("unexpected values in the version block: ${values}")
endif()

file(READ "${MANIFEST}" manifest)
foreach(expected
        "level=\"requireAdministrator\"" "name=\"Microsoft.Windows.Common-Controls\"" "version=\"6.0.0.0\""
        "publicKeyToken=\"6595b64144ccf1df\"" "processorArchitecture=\"*\"" "language=\"*\"")
    string(FIND "${manifest}" "${expected}" at)
    if(at EQUAL -1)
        fail("the manifest lacks ${expected}")
    endif()
endforeach()
