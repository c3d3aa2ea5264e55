#!/bin/sh
# Builds the Debian packages with scripts/package, checks what each holds and
# depends on, and runs lintian on them: no error allowed.
# Usage: tests/package/debian_test.sh FOLDER
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$1
fail() { echo "$*" >&2; exit 1; }

version=$(awk '/#define ZORVEL_VERSION_(MAJOR|MINOR|PATCH)/ { printf "%s%s", sep, $3; sep = "." }' \
  "$root/engine/include/zorvel.h")
mkdir -p "$folder"
"$root/scripts/package" "$folder" >"$folder/package.log" 2>&1 || { cat "$folder/package.log" >&2; fail "scripts/package failed"; }
lib=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg --print-architecture)

# package: the files it must hold (beside its copyright and changelog).
holds() {
  package=$1; shift
  deb=$folder/${package}_${version}_$arch.deb
  [ -f "$deb" ] || fail "not built: $deb"
  contents=$(dpkg-deb -c "$deb" | awk '{ print substr($6, 3) }')
  for file in "$@" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.gz"; do
    printf '%s\n' "$contents" | grep -qxF "$file" || fail "$package lacks $file"
  done
}
holds libzorvel1 "$lib/libzorvel.so.1" "$lib/libzorvel.so.$version"
holds libzorvel-dev usr/include/zorvel.h "$lib/libzorvel.so" "$lib/pkgconfig/zorvel.pc" \
  "$lib/cmake/zorvel/zorvelConfig.cmake" "$lib/cmake/zorvel/zorvelConfigVersion.cmake" \
  "$lib/cmake/zorvel/zorvelTargets.cmake" usr/share/man/man3/zorvel.3.gz usr/share/man/fr/man3/zorvel.3.gz
holds zorvel-calc usr/bin/zorvel-calc usr/share/man/man1/zorvel-calc.1.gz
holds kwo usr/bin/kwo usr/share/man/man1/kwo.1.gz usr/share/kwo/help/kwo-aide.html \
  usr/share/applications/kwo.desktop usr/share/mime/packages/kwo.xml \
  usr/share/metainfo/org.example.kwo.metainfo.xml usr/share/icons/hicolor/scalable/apps/kwo.svg
for size in 16 22 24 32 48 64 128 256; do
  holds kwo "usr/share/icons/hicolor/${size}x$size/apps/kwo.png"
done
dpkg-deb -c "$folder/libzorvel1_${version}_$arch.deb" | grep -q 'libzorvel.so ' && fail "libzorvel1 holds the .so link"

# package: the dependencies it must declare.
depends() {
  package=$1; shift
  field=$(dpkg-deb -f "$folder/${package}_${version}_$arch.deb" Depends | sed 's/, */\n/g')
  for dependency in "$@"; do
    printf '%s\n' "$field" | grep -qxF -- "$dependency" || printf '%s\n' "$field" | grep -qx -- "$dependency (.*)" ||
      fail "$package does not depend on $dependency: $field"
  done
}
depends libzorvel1 libc6 libstdc++6
depends libzorvel-dev "libzorvel1 (= $version)"
depends zorvel-calc "libzorvel1 (>= $version)" libc6
depends kwo "libzorvel1 (= $version)" qt6-translations-l10n fonts-liberation \
  libqt6widgets6 libqt6gui6 libqt6core6 zlib1g

control() { dpkg-deb --ctrl-tarfile "$folder/libzorvel1_${version}_$arch.deb" | tar -xO "./$1"; }
[ "$(control shlibs)" = "libzorvel 1 libzorvel1 (>= $version)" ] || fail "libzorvel1 shlibs: $(control shlibs)"
control triggers | grep -qx 'activate-noawait ldconfig' || fail "libzorvel1 has no ldconfig trigger"

# The programs as unpacked from the packages: no RUNPATH (the library is in
# the system's folder), and they run with the unpacked library.
unpacked=$folder/unpacked
rm -rf "$unpacked"
for deb in "$folder"/*_"$version"_"$arch".deb; do dpkg-deb -x "$deb" "$unpacked"; done
for program in usr/bin/kwo usr/bin/zorvel-calc; do
  objdump -p "$unpacked/$program" | grep -Eq '^ *(RUNPATH|RPATH) ' && fail "$program carries a RUNPATH"
done
export LD_LIBRARY_PATH="$unpacked/$lib"
[ "$("$unpacked/usr/bin/zorvel-calc" '2*PI')" = 6.2831853072 ] || fail "the packaged zorvel-calc does not compute"
QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/kwo" --export-png "$folder/picture.png" --size 40x30 \
  "$root/examples/sinus-parabole.kwo" || fail "the packaged kwo did not run"
QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/kwo" --export-png "$folder/window-size.png" \
  "$root/examples/sinus-parabole.kwo" || fail "the packaged kwo did not find its window's library"
unset LD_LIBRARY_PATH

# The symbols file names exactly what the packaged library exports.
control symbols >"$folder/symbols"
dpkg-gensymbols -v"$version" -plibzorvel1 -P"$unpacked" -e"$unpacked/$lib/libzorvel.so.$version" \
  -I"$folder/symbols" -O/dev/null -c4 >&2 || fail "the symbols file of libzorvel1 is not the library's"

# lintian refuses to run as root without this; it only reads the packages.
lintian --allow-root --fail-on error --tag-display-limit 0 "$folder"/*_"$version"_"$arch".deb ||
  fail "lintian found errors"
echo ok
