#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the program needs and that are not installed yet.
#   scripts/install-deps.sh run      what building and running the program needs
#   scripts/install-deps.sh package  that, plus what building its Debian package needs
#   scripts/install-deps.sh test     all that, plus what the tests and checks need
#   scripts/install-deps.sh bench    the tests' packages, plus hyperfine, Boost.Graph and npm for
#                                    the benchmarks
# Runs as root, or through sudo. Installs nothing twice.
set -euo pipefail

what=${1:-run}
# Liberation Sans stands in for the window's "MS Sans Serif"; Qt's catalogs
# translate its dialogs; rsvg-convert renders the icon's sizes; the runner parses its
# command line with CLI11 and writes JSON with nlohmann-json (both header-only); both
# programs link libpng, giflib and zlib as shared libraries (the -dev packages).
packages=(build-essential cmake ninja-build qt6-base-dev qt6-qpa-plugins libgl-dev libpng-dev
          libgif-dev zlib1g-dev fonts-dejavu-core fonts-liberation2 qt6-translations-l10n librsvg2-bin
          libcli11-dev nlohmann-json3-dev)
if [ "$what" = package ] || [ "$what" = test ] || [ "$what" = bench ]; then
  # dpkg-shlibdeps (dpkg-dev) and file find the libraries the programs link.
  packages+=(dpkg-dev file)
fi
if [ "$what" = test ] || [ "$what" = bench ]; then
  # The package check runs lintian and validates the desktop entry, the metainfo, the
  # MIME type (xmllint, update-mime-database, mimetype) and the manual pages; the completion
  # tests run the runner's bash completion and parse its zsh one.
  packages+=(lintian desktop-file-utils appstream man-db libxml2-utils shared-mime-info
             bash-completion libfile-mimeinfo-perl zsh)
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils libx11-dev
             clang clang-format libclang-rt-14-dev)
fi
if [ "$what" = bench ]; then
  # The benchmark's peers: Boost.Graph's astar_search, and node with npm, which
  # installs PathFinding.js into the build folder.
  packages+=(hyperfine libboost-graph-dev nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
