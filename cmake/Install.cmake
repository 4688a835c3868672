# The installed tree. The program finds its language files in the folder of its own
# executable, so the executable and the language files are installed together, in a
# private folder on Linux (lib/tesselmo) with a relative link to it in bin; the link is
# resolved by the system before the program asks for its own path, so the languages are
# found whichever of the two is started.

if(WIN32)
    set(TESSELMO_INSTALL_APPDIR bin)
else()
    set(TESSELMO_INSTALL_APPDIR lib/tesselmo)
endif()

install(TARGETS tesselmo RUNTIME DESTINATION ${TESSELMO_INSTALL_APPDIR})
install(FILES ${TESSELMO_LANGUAGE_FILES} DESTINATION ${TESSELMO_INSTALL_APPDIR})

if(WIN32)
    install(FILES LICENSE DESTINATION .)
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
