#!/usr/bin/env bash
# Crash runs: for each kind of write (filing, copying between archives,
# synchronisation, backup, restore, the maintenance pass, export, and export
# named as on FAT: every file under a temporary name first) the driver
# repeats the operation on an archive of its own, is killed with SIGKILL
# after a random moment, and then checks the archive: integrity, nothing
# committed lost, nothing half-written visible, and that it opens again.
# For the exports, temporary files the kill left in the export folder count
# as temp-files-left; the check then exports into that folder again, which
# must take them all away and write every file whole.
# The kind "window" (not among the defaults) kills the program itself while
# its window files documents: the test test_crash_window beside the driver
# runs that many times.
#
#   scripts/crash-runs.sh [runs-per-kind] [driver] [kinds...]
#
# Prints one line per kind with its counts; exits 1 when any run failed.
set -u
runs=${1:-50}
here=$(cd "$(dirname "$0")/.." && pwd)
driver=${2:-$here/build/test/tests/crash/crash_driver}
shift 2 2>/dev/null || shift $#
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(file copy sync backup restore maintenance export export-fat)
if [ ! -x "$driver" ]; then
  echo "no driver at $driver (build the target crash_driver)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for kind in "${kinds[@]}"; do
  if [ "$kind" = window ]; then
    out=$(VELLUMRY_WINDOW_CRASH_RUNS=$runs QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
          "$(dirname "$driver")/test_crash_window" 2>&1)
    rc=$?
    summary=$(grep '^window crash' <<<"$out")
    printf '%-12s %s %s\n' window "${summary#window crash }" "$([ $rc -eq 0 ] && echo passed || echo FAILED)"
    [ $rc -eq 0 ] || { status=1; echo "$out" | grep -B2 -A12 'Failure' >&2; }
    continue
  fi
  ok=0 failed=0 leftovers=0 steps=0 early=0 journals=0
  for ((i = 1; i <= runs; i++)); do
    dir=$work/$kind-$i
    mkdir -p "$dir"
    if ! "$driver" prepare "$kind" "$dir"; then
      echo "$kind run $i: prepare failed" >&2
      failed=$((failed + 1)); continue
    fi
    "$driver" run "$kind" "$dir" &
    pid=$!
    # Between 10 and 600 ms: into the first operations and well past them.
    sleep "$(printf '0.%03d' $((10 + RANDOM % 590)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rc=$?
    if [ "$rc" -ne 137 ]; then
      echo "$kind run $i: the driver ended by itself ($rc)" >&2
      early=$((early + 1))
    fi
    out=$("$driver" check "$kind" "$dir")
    if [ $? -eq 0 ] && [ "$rc" -eq 137 ]; then
      ok=$((ok + 1))
    else
      failed=$((failed + 1))
      echo "$kind run $i:" >&2
      echo "$out" >&2
      cp -r "$dir" "${TMPDIR:-/tmp}/crash-failed-$kind-$i-$$" 2>/dev/null
    fi
    n=$(sed -n 's/.*leftovers=\([0-9]*\).*/\1/p' <<<"$out"); leftovers=$((leftovers + ${n:-0}))
    n=$(sed -n 's/.*steps=\([0-9]*\).*/\1/p' <<<"$out"); steps=$((steps + ${n:-0}))
    n=$(sed -n 's/.*journals=\([0-9]*\).*/\1/p' <<<"$out"); [ "${n:-0}" -gt 0 ] && journals=$((journals + 1))
    rm -rf "$dir"
  done
  printf '%-12s runs=%d ok=%d failed=%d driver-ended=%d operations-committed=%d killed-mid-transaction=%d temp-files-left=%d\n' \
    "$kind" "$runs" "$ok" "$failed" "$early" "$steps" "$journals" "$leftovers"
  [ "$failed" -eq 0 ] || status=1
done
exit $status
