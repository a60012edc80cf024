# The Debian package of the install. `make deb` configures the build with the prefix /usr and
# runs `cpack -G DEB` in it, which writes ptpn98_VERSION_ARCH.deb into the build folder. The
# package installs under the configured prefix, so that the folders compiled into the game
# (its icon, its outside components) are the ones the package fills.
set(PTPN98_DEB_MAINTAINER "ptpn98 developers <ptpn98@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PTPN98_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the executables link (Qt 6 Widgets, whose libqt6gui6 also holds the xcb
# platform plugin, FreeType, libpng, xcb) and the fonts the screen draws with: 8x16rk and
# jiskan16 (xfonts-base), IPA Mincho for enlarged text, Unifont for what those lack.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libfreetype6, libpng16-16, libxcb1, xfonts-base, fonts-ipafont-mincho, fonts-unifont")

include(CPack)
