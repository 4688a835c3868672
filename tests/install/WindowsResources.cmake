# Compiles the generated Windows resource script with the cross resource compiler and reads
# the result back, so that the script cannot rot on a machine that never builds for Windows.
#   cmake -DWINDRES=... -DCPP=... -DRC=... -DMANIFEST=... -DOUT=... -DVERSION=1.0.0.0 -P WindowsResources.cmake
# With -DEXE=tesselmo.exe the resources are read back from the linked executable instead, so
# that the program is shown to keep its icon, version block and manifest.

include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)

# windres runs the C preprocessor of the target; the host's serves as well, as the script
# includes no header.
if(NOT EXE)
    execute_process(COMMAND "${WINDRES}" "--preprocessor=${CPP}" --preprocessor-arg=-DRC_INVOKED
                            -i "${RC}" -O res -o "${OUT}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        fail("the resource script does not compile:\n${out}")
    endif()
endif()
if(EXE)
    execute_process(COMMAND "${WINDRES}" -J coff -i "${EXE}" -O rc
        RESULT_VARIABLE rc OUTPUT_VARIABLE decompiled ERROR_VARIABLE err)
else()
    execute_process(COMMAND "${WINDRES}" -J res -i "${OUT}" -O rc
        RESULT_VARIABLE rc OUTPUT_VARIABLE decompiled ERROR_VARIABLE err)
endif()
if(NOT rc EQUAL 0)
    fail("the compiled resources cannot be read back:\n${err}")
endif()

string(REPLACE "." ", " numeric "${VERSION}")
foreach(expected
        "RT_ICON" "RT_GROUP_ICON" "RT_MANIFEST" "FILEVERSION ${numeric}" "PRODUCTVERSION ${numeric}" "FILETYPE 0x1"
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

if(EXE)
    # The manifest as the executable holds it, one quoted line per line, quotes doubled.
    string(FIND "${decompiled}" "RT_MANIFEST" at)
    string(SUBSTRING "${decompiled}" ${at} -1 manifest)
    string(REPLACE "\"\"" "\"" manifest "${manifest}")
else()
    file(READ "${MANIFEST}" manifest)
endif()
foreach(expected
        "level=\"requireAdministrator\"" ">PerMonitorV2</dpiAwareness>" ">true/pm</dpiAware>" "name=\"Microsoft.Windows.Common-Controls\"" "version=\"6.0.0.0\""
        "publicKeyToken=\"6595b64144ccf1df\"" "processorArchitecture=\"*\"" "language=\"*\"")
    string(FIND "${manifest}" "${expected}" at)
    if(at EQUAL -1)
        fail("the manifest lacks ${expected}")
    endif()
endforeach()
