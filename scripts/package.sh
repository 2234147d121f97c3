#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the two Debian packages, astar-grid (the window) and astar-grid-cli
# (the runner):
#   scripts/package.sh [BUILD_DIR]     (default build-package/)
# and prints their paths, one a line, as the last lines. Installs what building
# them needs first. The programs are built with Debian's hardening flags
# (dpkg-buildflags, all of them), in Release, and stripped by CPack as Debian
# strips programs (scripts/strip-program.sh). The maintainer is taken
# from DEBFULLNAME and DEBEMAIL, as Debian's tools take it; without them the
# packages name a placeholder address. The metainfo names the addresses in
# ASTAR_HOMEPAGE_URL and ASTAR_SCREENSHOT_URL, and none where they are unset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
"$root/scripts/install-deps.sh" package

# Every hardening Debian knows, immediate binding included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DASTAR_GUI=ON -DASTAR_TESTS=OFF -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DASTAR_HOMEPAGE_URL="${ASTAR_HOMEPAGE_URL:-}" -DASTAR_SCREENSHOT_URL="${ASTAR_SCREENSHOT_URL:-}" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_STRIP="$root/scripts/strip-program.sh" >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
for package in "$build"/*.deb; do
  echo "package: built $(basename "$package")" >&2
done
ls "$build"/*.deb
