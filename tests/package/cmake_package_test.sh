#!/bin/sh
# A C program built against ZORVEL's CMake package, installed then moved, and
# against ZORVEL's sources through FetchContent, which must need neither Qt
# nor the test framework, nor take names or install anything. The header's version, the package's and the SONAME
# agree.
# Usage: cmake_package_test.sh CMAKE BUILD_DIR WORK SOURCE_DIR VERSION [CFLAGS]
set -eu
cmake=$1 build=$2 work=$3 source=$4 version=$5 cflags=${6:-}
consumer=$(dirname "$0")/consumer
fail() { echo "$*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"

for component in libzorvel1 libzorvel-dev; do
  "$cmake" --install "$build" --prefix "$work/installed" --component "$component" >/dev/null
done
mv "$work/installed" "$work/moved"

# Builds the consumer in $1 with the remaining arguments; prints what it prints.
consume() {
  dir=$1; shift
  "$cmake" -S "$consumer" -B "$dir" -G Ninja -DCMAKE_C_FLAGS="$cflags" "$@" >"$dir.log" 2>&1 ||
    { cat "$dir.log" >&2; return 1; }
  "$cmake" --build "$dir" >>"$dir.log" 2>&1 || { cat "$dir.log" >&2; return 1; }
  "$dir/consumer"
}

# The header's version, the package's, 2*PI and the failure flag.
expected="$version $version 6.2831853072 0"
output=$(consume "$work/by-package" -DCMAKE_PREFIX_PATH="$work/moved")
[ "$output" = "$expected" ] || fail "consumer of the moved package printed: $output"

major=${version%%.*}
soname=$(objdump -p "$work/moved"/lib*/libzorvel.so | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = "libzorvel.so.$major" ] || fail "SONAME $soname does not carry the major version $major"

if consume "$work/too-new" -DCMAKE_PREFIX_PATH="$work/moved" -DZORVEL_WANTED=$((major + 1)).0 >/dev/null 2>&1; then
  fail "find_package(zorvel $((major + 1)).0) accepted version $version"
fi

# From the sources: ZORVEL alone, beside the consumer's own graph, arith and
# zorvel_core, installing nothing; static when the consumer builds static
# libraries.
for shared in ON OFF; do
  dir=$work/by-source-$shared
  output=$(consume "$dir" -DZORVEL_SOURCE="$source" -DBUILD_SHARED_LIBS=$shared \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
  [ "$output" = "$expected" ] || fail "consumer built with the sources (shared $shared) printed: $output"
  needed=$(objdump -p "$dir/consumer" | awk '$1 == "NEEDED" && $2 ~ /^libzorvel/ { print $2 }')
  case $shared$needed in  # linked with the library exactly when it is shared
    ON | OFFlibzorvel*) fail "consumer built with BUILD_SHARED_LIBS=$shared: NEEDED '$needed'" ;;
  esac
  "$cmake" --install "$dir" --prefix "$work/caller-$shared" >/dev/null
  [ -z "$(find "$work/caller-$shared" -type f 2>/dev/null)" ] ||
    fail "ZORVEL installed into the caller's prefix: $(find "$work/caller-$shared" -type f)"
done
echo ok
