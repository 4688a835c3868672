# The manual page of an installed tree: found by man under the tree's share/man, rendered
# without a single warning, and telling what a user and a packager need.
#   cmake -DPREFIX=... -P ManualPage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)
require_program(MAN man)
require_program(GROFF groff)
require_program(GZIP gzip)

set(page "${PREFIX}/share/man/man1/tesselmo.1.gz")
require_file("${page}")

execute_process(COMMAND "${MAN}" -M "${PREFIX}/share/man" -w tesselmo
    RESULT_VARIABLE rc OUTPUT_VARIABLE found ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT found STREQUAL page)
    fail("man does not find the page by name under share/man (${rc}): '${found}' ${err}")
endif()

# groff at its strictest, then man as a reader starts it.
execute_process(COMMAND "${GZIP}" -dc "${page}" COMMAND "${GROFF}" -ww -man -Tutf8 -z
    RESULT_VARIABLE rc ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    fail("groff -ww warns about the page (${rc}):\n${warnings}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C.UTF-8
                        "${MAN}" --warnings -l "${page}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    fail("man --warnings complains about the page (${rc}):\n${warnings}")
endif()

# Words a reader looks for: the sections, where the files are, the one variable.
string(REGEX REPLACE "[ \n]+" " " text "${text}")
foreach(expected "NAME tesselmo - create many numbered folders at once" "OPTIONS None."
        "ENVIRONMENT TESSELMO_SELFTEST" "list-languages" "lib/tesselmo/*.ini" "Config.ini"
        "current working directory")
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
        fail("the rendered page does not say '${expected}':\n${text}")
    endif()
endforeach()
