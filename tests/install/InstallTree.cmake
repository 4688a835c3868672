# Installs the build into a fresh prefix and starts the installed program the way a desktop
# would, through bin/, from an unrelated working directory, to see that it finds the
# language files that lie beside its real executable and no others.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DLANGUAGES=English;... -P InstallTree.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)

install_fresh_tree("${BUILD_DIR}" "${PREFIX}")

set(app "${PREFIX}/lib/tesselmo")
foreach(file "${app}/tesselmo" "${PREFIX}/bin/tesselmo" "${PREFIX}/share/applications/${APP_ID}.desktop"
        "${PREFIX}/share/doc/tesselmo/LICENSE" "${PREFIX}/share/doc/tesselmo/copyright"
        "${PREFIX}/share/doc/tesselmo/changelog.gz")
    require_file("${file}")
endforeach()
foreach(language IN LISTS LANGUAGES)
    if(NOT EXISTS "${app}/${language}.ini")
        fail("language file not installed beside the executable: ${language}.ini")
    endif()
endforeach()
if(NOT IS_SYMLINK "${PREFIX}/bin/tesselmo")
    fail("bin/tesselmo is not a link to the installed executable")
endif()
file(READ_SYMLINK "${PREFIX}/bin/tesselmo" target)
if(IS_ABSOLUTE "${target}")
    fail("bin/tesselmo points to an absolute path (${target}); the tree could not be moved")
endif()

# The desktop entry starts the program from bin/ and names the installed icon.
file(STRINGS "${PREFIX}/share/applications/${APP_ID}.desktop" entry)
set(exec "")
set(icon "")
foreach(line IN LISTS entry)
    if(line MATCHES "^Exec=([^ ]+)")
        set(exec "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Icon=(.+)$")
        set(icon "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT EXISTS "${PREFIX}/bin/${exec}")
    fail("the desktop entry starts '${exec}', which bin/ does not hold")
endif()
if(NOT EXISTS "${PREFIX}/share/icons/hicolor/48x48/apps/${icon}.png")
    fail("the desktop entry names the icon '${icon}', which is not installed")
endif()

# A language added to the installed folder is found; files of the same kind in bin/ and in
# the working directory are not languages of the program.
file(WRITE "${app}/Probe.ini" "[Translations]\n")
file(WRITE "${PREFIX}/bin/NotBesideTheProgram.ini" "[Translations]\n")
set(elsewhere "${PREFIX}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
file(WRITE "${elsewhere}/InTheWorkingDirectory.ini" "[Translations]\n")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen TESSELMO_SELFTEST=list-languages
            "${PREFIX}/bin/tesselmo"
    WORKING_DIRECTORY "${elsewhere}"
    TIMEOUT 60
    RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    fail("the installed program failed (${rc}):\n${listed}\n${err}")
endif()
string(REPLACE "\n" ";" listed "${listed}")
list(REMOVE_ITEM listed "")
list(SORT listed)
set(expected ${LANGUAGES} Probe)
list(SORT expected)
if(NOT listed STREQUAL expected)
    fail("the installed program lists the languages '${listed}', expected '${expected}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
