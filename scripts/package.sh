#!/usr/bin/env bash
# Builds the Debian package of both programs:
#   scripts/package.sh [BUILD_DIR]     (default build-package/)
# and prints the package's path on the last line. Installs what building it
# needs first. The programs are built with Debian's hardening flags
# (dpkg-buildflags), in Release, and stripped by CPack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
"$root/scripts/install-deps.sh" package

cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DASTAR_GUI=ON -DASTAR_TESTS=OFF -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/*.deb)
echo "package: built $(basename "$package")" >&2
echo "$package"
