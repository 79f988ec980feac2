# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules, desktop integration and the Debian package (cpack -G DEB).
#
# Installed tree:
#   bin/teampicker                    the program; reads its two files from the folder it starts in
#   bin/veldor-team-picker            the launcher the menu entry runs: sets up the user's folder, starts the program there
#   share/veldor-team-picker/         the shipped default league and readme.txt, copied by the launcher
#   share/applications, share/metainfo, share/icons/hicolor   desktop integration
#   share/mime/packages/              the league file type (*.lea), for file managers
#   share/man/man1/                   a manual page for each program, gzipped
#   share/doc/veldor-team-picker/     copyright (GPL-3.0-or-later) and changelog.Debian.gz
#
# Linux desktops only: on Windows scripts/windows.sh makes the program folder, the zip and the
# installer (or windeployqt, building on Windows: docs/install.md).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()
include(GNUInstallDirs)

set(TEAMPICKER_APP_ID org.example.VeldorTeamPicker)
set(TEAMPICKER_DATADIR ${CMAKE_INSTALL_DATADIR}/veldor-team-picker)

install(TARGETS teampicker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${PROJECT_SOURCE_DIR}/data/belgium first division.lea" ${PROJECT_SOURCE_DIR}/data/readme.txt
        DESTINATION ${TEAMPICKER_DATADIR})

# The launcher finds the program and the shipped files relative to itself, so
# the tree works wherever it is unpacked (DESTDIR, dpkg -x, another prefix).
get_target_property(LAUNCHER_PROGRAM teampicker OUTPUT_NAME)
file(RELATIVE_PATH LAUNCHER_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/veldor-team-picker)
configure_file(${PROJECT_SOURCE_DIR}/resources/veldor-team-picker.in ${PROJECT_BINARY_DIR}/veldor-team-picker @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${PROJECT_BINARY_DIR}/veldor-team-picker DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${TEAMPICKER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${TEAMPICKER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${TEAMPICKER_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${TEAMPICKER_APP_ID}.xml)

# Stripped as Debian strips: the symbols, and the compiler's notes Debian
# calls unneeded sections.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                    --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/teampicker\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endif()

# The manual pages, with the version from project(), compressed as Debian wants
# them: at the highest level, without name or time stamp.
set(man_pages)
foreach(page teampicker veldor-team-picker)
    configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.1.gz
                       COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/man/${page}.1
                       DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1 VERBATIM)
    list(APPEND man_pages ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian package. dpkg-shlibdeps (dpkg-dev) computes the libraries; the xcb
# platform plugin is loaded at run time, so no library link names it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldor-team-picker)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Veldor Team Picker developers")
set(CPACK_PACKAGE_CONTACT "Veldor Team Picker maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.org/veldor-team-picker)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shares out the clubs of a league among players at random")
set(CPACK_PACKAGE_DESCRIPTION
    "Friends who play a football-management game together each manage one club.\n"
    "Before a new game this program shares the clubs out at random, so that no\n"
    "club goes to two players. It loads a league (a plain text file of club\n"
    "names), lets you choose the clubs that may be drawn and the number of\n"
    "players (one to sixteen), and has an editor for league files.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Not "games": Debian keeps that section for games, installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# hicolor-icon-theme holds the icon theme's index.theme, without which a
# desktop finds no icon in share/icons/hicolor; Qt's own translations are
# welcome but not needed, and so is Qt's Wayland platform, which Qt takes by
# itself on a Wayland desktop (without it, the program runs under XWayland),
# as Debian's own Qt programs recommend it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
# Debian wants the copyright and the changelog in the package's doc folder,
# the changelog compressed at the highest level, without name or time stamp.
set(TEAMPICKER_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
                   COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog.Debian
                   DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${TEAMPICKER_DOCDIR})

include(CPack)
