#!/bin/sh
# An installed program whose web module has gone: it says so, and it looks
# for the module nowhere but in its own library folder. It holds no path of
# the tree it was built in, and loads nothing from there.
#
# Usage: installed-without-module.sh <build folder> <source folder>
set -eu
build=$(cd "$1" && pwd -P)
source=$(cd "$2" && pwd -P)
tmp=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    [ -f "$tmp/err" ] && grep -v '^ *[0-9]*:' "$tmp/err" | tail -20 >&2
    exit 1
}

# Installed stripped, as packaged: the debugging information of a build
# with it names the folders it was compiled in, and is never loaded.
cmake --install "$build" --prefix "$tmp/prefix" --strip >/dev/null
program="$tmp/prefix/bin/vellumry"
[ -x "$program" ] || fail "no installed program"
modules=$(find "$tmp/prefix" -name 'libvellumry_web.so')
[ -n "$modules" ] || fail "no installed web module"
rm -f $modules

# No path of the build or the source tree in the program.
if strings "$program" | grep -F -e "$build" -e "$source"; then
    fail "the installed program holds a path of the build or source tree"
fi

mkdir -p "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
XDG_CACHE_HOME="$tmp/home/cache" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen \
QTWEBENGINE_DISABLE_SANDBOX=1 LD_DEBUG=libs \
    "$program" >/dev/null 2>"$tmp/err" &
pid=$!
# It starts, shows its window and then looks for the engine's module.
tries=0
until grep -q "engine could not be loaded" "$tmp/err"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended without saying the module is missing"
    tries=$((tries + 1))
    [ "$tries" -lt 1200 ] || fail "the program never said that the module is missing"
    sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

grep "engine could not be loaded" "$tmp/err" | grep -q "$tmp/prefix/lib" \
    || fail "the module was not looked for in the installed library folder"
if grep -F -e "$build" -e "$source" "$tmp/err"; then
    fail "the installed program looked into the build or source tree"
fi
echo "installed program without its module: told, nothing of the build tree loaded"
