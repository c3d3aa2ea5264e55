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
[ "$output" = "$(cat "${source%.c}.expected")" ] || { echo "third-party program printed: $output" >&2; exit 1; }

# The example of each manual page of ZORVEL, compiled as it stands: it
# prints what the page says it prints.
example() {  # PAGE N: the Nth example block of PAGE's EXAMPLES section, roff escapes undone
  awk -v want="$2" '
    /^\.SH/ { examples = $0 ~ /EXAMPLES|EXEMPLES/ }
    examples && /^\.EX/ { block++; inside = 1; next }
    /^\.EE/ { inside = 0; next }
    examples && inside && block == want {
      gsub(/\\-/, "-"); gsub(/\\\(aq/, "\047"); gsub(/\\\(dq/, "\""); gsub(/\\e/, "\\"); print
    }' "$1"
}
for page in "$prefix/share/man/man3/zorvel.3" "$prefix/share/man/fr/man3/zorvel.3"; do
  [ -f "$page" ] || { echo "not installed: $page" >&2; exit 1; }
  example "$page" 1 >"$prefix/example.c"
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -Werror "$@" "$prefix/example.c" $(pkg-config --cflags --libs zorvel) -o "$prefix/example" ||
    { echo "the example of $page does not compile" >&2; exit 1; }
  output=$(LD_LIBRARY_PATH="$libdir" "$prefix/example")
  [ "$output" = "$(example "$page" 2)" ] || { printf 'the example of %s printed:\n%s\n' "$page" "$output" >&2; exit 1; }
done

# The installed calculator finds the installed library without help.
output=$("$prefix/bin/zorvel-calc" '2*PI')
[ "$output" = "6.2831853072" ] || { echo "installed zorvel-calc printed: $output" >&2; exit 1; }
echo ok
