# The Debian package, built with `cpack -G DEB` (scripts/package.sh). The
# libraries the programs link are found by dpkg-shlibdeps; what they load at
# run time without linking it is named here: the X11 platform plugin, the font
# that stands in for "MS Sans Serif", and Qt's own translations.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME astar-grid)
set(CPACK_PACKAGE_VENDOR "astar-grid")
set(CPACK_PACKAGE_CONTACT "astar-grid developers <astar-grid@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A* path search on a 56 x 56 grid map")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop program for experimenting with A* path search on a 56 x 56 grid:
draw walls, weighted terrain and free cells with the mouse, place a start and a
finish, and watch the search open and expand cells and find the path. The path
length and the search time go into a statistics log that can be saved.
.
astar-grid-cli runs the same search on the same map files from the command
line and writes the window's picture of a map as PNG.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
