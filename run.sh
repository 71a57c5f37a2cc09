#!/usr/bin/env bash
# Installs what is missing, builds Vellumry (release) and starts it.
set -euo pipefail
VELLUMRY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$VELLUMRY_ROOT/scripts/deps.sh"
vellumry_install_deps
vellumry_build "$VELLUMRY_ROOT/build/release" Release -DVELLUMRY_BUILD_TESTS=OFF -DVELLUMRY_BUILD_BENCH=OFF
exec "$VELLUMRY_ROOT/build/release/src/vellumry" "$@"
