# SPDX-License-Identifier: MIT
# The two Debian packages, built with `cpack -G DEB` (scripts/package.sh): the
# component `window` is astar-grid, the component `cli` astar-grid-cli, which
# a machine without a display installs alone (no Qt among its dependencies).
# The libraries the programs link are found by dpkg-shlibdeps; what the window
# loads at run time without linking it is named here: the X11 platform plugin,
# the font that stands in for "MS Sans Serif", and Qt's own translations.

# The maintainer comes from the environment, as Debian's own tools take it:
# DEBEMAIL as "Name <address>", or DEBFULLNAME and DEBEMAIL. Without them the
# packages name a placeholder, the one lintian complaint the package check
# lets pass.
set(ASTAR_MAINTAINER "the astar-grid developers <astar-grid@localhost>")
if("$ENV{DEBEMAIL}" MATCHES "^[^<>]+ <[^<>]+>$")
  set(ASTAR_MAINTAINER "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(ASTAR_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(ASTAR_MAINTAINER "the astar-grid developers <$ENV{DEBEMAIL}>")
  endif()
endif()

# The release date as a changelog writes it, "Tue, 22 Dec 2026 00:00:00 +0000".
function(astar_rfc2822_date iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-0?([0-9]+)-0?([0-9]+)$")
    message(FATAL_ERROR "ASTAR_RELEASE_DATE is not YYYY-MM-DD: ${iso}")
  endif()
  set(y ${CMAKE_MATCH_1})
  set(m ${CMAKE_MATCH_2})
  set(d ${CMAKE_MATCH_3})
  # Sakamoto's weekday rule: 0 is Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR i "${m} - 1")
  list(GET offsets ${i} t)
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR w "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${t} + ${d}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${w} day)
  list(GET months ${i} month)
  if(d LESS 10)
    set(d 0${d})
  endif()
  string(SUBSTRING "${iso}" 0 4 year)
  set(${out} "${day}, ${d} ${month} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
astar_rfc2822_date(${ASTAR_RELEASE_DATE} ASTAR_RELEASE_DATE_RFC2822)

# Each package's /usr/share/doc holds the copyright file (our licence and the
# notices of the libraries compiled into the runner) and the changelog; the
# README goes with the runner, which the window's package depends on. Debian
# wants them compressed at the highest level and without a time stamp (-n), so
# the packages are the same on every build.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
set(doc_outputs)
foreach(doc changelog README.md)
  set(source ${PROJECT_BINARY_DIR}/doc/${doc})
  if(doc STREQUAL README.md)
    set(source ${PROJECT_SOURCE_DIR}/README.md)
  endif()
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/doc/${doc}.gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${PROJECT_BINARY_DIR}/doc/${doc}.gz
    DEPENDS ${source}
    COMMENT "Compressing ${doc}")
  list(APPEND doc_outputs ${PROJECT_BINARY_DIR}/doc/${doc}.gz)
endforeach()
add_custom_target(package-docs ALL DEPENDS ${doc_outputs})

set(astar_packages cli)
if(ASTAR_GUI)
  list(APPEND astar_packages window)
endif()
foreach(component IN LISTS astar_packages)
  set(name astar-grid-cli)
  if(component STREQUAL window)
    set(name astar-grid)
  endif()
  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${name})
  install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${docdir} COMPONENT ${component})
  if(component STREQUAL cli)
    install(FILES ${PROJECT_BINARY_DIR}/doc/README.md.gz DESTINATION ${docdir}
            COMPONENT ${component})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME astar-grid)
set(CPACK_PACKAGE_VENDOR "the astar-grid developers")
set(CPACK_PACKAGE_CONTACT "${ASTAR_MAINTAINER}")
if(ASTAR_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ASTAR_HOMEPAGE_URL}")
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${astar_packages})
set(CPACK_DEBIAN_PACKAGE_SOURCE astar-grid)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME astar-grid-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "command-line runner of the astar-grid A* path search
astar-grid-cli runs the A* path search of astar-grid on its 56 x 56 map files
without a display: it prints the search's result, the searched map and each
step of the search, writes the window's picture of a map as PNG or an animated
GIF, generates maps, imports windows of benchmark grid maps and runs many
searches at once, printing a CSV or JSON row for each.
.
This package needs no Qt: a machine without a display installs it alone.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME astar-grid)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "A* path search on a 56 x 56 grid map
A desktop program for experimenting with A* path search on a 56 x 56 grid:
draw walls, weighted terrain and free cells with the mouse, place a start and a
finish, and watch the search open and expand cells and find the path. The path
length and the search time go into a statistics log that can be saved.
.
Map files show their picture in the file manager (drawn by astar-grid-cli) and
open in the window.")
# The thumbnailer runs the runner, and the README lives in its package.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "astar-grid-cli (= ${PROJECT_VERSION}), fonts-liberation2, qt6-qpa-plugins")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
