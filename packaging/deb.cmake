# The Debian package of the install. `make deb` configures the build with the prefix /usr and
# the programs in /usr/games (-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games) and runs
# `cpack -G DEB` in it, which writes ptpn98_VERSION-REVISION_ARCH.deb into the build folder.
# The package installs under the configured prefix, so that the folders compiled into the game
# (its icon, its outside components, relative to its own folder) are the ones the package fills.

# The Maintainer field (and the name in debian/changelog): the environment variable
# DEB_MAINTAINER when set (`make deb DEB_MAINTAINER="Name <address>"` sets it), else this cache
# value, whose default is a placeholder to be replaced by whoever publishes the package.
set(PTPN98_DEB_MAINTAINER "Unconfigured Maintainer <set-DEB_MAINTAINER@example.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
if(DEFINED ENV{DEB_MAINTAINER} AND NOT "$ENV{DEB_MAINTAINER}" STREQUAL "")
  set(PTPN98_DEB_MAINTAINER "$ENV{DEB_MAINTAINER}" CACHE STRING "The Maintainer field of the Debian package" FORCE)
endif()

# The package's version is the top entry of packaging/debian/changelog: this version with a
# Debian revision.
set(ptpn98_deb_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ptpn98_deb_changelog})
file(STRINGS ${ptpn98_deb_changelog} ptpn98_deb_top_entry LIMIT_COUNT 1)
set(ptpn98_deb_revision "")
set(ptpn98_deb_problem "")
if(ptpn98_deb_top_entry MATCHES "^ptpn98 \\(([^ ()]+)-([^ ()-]+)\\) ")
  set(ptpn98_deb_revision ${CMAKE_MATCH_2})
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    set(ptpn98_deb_problem "the top entry of packaging/debian/changelog is for ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
  endif()
else()
  set(ptpn98_deb_problem "packaging/debian/changelog does not start with 'ptpn98 (VERSION-REVISION) '")
endif()
if(ptpn98_deb_problem)
  message(WARNING "The Debian package cannot be made: ${ptpn98_deb_problem}")
  set(ptpn98_deb_revision 0)
endif()
# Debian asks for a game's programs in /usr/games.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR NOT CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(ptpn98_deb_layout_problem "the build installs into ${CMAKE_INSTALL_FULL_BINDIR}, not /usr/games: configure it with -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games (make deb does)")
  if(ptpn98_deb_problem)
    string(APPEND ptpn98_deb_problem "; ")
  endif()
  string(APPEND ptpn98_deb_problem ${ptpn98_deb_layout_problem})
endif()

# What the package has beyond the install: the copyright file and debian/changelog, compressed,
# in /usr/share/doc/ptpn98. They are put in by CPack's staging install alone, never by
# `make install`; the same script refuses to package a build with a problem told above.
configure_file(${ptpn98_deb_changelog} ${PROJECT_BINARY_DIR}/packaging/debian/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/deb_docs.cmake.in ${PROJECT_BINARY_DIR}/packaging/deb_docs.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/deb_docs.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ptpn98)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PTPN98_DEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze puzzle: turn the maze to steer a falling ball out")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A ball falls through a square maze under gravity; the player turns the\n"
    "whole maze a quarter turn at a time, within a time allowance per move,\n"
    "to steer it out through the exit. Ten mazes, 90 rounds, ten lives and\n"
    "one more per cleared round. The game runs in one X window on a small\n"
    "BASIC-style runtime; ptpn98-headless runs it without a display on a\n"
    "virtual clock, with scripted keys, an autoplayer and snapshots.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ptpn98_deb_revision})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PTPN98_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the installed executables and the message library link, with the versions
# their packages' shlibs files ask for (dpkg-shlibdeps); Qt's xcb platform plugin is in
# libqt6gui6. Then the fonts the screen draws with (platform/fonts/font.h): IPA Mincho for
# enlarged text and Unifont, which draws every Japanese character when xfonts-base is not
# installed. 8x16rk and jiskan16 come from xfonts-base, an X font package, which Debian lets a
# package recommend but not depend on; without them the runtime draws single bytes as boxes
# and pairs with Unifont.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-unifont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")

include(CPack)
