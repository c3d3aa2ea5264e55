#!/bin/sh
# Installs the Python module with pip as the README says, offline, from
# Debian's setuptools and wheel (no build isolation, no index), into a folder
# of its own, and runs the module's tests against the installed copy.
# Usage: python_install_test.sh PYTHON SOURCE WORK
set -eu
python=$1 source=$2 work=$3
fail() { echo "$*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cp -R "$source" "$work/source"  # pip builds in the tree it is given
PIP_DISABLE_PIP_VERSION_CHECK=1 "$python" -m pip install --no-build-isolation --no-index --no-cache-dir \
  --target "$work/installed" "$work/source" >"$work/pip.log" 2>&1 || { cat "$work/pip.log" >&2; fail "pip install failed"; }
for file in __init__.py py.typed; do
  [ -f "$work/installed/zorvel/$file" ] || fail "not installed: zorvel/$file"
done
cd "$work"
PYTHONPATH="$work/installed" "$python" -c 'import zorvel, sys; sys.exit(zorvel.__file__ != sys.argv[1])' \
  "$work/installed/zorvel/__init__.py" || fail "the installed module is not the one imported"
PYTHONPATH="$work/installed" "$python" -m unittest discover -s "$source/tests"
