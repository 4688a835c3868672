# The installed tree. The program finds its language files in the folder of its own
# executable, so the executable and the language files are installed together, in a
# private folder on Linux (lib/tesselmo) with a relative link to it in bin; the link is
# resolved by the system before the program asks for its own path, so the languages are
# found whichever of the two is started.

if(WIN32)
    # One folder that runs from wherever it lies: the program, its DLLs, plugins and languages.
    set(TESSELMO_INSTALL_APPDIR .)
else()
    set(TESSELMO_INSTALL_APPDIR lib/tesselmo)
endif()

install(TARGETS tesselmo RUNTIME DESTINATION ${TESSELMO_INSTALL_APPDIR})
install(FILES ${TESSELMO_LANGUAGE_FILES} DESTINATION ${TESSELMO_INSTALL_APPDIR})

if(WIN32)
    install(FILES LICENSE DESTINATION .)
    # The platform plugin and the style that Qt loads at start, each in its folder beside the program.
    set(plugins)
    foreach(plugin Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin)
        get_target_property(file ${plugin} LOCATION)
        cmake_path(GET file PARENT_PATH type)
        cmake_path(GET type FILENAME type)
        install(FILES ${file} DESTINATION ${type})
        list(APPEND plugins ${file})
    endforeach()
    get_target_property(qt_core Qt6::Core LOCATION)
    cmake_path(GET qt_core PARENT_PATH qt_bin)
    find_program(TESSELMO_OBJDUMP NAMES ${CMAKE_OBJDUMP} ${TESSELMO_MINGW_TRIPLE}-objdump objdump REQUIRED)
    find_library(TESSELMO_KERNEL32 kernel32 REQUIRED)
    cmake_path(GET TESSELMO_KERNEL32 PARENT_PATH import_libs)
    install(CODE "
        set(TESSELMO_RUNTIME_EXE [[$<TARGET_FILE:tesselmo>]])
        set(TESSELMO_RUNTIME_MODULES [[${plugins}]])
        set(TESSELMO_RUNTIME_DIRS [[${qt_bin};${TESSELMO_WINDOWS_RUNTIME_DIRS}]])
        set(TESSELMO_RUNTIME_SYSTEM_LIBS [[${import_libs}]])
        set(TESSELMO_OBJDUMP [[${TESSELMO_OBJDUMP}]])
        set(TESSELMO_STRIP [[${CMAKE_STRIP}]])
        include([[${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake]])
    ")
else()
    install(CODE [[
        set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tesselmo")
        message(STATUS "Installing: ${link} -> ../lib/tesselmo/tesselmo")
        file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
        file(REMOVE "${link}")
        file(CREATE_LINK ../lib/tesselmo/tesselmo "${link}" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
    ]])
    install(FILES ${TESSELMO_DESKTOP_FILE} DESTINATION share/applications)
    install(FILES ${TESSELMO_METAINFO_FILE} DESTINATION share/metainfo)
    # The icon theme gets every size the artwork is drawn at, and the drawing itself.
    file(GLOB icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/tesselmo-*.png)
    foreach(icon IN LISTS icons)
        string(REGEX MATCH "tesselmo-([0-9]+)\\.png$" matched "${icon}")
        set(size ${CMAKE_MATCH_1})
        install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TESSELMO_APP_ID}.png)
    endforeach()
    install(FILES resources/icons/tesselmo.svg DESTINATION share/icons/hicolor/scalable/apps
            RENAME ${TESSELMO_APP_ID}.svg)
    install(FILES ${TESSELMO_MANPAGE} DESTINATION share/man/man1)
    include(cmake/Documents.cmake)
endif()
