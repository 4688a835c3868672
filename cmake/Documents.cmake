# The documents a Linux installation carries in share/doc/tesselmo besides the licence: the
# copyright file in the machine-readable form Debian tools read, made from LICENSE so the
# licence text is kept in one place, and the changelog, compressed.

set(TESSELMO_MAINTAINER "Tesselmo Maintainers <packages@tesselmo.example.org>")

# The release date, YYYY-MM-DD, as a changelog writes it: "Mon, 08 Jul 2013 00:00:00 +0000".
function(tesselmo_rfc2822_date iso out)
    if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "release date '${iso}' is not of the form YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    # Sakamoto's rule for the day of the week (0 is Sunday).
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekdayName)
    list(GET months ${index} monthName)
    set(${out} "${weekdayName}, ${CMAKE_MATCH_3} ${monthName} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

set(TESSELMO_DOC_DIR ${PROJECT_BINARY_DIR}/generated/doc)

tesselmo_rfc2822_date(${TESSELMO_RELEASE_DATE} TESSELMO_RELEASE_DATE_RFC2822)
configure_file(resources/changelog.in ${TESSELMO_DOC_DIR}/changelog @ONLY)

# LICENSE: a title, the copyright line, then the licence text, which the copyright file
# gives indented, with " ." for its empty lines. The notice there carries the year of the
# release, which LICENSE leaves out.
file(STRINGS LICENSE licence)
set(holder "")
set(text "")
set(inText FALSE)
foreach(line IN LISTS licence)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
        set(holder "${CMAKE_MATCH_1}")
        set(inText TRUE)
    elseif(inText)
        if(line STREQUAL "")
            string(APPEND text " .\n")
        else()
            string(APPEND text " ${line}\n")
        endif()
    endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" text "${text}")
string(SUBSTRING "${TESSELMO_RELEASE_DATE}" 0 4 year)
if(holder STREQUAL "" OR text STREQUAL "")
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) ...' followed by the licence text")
endif()
file(CONFIGURE OUTPUT ${TESSELMO_DOC_DIR}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tesselmo
Upstream-Contact: @TESSELMO_MAINTAINER@
Source: @TESSELMO_HOME_PAGE@

Files: *
Copyright: @year@ @holder@
License: Expat
@text@" @ONLY)

find_program(TESSELMO_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${TESSELMO_DOC_DIR}/changelog.gz
    COMMAND ${TESSELMO_GZIP} -9nkf ${TESSELMO_DOC_DIR}/changelog
    DEPENDS ${TESSELMO_DOC_DIR}/changelog VERBATIM)
add_custom_target(tesselmo_docs ALL DEPENDS ${TESSELMO_DOC_DIR}/changelog.gz)

install(FILES LICENSE ${TESSELMO_DOC_DIR}/copyright ${TESSELMO_DOC_DIR}/changelog.gz DESTINATION share/doc/tesselmo)
