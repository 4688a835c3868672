# The software centre's metainfo of an installed tree: valid for AppStream with nothing
# but pedantic notes, and naming what the tree holds.
#   cmake -DPREFIX=... -DAPP_ID=... -DVERSION=... -DHOME_PAGE=... -P Metainfo.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Common.cmake)
require_program(APPSTREAMCLI appstreamcli)

set(file "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
require_file("${file}")

# --strict fails on every issue that is not a pedantic one.
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --strict --pedantic --no-color "${file}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("appstreamcli finds more than pedantic notes in ${file} (${rc}):\n${out}")
endif()

file(READ "${file}" xml)
function(element name out)
    if(NOT xml MATCHES "<${name}[^>]*>([^<]*)</${name}>")
        fail("the metainfo has no <${name}>")
    endif()
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

element(id id)
if(NOT id STREQUAL APP_ID)
    fail("the metainfo's id '${id}' is not the name it is installed under (${APP_ID})")
endif()
element(launchable launchable)
if(NOT EXISTS "${PREFIX}/share/applications/${launchable}")
    fail("the metainfo launches '${launchable}', which share/applications does not hold")
endif()
element(binary binary)
if(NOT EXISTS "${PREFIX}/bin/${binary}")
    fail("the metainfo provides the command '${binary}', which bin/ does not hold")
endif()
if(NOT xml MATCHES "<release version=\"([^\"]*)\" date=\"([0-9]+-[0-9]+-[0-9]+)\"")
    fail("the metainfo has no release with a version and a date")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("the metainfo's latest release is ${CMAKE_MATCH_1}, the program is ${VERSION}")
endif()

# The screenshot lies on the home page's site.
string(REGEX MATCH "^[a-z]+://[^/]+" site "${HOME_PAGE}")
element(image image)
string(FIND "${image}" "${site}/" at)
if(NOT at EQUAL 0)
    fail("the screenshot '${image}' is not on the home page's site ${site}")
endif()

# A software centre and the desktop's menu describe the program in the same words, in every
# language the metainfo has.
read_desktop_entry("${PREFIX}/share/applications/${launchable}" entry)
element(summary summary)
set(summaries "${xml}")
while(summaries MATCHES "<summary xml:lang=\"([^\"]+)\">([^<]*)</summary>(.*)$")
    set(locale "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    set(summaries "${CMAKE_MATCH_3}")
    if(NOT text STREQUAL "${entry_Comment.${locale}}")
        fail("the ${locale} summary '${text}' is not the desktop entry's Comment[${locale}] '${entry_Comment.${locale}}'")
    endif()
endwhile()
if(NOT summary STREQUAL "${entry_Comment}")
    fail("the summary '${summary}' is not the desktop entry's Comment '${entry_Comment}'")
endif()
