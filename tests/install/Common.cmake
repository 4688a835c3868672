# Shared by the checks of an installed tree: cmake -DPREFIX=... -P <check>.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

function(require_file path)
    if(NOT EXISTS "${path}")
        fail("not installed: ${path}")
    endif()
endfunction()

# The build installed into prefix, which is emptied first.
function(install_fresh_tree build_dir prefix)
    file(REMOVE_RECURSE "${prefix}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${build_dir}" --prefix "${prefix}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        fail("install failed (${rc}):\n${out}")
    endif()
endfunction()

function(require_program var name)
    find_program(${var} ${name})
    if(NOT ${var})
        fail("${name} is not installed (scripts/setup.sh installs what the tests need)")
    endif()
endfunction()

# The keys of the [Desktop Entry] group of a desktop file, each as the variable
# <prefix>_<key>, a localised key with a dot for its brackets (Name, Name.de, ...), and the
# list of keys as they are written (Name, Name[de], ...) as <prefix>_KEYS.
function(read_desktop_entry path prefix)
    file(STRINGS "${path}" lines ENCODING UTF-8)
    set(keys)
    set(inEntry FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^\\[(.*)\\]$")
            set(inEntry FALSE)
            if(CMAKE_MATCH_1 STREQUAL "Desktop Entry")
                set(inEntry TRUE)
            endif()
        elseif(inEntry AND line MATCHES "^([A-Za-z0-9-]+)(\\[([^]]+)\\])?=(.*)$")
            set(name "${CMAKE_MATCH_1}")
            set(value "${CMAKE_MATCH_4}")
            if(CMAKE_MATCH_2)
                list(APPEND keys "${name}[${CMAKE_MATCH_3}]")
                set(name "${name}.${CMAKE_MATCH_3}")
            else()
                list(APPEND keys "${name}")
            endif()
            set(${prefix}_${name} "${value}" PARENT_SCOPE)
        endif()
    endforeach()
    set(${prefix}_KEYS "${keys}" PARENT_SCOPE)
endfunction()
