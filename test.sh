#!/usr/bin/env bash
# Installs what is missing, builds Vellumry with its tests and runs them all.
set -euo pipefail
VELLUMRY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$VELLUMRY_ROOT/scripts/deps.sh"
vellumry_install_deps
# Warnings fail the build: their count stays at zero. The tests build at -O2
# without debug info: with it, the sixty-odd test programs take 8 GB of disk.
vellumry_build "$VELLUMRY_ROOT/build/test" Release -DVELLUMRY_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"

# Every test runs headless in a throw-away home.
tmp_home="$(mktemp -d)"
trap 'rm -rf "$tmp_home"' EXIT
mkdir -p "$tmp_home/.local/share" "$tmp_home/.config" "$tmp_home/.cache"
export HOME="$tmp_home"
export XDG_DATA_HOME="$tmp_home/.local/share"
export XDG_CONFIG_HOME="$tmp_home/.config"
export XDG_CACHE_HOME="$tmp_home/.cache"
export XDG_RUNTIME_DIR="$tmp_home/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1

cd "$VELLUMRY_ROOT/build/test"
ctest --output-on-failure -j"${VELLUMRY_JOBS:-$(nproc)}" "$@"
