#!/bin/sh
# Installs ZORVEL into an empty prefix, then builds and runs a C program
# against it the way a third party would: through pkg-config only.
# Usage: install_test.sh CMAKE BUILD_DIR PREFIX SOURCE.c [CFLAGS...]
set -eu
cmake=$1 build=$2 prefix=$3 source=$4
shift 4
rm -rf "$prefix"
for component in libzorvel1 libzorvel-dev zorvel-calc; do
  "$cmake" --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done

libdir=$(dirname "$(find "$prefix" -name zorvel.pc)")/..
for file in "$libdir/libzorvel.so" "$libdir/libzorvel.so.1" "$prefix/include/zorvel.h" "$prefix/bin/zorvel-calc"; do
  [ -e "$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ "$(readlink "$libdir/libzorvel.so")" = libzorvel.so.1 ] || { echo "libzorvel.so does not point at the SONAME" >&2; exit 1; }

export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror "$@" "$source" $(pkg-config --cflags --libs zorvel) -o "$prefix/third_party"
output=$(LD_LIBRARY_PATH="$libdir" "$prefix/third_party")
[ "$output" = "1.01 1.0100000000002183 0 1 Division par zéro. 0" ] || { echo "third-party program printed: $output" >&2; exit 1; }

# The installed calculator finds the installed library without help.
output=$("$prefix/bin/zorvel-calc" '2*PI')
[ "$output" = "6.2831853072" ] || { echo "installed zorvel-calc printed: $output" >&2; exit 1; }
echo ok
