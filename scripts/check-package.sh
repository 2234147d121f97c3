#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package check: builds the two Debian packages (scripts/package.sh), runs
# lintian on them, unpacks both into one fresh root folder and checks them there
# as a user's machine would use them. Nothing is installed: the system's own
# /usr is never touched, so the dependencies are checked against what is
# installed here.
#   scripts/check-package.sh [BUILD_DIR]     (default build-package/)
#   1. lintian: no error, no warning and no information tag, but for the
#      placeholder maintainer address, which the packages name while DEBEMAIL
#      is not set;
#   2. the control fields: every library the programs link comes from a package
#      in Depends, and the image libraries are linked shared, by the runner's
#      picture program alone; the window names
#      the fonts, the X11 platform plugin and the runner and recommends Qt's
#      translations; the runner depends on no Qt; all of it is satisfied here;
#   3. the files: both packages together are what `cmake --install` gives, no
#      file in both, icons of their sizes, each package's copyright file with
#      the notices of what is compiled into its programs, and its changelog;
#   4. the programs from the unpacked root: astar-grid-cli --version, find and
#      render on a shipped map; the thumbnailer entry's command; astar-grid
#      started as the desktop entry starts it, showing its window in Xvfb;
#   5. desktop-file-validate, appstreamcli validate (offline), the MIME type
#      through update-mime-database and File::MimeInfo's lookup (by name and by
#      content), the thumbnailer entry, the completions' syntax and the manual
#      pages through man without a warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
"$root/scripts/install-deps.sh" test
mapfile -t packages < <("$root/scripts/package.sh" "$build" | grep '\.deb$')

work=$(mktemp -d "${TMPDIR:-/tmp}/astar-package.XXXXXX")
. "$root/scripts/xvfb.sh"
trap finish EXIT
fail() { echo "check-package: $*" >&2; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

window='' cli=''
for p in "${packages[@]}"; do
  case $(dpkg-deb -f "$p" Package) in
    astar-grid) window=$p ;;
    astar-grid-cli) cli=$p ;;
    *) fail "an unexpected package: $(basename "$p")" ;;
  esac
done
[ -n "$window" ] && [ -n "$cli" ] || fail "want the packages astar-grid and astar-grid-cli, got: ${packages[*]}"
version=$(dpkg-deb -f "$window" Version)
[ "$(dpkg-deb -f "$cli" Version)" = "$version" ] || fail "the two packages' versions differ"

echo "== lintian"
# The address cmake/Package.cmake names when DEBEMAIL is not set; lintian calls
# it bogus in the control file and in the changelog.
placeholder=astar-grid@localhost
lintian --fail-on none --display-info "${packages[@]}" >"$work/lintian.out" 2>"$work/lintian.err" ||
  fail "lintian failed: $(cat "$work/lintian.err")"
tags=$(grep -E '^[EWI]: ' "$work/lintian.out" || true)
maintainer=$(dpkg-deb -f "$window" Maintainer)
if [[ $maintainer == *"<$placeholder>" ]]; then
  tags=$(echo "$tags" | grep -Ev "^E: astar-grid(-cli)?: bogus-mail-host(-in-debian-changelog)? .*$placeholder" || true)
fi
[ -z "$tags" ] || fail "lintian: $tags"
ok "lintian: no error, warning or information tag (maintainer: $maintainer)"

echo "== control fields"
names_of() { echo " $(dpkg-deb -f "$1" "$2" | sed -e 's/([^)]*)//g' -e 's/[,|]/ /g') "; }
window_depends=$(names_of "$window" Depends)
cli_depends=$(names_of "$cli" Depends)
for p in fonts-liberation2 qt6-qpa-plugins libqt6widgets6 astar-grid-cli; do
  [[ $window_depends == *" $p "* ]] || fail "astar-grid's Depends lacks $p: $window_depends"
done
[[ $(dpkg-deb -f "$window" Depends) == *"astar-grid-cli (= $version)"* ]] ||
  fail "astar-grid does not depend on astar-grid-cli $version: $(dpkg-deb -f "$window" Depends)"
[[ $(names_of "$window" Recommends) == *" qt6-translations-l10n "* ]] ||
  fail "astar-grid does not recommend qt6-translations-l10n"
[[ $window_depends != *" qt6-translations-l10n "* ]] || fail "astar-grid depends on the translations"
ok "astar-grid depends on the font, the platform plugin and the runner, and recommends the translations"
! [[ $cli_depends =~ [[:space:]](lib)?qt ]] || fail "astar-grid-cli depends on Qt: $cli_depends"
ok "astar-grid-cli depends on no Qt package"
for p in "$window" "$cli"; do
  # The sibling package is checked above; it is unpacked beside, not installed.
  depends=$(dpkg-deb -f "$p" Depends | sed -e 's/astar-grid-cli ([^)]*),\? *//')
  printf 'Source: astar-grid\n\nPackage: x\nArchitecture: any\n' >"$work/control"
  dpkg-checkbuilddeps -d "$depends" "$work/control" || fail "Depends is not satisfied here: $depends"
done
ok "both packages' Depends are satisfied by the installed packages"

dpkg -x "$window" "$work/root"
dpkg -x "$cli" "$work/root"
owner() { # the package that holds a library, as ldd resolved it
  local lib=$1 alt
  alt=${lib#/usr}
  [ "$alt" = "$lib" ] && alt=/usr$lib
  { dpkg -S "$lib" 2>/dev/null || dpkg -S "$alt" 2>/dev/null; } | head -n1 | cut -d: -f1
}
picture=libexec/astar-grid-cli/astar-grid-render
commands=libexec/astar-grid-cli/astar-grid-commands
for pair in "bin/astar-grid:$window_depends" "bin/astar-grid-cli:$cli_depends" \
  "$commands:$cli_depends" "$picture:$cli_depends"; do
  program=$work/root/usr/${pair%%:*}
  names=${pair#*:}
  ! ldd "$program" | grep -q 'not found' || fail "$(basename "$program"): $(ldd "$program" | grep 'not found')"
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # ldd names the dynamic linker by its path alone, in the first column.
    path=$(ldd "$program" | awk -v so="$soname" '$1 == so { print $3 } $1 ~ ("/" so "$") { print $1 }')
    pkg=$(owner "$path")
    [ -n "$pkg" ] || fail "$(basename "$program") links $soname ($path), which no package holds"
    [[ $names == *" $pkg "* ]] || fail "$(basename "$program") links $soname from $pkg, not in its Depends"
  done
done
ok "every linked library comes from a package in its program's Depends"
needed_of() { readelf -d "$work/root/usr/$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
needed="$(needed_of bin/astar-grid-cli)"$'\n'"$(needed_of "$commands")"
picture_needed=$(needed_of "$picture")
for lib in libpng16.so.16 libgif.so.7; do
  grep -qx "$lib" <<<"$picture_needed" || fail "$picture does not link $lib as a shared library: $picture_needed"
done
! grep -Eq '^lib(png|gif|z)[.0-9]*\.so' <<<"$needed" || fail "astar-grid-cli or its commands program links a picture library: $needed"
! grep -q '^libQt' <<<"$needed$picture_needed" || fail "astar-grid-cli or its picture program links Qt"
! grep -q '^libm\.so' <<<"$needed" || fail "astar-grid-cli or its commands program links libm, which its every start then loads: $needed"
ok "the picture program links libpng and giflib shared, the runner and its commands program neither, nor libm, and none links Qt"

echo "== files"
(cd "$work/root/usr" && find . -type f | sort) >"$work/package.files"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sort) >"$work/install.files"
diff -u "$work/install.files" "$work/package.files" || fail "the packages and cmake --install differ"
both=$(sort <(dpkg-deb -c "$window" | awk '$1 !~ /^d/ { print $6 }') \
            <(dpkg-deb -c "$cli" | awk '$1 !~ /^d/ { print $6 }') | uniq -d)
[ -z "$both" ] || fail "files in both packages: $both"
ok "the two packages together hold what cmake --install gives, no file twice"
id=org.astar_grid.AstarGrid
share=$work/root/usr/share
for f in bin/astar-grid bin/astar-grid-cli $commands $picture share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/metainfo/${id}Cli.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/mime/packages/$id.xml share/thumbnailers/$id.thumbnailer \
         share/bash-completion/completions/astar-grid-cli share/zsh/vendor-completions/_astar-grid-cli \
         share/man/man1/astar-grid.1.gz share/man/man1/astar-grid-cli.1.gz \
         share/doc/astar-grid-cli/README.md.gz; do
  [ -f "$work/root/usr/$f" ] || fail "missing /usr/$f"
done
for png in "$share"/icons/hicolor/*x*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size%x*} x ${size#*x}," ||
    fail "$png is not a $size PNG: $(file -b "$png")"
done
ok "programs, desktop entry, metainfo, file type, thumbnailer, completions, icons and manual pages are in place"
for name in astar-grid astar-grid-cli; do
  doc=$share/doc/$name
  head -n1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$name's copyright file is not in the machine-readable format"
  grep -q '^Copyright: .* the astar-grid developers$' "$doc/copyright" || fail "$name's copyright names no astar-grid developers"
  grep -q '^License: Expat$' "$doc/copyright" || fail "$name's copyright has no MIT (Expat) licence"
  gzip -t "$doc/changelog.gz" && zcat "$doc/changelog.gz" | head -n1 | grep -q "^astar-grid ($version) " ||
    fail "$name's changelog.gz does not start with version $version"
done
copyright=$share/doc/astar-grid-cli/copyright
for notice in 'Files: CLI/\*' 'Files: nlohmann/\*'; do
  grep -q "^$notice" "$copyright" || fail "the copyright file lacks '$notice'"
done
# The C++ runtime linked in statically brings its own notice.
if ! grep -qx 'libstdc++.so.6' <<<"$needed"; then
  grep -q '^Files: libstdc++.a' "$copyright" || fail "astar-grid-cli carries the C++ runtime, but the copyright file does not say so"
fi
# Without libm.so the runtime's two rounding functions come from libm's archive.
if ! grep -q '^libm\.so' <<<"$needed"; then
  grep -q '^Files: libm.a' "$copyright" || fail "astar-grid-cli carries libm's rounding functions, but the copyright file does not say so"
fi
ok "copyright files name our licence and every library compiled in; changelogs of $version"

echo "== programs from the unpacked root"
bin=$work/root/usr/bin
"$bin/astar-grid-cli" --version >"$work/version.out" || fail "--version exited with $?"
[ "$(head -n1 "$work/version.out")" = "astar-grid-cli $version" ] || fail "--version says '$(cat "$work/version.out")'"
grep -q 'MIT License' "$work/version.out" || fail "--version names no licence: $(cat "$work/version.out")"
ok "astar-grid-cli --version names $version and the MIT licence"
map=$root/examples/worked-example.map
"$bin/astar-grid-cli" find "$map" >"$work/find.out" || fail "find exited with $?"
head -n1 "$work/find.out" | grep -q '^Длина найденного пути: ' || fail "find printed: $(cat "$work/find.out")"
ok "find on a shipped map prints the log's lines"
"$bin/astar-grid-cli" render "$map" "$work/map.png" --find || fail "render exited with $?"
file -b "$work/map.png" | grep -q 'PNG image data, 561 x 561,' || fail "render wrote $(file -b "$work/map.png")"
ok "render writes the 561 x 561 picture"

thumbnailer=$share/thumbnailers/$id.thumbnailer
[ "$(grep -v '^#' "$thumbnailer" | head -n1)" = '[Thumbnailer Entry]' ] || fail "$thumbnailer has no [Thumbnailer Entry]"
key() { sed -n "s/^$1=//p" "$2"; }
[ -x "$bin/$(key TryExec "$thumbnailer")" ] || fail "the thumbnailer's TryExec is no program of the packages"
exec_line=$(key Exec "$thumbnailer")
for code in %i %o %s; do [[ $exec_line == *"$code"* ]] || fail "the thumbnailer's Exec lacks $code"; done
# The map file at two sizes, and the benchmark map (64 x 48) at two pixels a cell.
for thumb in "$map 128 128x128" "$map 256 256x256" "$root/examples/courtyard.map 128 128x96"; do
  read -r input size want <<<"$thumb"
  # The file manager's substitution: the input file, the output file, the size.
  read -ra command <<<"$exec_line"
  for i in "${!command[@]}"; do
    case ${command[i]} in
      %i) command[i]=$input ;;
      %o) command[i]=$work/thumb.png ;;
      %s) command[i]=$size ;;
    esac
  done
  rm -f "$work/thumb.png"
  PATH=$bin:$PATH "${command[@]}" || fail "the thumbnailer's command failed: ${command[*]}"
  file -b "$work/thumb.png" | grep -q "PNG image data, ${want%x*} x ${want#*x}," ||
    fail "the thumbnailer on $(basename "$input") at $size wrote $(file -b "$work/thumb.png")"
done
ok "the thumbnailer entry's command writes a map's picture at 128 and 256 pixels, and a benchmark map's"

desktop=$share/applications/$id.desktop
desktop_exec=$(key Exec "$desktop")
[[ $desktop_exec == *' %f' ]] || fail "the desktop entry's Exec takes no file: $desktop_exec"
start_xvfb "$work"
mkdir -m 700 "$work/xdg" "$work/run"
read -ra command <<<"${desktop_exec% %f}"
(cd "$work/run" && XDG_RUNTIME_DIR=$work/xdg QT_QPA_PLATFORM=xcb \
  exec "$bin/${command[0]}" "${command[@]:1}" "$map") >"$work/gui.log" 2>&1 &
app_pid=$!
timeout 30 xdotool search --sync --onlyvisible \
  --name 'Поиск пути по алгоритму A\*' >/dev/null ||
  fail "astar-grid showed no window: $(cat "$work/gui.log")"
kill -0 "$app_pid" 2>/dev/null || fail "astar-grid ended: $(cat "$work/gui.log")"
ok "astar-grid, started as the desktop entry starts it on a map, shows its window through the X11 platform plugin"

echo "== desktop entry, metainfo, file type, thumbnailer, completions, manual pages"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
mime=application/x-astar-grid-map
[[ ";$(key MimeType "$desktop")" == *";$mime;"* ]] || fail "the desktop entry's MimeType lacks $mime"
[[ ";$(key MimeType "$thumbnailer")" == *";$mime;"* ]] || fail "the thumbnailer's MimeType lacks $mime"
ok "desktop entry valid; it and the thumbnailer name $mime"
for metainfo in "$share/metainfo/$id.metainfo.xml" "$share/metainfo/${id}Cli.metainfo.xml"; do
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $(basename "$metainfo")"
  ! grep -q 'example\|localhost' "$metainfo" || fail "$(basename "$metainfo") names a placeholder address"
done
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
grep -q "<mediatype>$mime</mediatype>" "$share/metainfo/$id.metainfo.xml" || fail "the metainfo names no $mime"
# Each package's metainfo names the program it holds.
for pair in "$window:$id:astar-grid" "$cli:${id}Cli:astar-grid-cli"; do
  IFS=: read -r deb component program <<<"$pair"
  grep -q "/usr/share/metainfo/$component.metainfo.xml$" <<<"$(dpkg-deb -c "$deb")" ||
    fail "$(basename "$deb") lacks the metainfo of $component"
  grep -q "<binary>$program</binary>" "$share/metainfo/$component.metainfo.xml" ||
    fail "$component's metainfo does not provide $program"
done
ok "both metainfo files valid, without a placeholder address, each in its program's package; the desktop entry and icon found beside the window's"

xmllint --noout "$share/mime/packages/$id.xml" || fail "the MIME file is no well-formed XML"
mkdir -p "$work/mime-root/mime/packages" "$work/no-home"
cp "$share/mime/packages/$id.xml" "$work/mime-root/mime/packages/"
update-mime-database "$work/mime-root/mime" 2>"$work/mime.err" >/dev/null || fail "update-mime-database: $(cat "$work/mime.err")"
! grep -v "XDG_DATA\|search path\|applications may not\|find it until\|directories currently\|^- \|^$" "$work/mime.err" ||
  fail "update-mime-database warned: $(cat "$work/mime.err")"
head -c 6272 "$map" >"$work/no-name"
head -c 6272 /dev/zero >"$work/zeros.bin"
lookup() { XDG_DATA_HOME=$work/no-home XDG_DATA_DIRS=$work/mime-root mimetype -b "$@"; }
[ "$(lookup "$map")" = "$mime" ] || fail "a map file is $(lookup "$map") by its name"
[ "$(lookup --magic-only "$work/no-name")" = "$mime" ] || fail "a map file is $(lookup --magic-only "$work/no-name") by its content"
[ "$(lookup --magic-only "$work/zeros.bin")" != "$mime" ] || fail "a file of zero bytes passes for a map"
ok "the MIME type is known from a map's name and from its content"

bash -n "$share/bash-completion/completions/astar-grid-cli" || fail "the bash completion does not parse"
if command -v zsh >/dev/null; then
  zsh -n "$share/zsh/vendor-completions/_astar-grid-cli" || fail "the zsh completion does not parse"
fi
ok "completions parse"

for page in "$share"/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME' || fail "$(basename "$page") has no NAME"
done
ok "manual pages format without a warning"

echo "package check: all $checks checks passed"
