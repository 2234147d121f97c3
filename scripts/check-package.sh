#!/usr/bin/env bash
# The package check: builds the Debian package (scripts/package.sh), unpacks
# it into a fresh root folder, and checks it there as a user's machine would
# use it. The system's own /usr is never touched: the package is not
# installed, so its dependencies are checked against what is installed here.
#   scripts/check-package.sh [BUILD_DIR]     (default build-package/)
#   1. the control fields: every library the programs link comes from a
#      package in Depends, the fonts, the X11 platform plugin and Qt's
#      translations are named, and all of Depends is satisfied here; the
#      runner links no Qt;
#   2. the files: the same as `cmake --install` gives, icons of their sizes;
#   3. the programs from the unpacked root: astar-grid-cli --version, find and
#      render on a shipped map; astar-grid shows its window in Xvfb;
#   4. desktop-file-validate, appstreamcli validate (offline), and the manual
#      pages through man without a warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
"$root/scripts/install-deps.sh" test
package=$("$root/scripts/package.sh" "$build" | tail -n1)

work=$(mktemp -d "${TMPDIR:-/tmp}/astar-package.XXXXXX")
. "$root/scripts/xvfb.sh"
trap finish EXIT
fail() { echo "check-package: $*" >&2; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

echo "== control fields of $(basename "$package")"
[ "$(dpkg-deb -f "$package" Package)" = astar-grid ] || fail "the package is not named astar-grid"
version=$(dpkg-deb -f "$package" Version)
depends=$(dpkg-deb -f "$package" Depends)
names=" $(echo "$depends" | sed -e 's/([^)]*)//g' -e 's/[,|]/ /g') "
for p in fonts-liberation2 qt6-qpa-plugins qt6-translations-l10n libqt6widgets6; do
  [[ $names == *" $p "* ]] || fail "Depends lacks $p: $depends"
done
ok "Depends names the font, the platform plugin and the translations"
printf 'Source: astar-grid\n\nPackage: astar-grid\nArchitecture: any\n' >"$work/control"
dpkg-checkbuilddeps -d "$depends" "$work/control" || fail "Depends is not satisfied here: $depends"
ok "Depends is satisfied by the installed packages"

dpkg -x "$package" "$work/root"
owner() { # the package that holds a library, as ldd resolved it
  local lib=$1 alt
  alt=${lib#/usr}
  [ "$alt" = "$lib" ] && alt=/usr$lib
  { dpkg -S "$lib" 2>/dev/null || dpkg -S "$alt" 2>/dev/null; } | head -n1 | cut -d: -f1
}
for program in "$work"/root/usr/bin/*; do
  ! ldd "$program" | grep -q 'not found' || fail "$(basename "$program"): $(ldd "$program" | grep 'not found')"
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # ldd names the dynamic linker by its path alone, in the first column.
    path=$(ldd "$program" | awk -v so="$soname" '$1 == so { print $3 } $1 ~ ("/" so "$") { print $1 }')
    pkg=$(owner "$path")
    [ -n "$pkg" ] || fail "$(basename "$program") links $soname ($path), which no package holds"
    [[ $names == *" $pkg "* ]] || fail "$(basename "$program") links $soname from $pkg, not in Depends"
  done
done
ok "every linked library comes from a package in Depends"
! readelf -d "$work/root/usr/bin/astar-grid-cli" | grep -q 'NEEDED.*libQt' ||
  fail "astar-grid-cli links Qt: $(readelf -d "$work/root/usr/bin/astar-grid-cli" | grep 'NEEDED.*libQt')"
ok "astar-grid-cli links no Qt library"

echo "== files"
(cd "$work/root/usr" && find . -type f | sort) >"$work/package.files"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sort) >"$work/install.files"
diff -u "$work/install.files" "$work/package.files" || fail "the package and cmake --install differ"
ok "the package holds what cmake --install gives"
id=org.astar_grid.AstarGrid
share=$work/root/usr/share
for f in bin/astar-grid bin/astar-grid-cli share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/man/man1/astar-grid.1.gz share/man/man1/astar-grid-cli.1.gz; do
  [ -f "$work/root/usr/$f" ] || fail "missing /usr/$f"
done
for png in "$share"/icons/hicolor/*x*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size%x*} x ${size#*x}," ||
    fail "$png is not a $size PNG: $(file -b "$png")"
done
ok "programs, desktop entry, metainfo, icons and manual pages are in place"

echo "== programs from the unpacked root"
cli=$work/root/usr/bin/astar-grid-cli
[ "$("$cli" --version)" = "astar-grid-cli $version" ] || fail "--version says '$("$cli" --version)'"
ok "astar-grid-cli --version names $version"
map=$root/examples/worked-example.map
"$cli" find "$map" >"$work/find.out" || fail "find exited with $?"
head -n1 "$work/find.out" | grep -q '^Длина найденного пути: ' || fail "find printed: $(cat "$work/find.out")"
ok "find on a shipped map prints the log's lines"
"$cli" render "$map" "$work/map.png" --find || fail "render exited with $?"
file -b "$work/map.png" | grep -q 'PNG image data, 561 x 561,' || fail "render wrote $(file -b "$work/map.png")"
ok "render writes the 561 x 561 picture"

start_xvfb "$work"
mkdir -m 700 "$work/xdg" "$work/run"
(cd "$work/run" && XDG_RUNTIME_DIR=$work/xdg \
  QT_QPA_PLATFORM=xcb exec "$work/root/usr/bin/astar-grid") >"$work/gui.log" 2>&1 &
app_pid=$!
timeout 30 xdotool search --sync --onlyvisible \
  --name 'Поиск пути по алгоритму A\*' >/dev/null ||
  fail "astar-grid showed no window: $(cat "$work/gui.log")"
kill -0 "$app_pid" 2>/dev/null || fail "astar-grid ended: $(cat "$work/gui.log")"
ok "astar-grid shows its window through the X11 platform plugin"

echo "== desktop entry, metainfo, manual pages"
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
ok "desktop entry valid"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
ok "metainfo valid, and its desktop entry and icon found beside it"
for page in "$share"/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME' || fail "$(basename "$page") has no NAME"
done
ok "manual pages format without a warning"

echo "package check: all $checks checks passed"
