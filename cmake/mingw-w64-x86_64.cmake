# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::stop_token need), against the Qt for Windows that
# scripts/windows-qt.sh makes from Debian's Qt source.
#
# Programs link the toolchain's C++ runtime as DLLs, as the Qt DLLs do, so that one process
# holds one C++ runtime. TESSELMO_WINDOWS_RUNTIME_DIRS names the folders of those DLLs
# (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) for whoever runs or ships the
# programs.
#
# The Qt prefix comes from TESSELMO_WINDOWS_QT (a cache or environment variable); without
# it, the folder where scripts/windows-qt.sh keeps its build is used, built or not.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSELMO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSELMO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSELMO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSELMO_MINGW_TRIPLE}-windres)

if(TESSELMO_BUILDING_QT)
    # Qt's own build, which has no Qt to find.
    set(TESSELMO_WINDOWS_QT "")
elseif(NOT TESSELMO_WINDOWS_QT AND DEFINED ENV{TESSELMO_WINDOWS_QT})
    set(TESSELMO_WINDOWS_QT $ENV{TESSELMO_WINDOWS_QT})
endif()
if(NOT TESSELMO_WINDOWS_QT AND NOT TESSELMO_BUILDING_QT)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-qt.sh --prefix
        OUTPUT_VARIABLE TESSELMO_WINDOWS_QT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(TESSELMO_WINDOWS_QT "${TESSELMO_WINDOWS_QT}" CACHE PATH "Prefix of the Qt for Windows")
# try_compile projects read this file again; they need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSELMO_WINDOWS_QT TESSELMO_BUILDING_QT)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSELMO_MINGW_TRIPLE} ${TESSELMO_WINDOWS_QT})
list(APPEND CMAKE_PREFIX_PATH ${TESSELMO_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's moc, rcc and uic, of the same Qt version as the Qt for Windows.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(TESSELMO_WINDOWS_RUNTIME_DIRS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(IS_ABSOLUTE "${dll_path}")
        get_filename_component(dll_dir "${dll_path}" DIRECTORY)
        list(APPEND TESSELMO_WINDOWS_RUNTIME_DIRS ${dll_dir})
    endif()
endforeach()
list(REMOVE_DUPLICATES TESSELMO_WINDOWS_RUNTIME_DIRS)
