#!/bin/sh
# The Debian packages as a packager and a user meet them: built with
# scripts/package (dpkg-buildpackage), checked by lintian (no error and no
# warning; every other tag explained in the README), their contents and
# dependencies; installed, used (a picture, a thumbnail, a C program built
# with pkg-config and one with CMake, the calculator, the Python module);
# built again with the library installed, which must give the same packages
# bit for bit; then removed and purged. Installs as root (or through sudo).
# Usage: tests/package/debian_test.sh FOLDER
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(realpath -m "$1")
fail() { echo "$*" >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi

# build NAME [DPKG-BUILDPACKAGE OPTIONS]: the packages into $folder/NAME.
build() {
  name=$1; shift
  "$root/scripts/package" "$folder/$name" "$@" >"$folder/$name.log" 2>&1 ||
    { tail -50 "$folder/$name.log" >&2; fail "scripts/package failed (log: $folder/$name.log)"; }
}
mkdir -p "$folder"
build first
built=$folder/first
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
header=$(awk '/#define ZORVEL_VERSION_(MAJOR|MINOR|PATCH)/ { printf "%s%s", sep, $3; sep = "." }' \
  "$root/engine/include/zorvel.h")
[ "$version" = "$header" ] || fail "debian/changelog gives $version, zorvel.h $header"
arch=$(dpkg --print-architecture)
lib=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
packages="libzorvel1 libzorvel-dev zorvel-calc kwo python3-zorvel"

# lintian refuses to run as root without --allow-root; it only reads.
lintian --allow-root --pedantic --display-info --display-experimental --tag-display-limit 0 \
  --fail-on error,warning "$built/kwo_${version}_$arch.changes" >"$folder/lintian.txt" 2>&1 ||
  { cat "$folder/lintian.txt" >&2; fail "lintian found errors or warnings"; }
for tag in $(awk '{ print $3 }' "$folder/lintian.txt" | sort -u); do
  grep -qF "\`$tag\`" "$root/README.md" || fail "lintian's $tag is not explained in the README: $(cat "$folder/lintian.txt")"
done

deb() { ls "$built/$1_${version}_"*.deb; }
# package: the files it must hold (beside its copyright and changelog).
holds() {
  package=$1; shift
  contents=$(dpkg-deb -c "$(deb "$package")" | awk '{ print substr($6, 3) }')
  for file in "$@" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.gz"; do
    printf '%s\n' "$contents" | grep -qxF "$file" || fail "$package lacks $file"
  done
}
holds libzorvel1 "$lib/libzorvel.so.1" "$lib/libzorvel.so.$version"
holds libzorvel-dev usr/include/zorvel.h "$lib/libzorvel.so" "$lib/pkgconfig/zorvel.pc" \
  "$lib/cmake/zorvel/zorvelConfig.cmake" "$lib/cmake/zorvel/zorvelConfigVersion.cmake" \
  "$lib/cmake/zorvel/zorvelTargets.cmake" usr/share/man/man3/zorvel.3.gz usr/share/man/fr/man3/zorvel.3.gz
holds zorvel-calc usr/bin/zorvel-calc usr/share/man/man1/zorvel-calc.1.gz
holds kwo usr/bin/kwo "$lib/kwo/libkwo-window.so" usr/share/man/man1/kwo.1.gz usr/share/kwo/help/kwo-aide.html \
  usr/share/applications/org.example.kwo.desktop usr/share/metainfo/org.example.kwo.metainfo.xml \
  usr/share/mime/packages/kwo.xml usr/share/thumbnailers/kwo.thumbnailer \
  usr/share/icons/hicolor/scalable/apps/kwo.svg usr/share/doc/kwo/examples/sinus-parabole.kwo
holds python3-zorvel usr/lib/python3/dist-packages/zorvel/__init__.py
for package in libzorvel1 zorvel-calc kwo; do
  [ -f "$built/$package-dbgsym_${version}_$arch.deb" ] || fail "no debug symbols package for $package"
done
dpkg-deb -c "$(deb libzorvel1)" | grep -q 'libzorvel.so ' && fail "libzorvel1 holds the .so link"

# package field: what the control field must list, whole entries (a bare
# package name stands for any version of it).
field() {
  package=$1 name=$2; shift 2
  value=$(dpkg-deb -f "$(deb "$package")" "$name" | sed 's/, */\n/g')
  for entry in "$@"; do
    printf '%s\n' "$value" | grep -qxF -- "$entry" || printf '%s\n' "$value" | grep -qx -- "$entry (.*)" ||
      fail "$package's $name lacks $entry: $value"
  done
}
field libzorvel1 Multi-Arch same
field libzorvel-dev Multi-Arch same
field zorvel-calc Multi-Arch foreign
field libzorvel1 Depends libc6 libstdc++6
field libzorvel-dev Depends "libzorvel1 (= $version)"
field zorvel-calc Depends libzorvel1
field kwo Depends "libzorvel1 (= $version)" qt6-translations-l10n fonts-liberation
field python3-zorvel Depends "libzorvel1 (>= $version)"
control() { dpkg-deb --ctrl-tarfile "$(deb libzorvel1)" | tar -xO "./$1"; }
[ "$(control shlibs)" = "libzorvel 1 libzorvel1 (>= $version)" ] || fail "libzorvel1 shlibs: $(control shlibs)"
control symbols | grep -qx ' CALC@ZORVEL_1 1.2.0' || fail "libzorvel1 has no symbols file: $(control symbols)"

# Installed, and used as a user and a programmer would.
cleanup() { $sudo apt-get purge -y -qq $packages >/dev/null 2>&1 || true; }
trap cleanup EXIT
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  $(for package in $packages; do deb "$package"; done) >"$folder/install.log" 2>&1 ||
  { cat "$folder/install.log" >&2; fail "the packages did not install"; }
work=$folder/use
rm -rf "$work"
mkdir -p "$work"
example=/usr/share/doc/kwo/examples/sinus-parabole.kwo
kwo --version | grep -qxF "KWO version 1.2b (paquet $(dpkg-query -W -f '${Version}' kwo))" ||
  fail "kwo --version: $(kwo --version)"
kwo --export-png "$work/picture.png" --size 40x30 "$example" || fail "the installed kwo wrote no picture"
kwo --export-png "$work/window-size.png" "$example" || fail "the installed kwo did not find its window's library"
sh "$root/tests/app/desktop_check.sh" /usr/share "$example" "$work/desktop"
[ "$(zorvel-calc '2*PI')" = 6.2831853072 ] || fail "the installed zorvel-calc does not compute"

# pkg-config leaves the system's folders out.
[ "$(pkg-config --modversion zorvel)" = "$version" ] || fail "zorvel.pc gives $(pkg-config --modversion zorvel)"
[ "$(pkg-config --cflags --libs zorvel | xargs)" = -lzorvel ] || fail "zorvel.pc gives $(pkg-config --cflags --libs zorvel)"
third_party=$root/tests/engine/abi/third_party
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror "$third_party.c" $(pkg-config --cflags --libs zorvel) -o "$work/third_party"
[ "$("$work/third_party")" = "$(cat "$third_party.expected")" ] || fail "the C program printed: $("$work/third_party")"
cmake -S "$root/tests/package/consumer" -B "$work/consumer" -G Ninja >"$work/consumer.log" 2>&1 &&
  cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1 || { cat "$work/consumer.log" >&2; fail "CMake consumer"; }
[ "$("$work/consumer/consumer")" = "$version $version 6.2831853072 0" ] ||
  fail "the CMake consumer printed: $("$work/consumer/consumer")"
[ "$(env -u ZORVEL_LIBRARY -u PYTHONPATH /usr/bin/python3 -c 'import zorvel; print(zorvel.calc("2*PI"))')" = \
  6.283185307176609 ] || fail "the installed Python module does not compute"

# The same commit built again, the library now installed: the same bytes.
build second -b
for file in "$folder"/second/*.deb; do
  cmp -s "$file" "$built/$(basename "$file")" || fail "$(basename "$file") differs from one build to the next"
done

cleanup
trap - EXIT
remaining=$(dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' $packages 2>/dev/null | grep -v '^un ' || true)
[ -z "$remaining" ] || fail "left after the purge: $remaining"
for file in /usr/bin/kwo /usr/bin/zorvel-calc /usr/share/thumbnailers/kwo.thumbnailer "/$lib/libzorvel.so.1"; do
  [ ! -e "$file" ] || fail "left after the purge: $file"
done
echo ok
