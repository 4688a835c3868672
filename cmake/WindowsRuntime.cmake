# Install-time half of a Windows installation: puts beside the program every DLL that it and
# its Qt plugins import, directly or through another DLL, as their import tables name them,
# so that the installed folder runs with nothing else installed. Windows matches DLL names
# without regard to case, so the search does too. A DLL found neither in the given folders
# nor among those Windows provides (the toolchain has an import library for each of them)
# stops the install.
# Set by Install.cmake: TESSELMO_RUNTIME_EXE, TESSELMO_RUNTIME_MODULES, TESSELMO_RUNTIME_DIRS
# (searched in that order), TESSELMO_RUNTIME_SYSTEM_LIBS (the toolchain's import libraries),
# TESSELMO_OBJDUMP, TESSELMO_STRIP.

set(available)
foreach(dir IN LISTS TESSELMO_RUNTIME_DIRS)
    file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.[dD][lL][lL]")
    foreach(dll IN LISTS dlls)
        cmake_path(GET dll FILENAME name)
        string(TOLOWER "${name}" name)
        if(NOT DEFINED "available_${name}")
            set("available_${name}" "${dll}")
        endif()
    endforeach()
endforeach()

set(pending "${TESSELMO_RUNTIME_EXE}" ${TESSELMO_RUNTIME_MODULES})
set(seen)
set(found)
set(missing)
while(pending)
    list(POP_FRONT pending binary)
    execute_process(COMMAND "${TESSELMO_OBJDUMP}" -p "${binary}" RESULT_VARIABLE rc OUTPUT_VARIABLE dump ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cannot read the imports of ${binary}:\n${err}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" import "${import}")
        string(STRIP "${import}" import)
        string(TOLOWER "${import}" name)
        # API sets are names that Windows maps to its own DLLs; no file carries them.
        list(FIND seen "${name}" at)
        if(NOT at EQUAL -1 OR name MATCHES "^(api|ext)-ms-")
            continue()
        endif()
        list(APPEND seen "${name}")
        if(DEFINED "available_${name}")
            list(APPEND found "${available_${name}}")
            list(APPEND pending "${available_${name}}")
        else()
            string(REGEX REPLACE "\\.dll$" "" base "${name}")
            if(NOT EXISTS "${TESSELMO_RUNTIME_SYSTEM_LIBS}/lib${base}.a")
                list(APPEND missing "${import}")
            endif()
        endif()
    endforeach()
endwhile()

if(missing)
    message(FATAL_ERROR "DLLs the program needs, found nowhere: ${missing}\n(searched ${TESSELMO_RUNTIME_DIRS})")
endif()
file(INSTALL ${found} DESTINATION "${CMAKE_INSTALL_PREFIX}")

# A stripped install (a package) strips these DLLs and the plugins as it strips the program.
if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.[dD][lL][lL]")
    foreach(dll IN LISTS dlls)
        execute_process(COMMAND "${TESSELMO_STRIP}" --strip-unneeded "${dll}" RESULT_VARIABLE rc ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "cannot strip ${dll}:\n${err}")
        endif()
    endforeach()
endif()
