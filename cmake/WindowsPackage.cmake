# What a Windows user downloads, made from the installed folder by CPack:
#   cmake --workflow --preset windows     (or cpack --preset windows after its build)
# tesselmo-<version>-win64.zip holds that one folder; tesselmo-<version>-win64-setup.exe
# installs it into Program Files with a Start menu entry, an entry among the installed
# programs and an uninstaller. Both land in package/ of the build tree.

set(CPACK_GENERATOR ZIP NSIS)
# The values below reach the NSIS script as they are written here, quotes, "$" and "\" included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Tesselmo)
# As the licence names the maker: the installed programs list shows it as the publisher.
set(CPACK_PACKAGE_VENDOR "The Tesselmo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "create many numbered folders at once")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TESSELMO_HOME_PAGE}")
set(CPACK_PACKAGE_FILE_NAME tesselmo-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tesselmo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tesselmo)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# The zip unpacks into one folder named after the file.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# A 64-bit installer for a 64-bit program: it installs into the 64-bit Program Files and
# runs where the program runs, without a 32-bit subsystem. setup.exe carries a version block
# of its own, as Explorer's properties and the system's prompts show it, and its own
# branding line instead of the builder's.
set(tesselmo_copyright "Copyright (c) The Tesselmo developers")
set(CPACK_NSIS_DEFINES [[
Target amd64-unicode
!include "FileFunc.nsh"
VIProductVersion @PROJECT_VERSION@
VIFileVersion @PROJECT_VERSION@
VIAddVersionKey /LANG=1033 "ProductName" "Tesselmo"
VIAddVersionKey /LANG=1033 "ProductVersion" "@PROJECT_VERSION@"
VIAddVersionKey /LANG=1033 "FileDescription" "Tesselmo Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "@PROJECT_VERSION@"
VIAddVersionKey /LANG=1033 "CompanyName" "@CPACK_PACKAGE_VENDOR@"
VIAddVersionKey /LANG=1033 "LegalCopyright" "@tesselmo_copyright@"
BrandingText "Tesselmo @PROJECT_VERSION@"]])
string(CONFIGURE "${CPACK_NSIS_DEFINES}" CPACK_NSIS_DEFINES @ONLY)
# Sharp on high-DPI screens. Its own line at the foot of every page (BrandingText above,
# as CPack's own setting asks for a trimming that makensis has only on Windows).
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Tesselmo)
set(CPACK_NSIS_PACKAGE_NAME Tesselmo)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/tesselmo.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/tesselmo.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME tesselmo.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "${TESSELMO_HOME_PAGE}")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES tesselmo Tesselmo)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN tesselmo.exe)
# What the installed programs list reads: the size the installed folder takes, in KiB, and
# that there is nothing to modify or repair, as numbers (CPack writes those two as strings).
set(tesselmo_uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "@tesselmo_uninstall_key@" "EstimatedSize" "$0"
  WriteRegDWORD SHCTX "@tesselmo_uninstall_key@" "NoModify" 1
  WriteRegDWORD SHCTX "@tesselmo_uninstall_key@" "NoRepair" 1]])
string(CONFIGURE "${CPACK_NSIS_EXTRA_INSTALL_COMMANDS}" CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
# The installer keeps the Start menu folder under Software\<vendor>\<key>; the uninstaller
# removes that key, and here, after it, the vendor's key it leaves empty.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "DeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'")

# The installer's file name says what it is; CPack reads this file once per generator.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackWindowsOptions.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
]] @ONLY)

include(CPack)
