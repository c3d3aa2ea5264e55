#!/usr/bin/env bash
# ZORVEL on another architecture: cross-built with Debian's cross compiler
# (cmake/toolchains/debian-cross.cmake), its engine and graph tests run under
# qemu-user, then zorvel_results (random formulas and arguments, every
# result as hex) run by both builds: every line must be the same.
#
#   tests/cross/cross_test.sh TRIPLET NATIVE_BUILD    e.g. aarch64-linux-gnu build/test
set -euo pipefail
cd "$(dirname "$0")/../.."
triplet=$1 native=$2
build=build/cross-$triplet

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/debian-cross.cmake \
  -DKWO_CROSS_TRIPLET="$triplet" -DKWO_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
# Left to the native build: the one test on a thread of its own (qemu-user
# 7.2 hangs at a guest program's first thread on some hosts), and the
# memory-limit runs, which would limit the emulator's address space.
(cd "$build" && ctest --output-on-failure -j "$(nproc)" -E 'DeepNestingCompilesOrIsRefusedOnASmallStack|^MemoryLimit\.')

"$native/tests/zorvel_results" >"$build/results-native.txt"
# The emulator as the toolchain file set it for the tests (qemu-... -L /usr/TRIPLET).
read -r -a emulator <<<"$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:STRING=//p' "$build/CMakeCache.txt" | tr ';' ' ')"
"${emulator[@]}" "$build/tests/zorvel_results" >"$build/results.txt"
if ! cmp -s "$build/results-native.txt" "$build/results.txt"; then
  echo "cross_test.sh: $triplet's results differ from the native build's:" >&2
  diff -a "$build/results-native.txt" "$build/results.txt" | head -20 >&2
  exit 1
fi
echo "cross_test.sh: $triplet gives the native build's $(wc -l <"$build/results.txt") result lines"
