#!/usr/bin/env bash
# Runs every benchmark of a build, one after the other, each with its own
# default arguments. Builds nothing: build first (./test.sh builds
# build/test). Prints the machine's load and cores first, each benchmark's
# output and time, and the whole time; exits non-zero when any benchmark
# exits non-zero (its check failed). A missed speed goal is printed by the
# benchmark itself ("OVER") and is not a failure.
#
#   scripts/bench-all.sh [build folder=build/test]
#
# Benchmarks that link Qt Widgets, and those that time the shipped program
# on the X display, run under xvfb-run when there is no display. bench_qtfloor is not run alone: bench_program runs it as its floor.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
bench="$build/bench"
if [ ! -d "$bench" ]; then
  echo "no benchmarks in $bench: build first" >&2
  exit 2
fi

echo "load average: $(cat /proc/loadavg)"
echo "cores: $(nproc)"
echo

# Each benchmark in a throw-away home, headless, with the web engine's
# sandbox off as the tests have it.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share" "$home/.config" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
export QTWEBENGINE_DISABLE_SANDBOX=1

failed=()
count=0
all_start=$SECONDS
for program in "$bench"/bench_*; do
  name="$(basename "$program")"
  [ -f "$program" ] && [ -x "$program" ] || continue
  [ "$name" = bench_qtfloor ] && continue
  runner=()
  # Those that time the shipped program on the X display need one too.
  needs_display=false
  case "$name" in bench_program | bench_doclist_query | bench_viewer) needs_display=true ;; esac
  if [ -z "${DISPLAY:-}" ] && { $needs_display || ldd "$program" 2>/dev/null | grep -q libQt6Widgets; }; then
    runner=(xvfb-run -a -s "-screen 0 1600x1000x24")
  fi
  echo "=== $name"
  start=$SECONDS
  "${runner[@]}" "$program"
  status=$?
  count=$((count + 1))
  echo "=== $name: exit $status, $((SECONDS - start)) s"
  echo
  [ "$status" -eq 0 ] || failed+=("$name (exit $status)")
done

echo "load average: $(cat /proc/loadavg)"
echo "$count benchmarks in $((SECONDS - all_start)) s"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all benchmarks ended well"
