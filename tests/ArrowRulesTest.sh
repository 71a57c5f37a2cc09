#!/usr/bin/env bash
# The folder check on small source trees: the wiring may reach the parts,
# a part neither includes Main.h (or the window's face) nor defines Main:: methods, a folder still
# to move may, and a folder listed as still to move that no longer needs it
# is refused.
#
# Usage: ArrowRulesTest.sh path/to/check-arrows.sh
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with the window (its face MainWindow.h, Main.h, its wiring file)
# and an output part, then
# the case's files as "path|text" pairs.
make_tree() {
  local tree="$1"; shift
  mkdir -p "$tree/mainwindow" "$tree/output"
  printf '#pragma once\nclass Main {};\n' > "$tree/mainwindow/Main.h"
  printf '#include "mainwindow/Main.h"\n#include "output/OutputPart.h"\nvoid Main::makeParts()\n{\n}\n' \
    > "$tree/mainwindow/Main.cpp"
  printf '#pragma once\nclass MainWindow {};\n' > "$tree/mainwindow/MainWindow.h"
  printf 'target_sources(vellumry_window PRIVATE\n  MainWindow.h Main.h Main.cpp)\n' > "$tree/mainwindow/CMakeLists.txt"
  printf '#pragma once\nclass OutputPart {};\n' > "$tree/output/OutputPart.h"
  local pair
  for pair in "$@"; do
    mkdir -p "$(dirname "$tree/${pair%%|*}")"
    printf '%b' "${pair#*|}" > "$tree/${pair%%|*}"
  done
}

# name | expected status | text the report holds ("" for none) | files
run_case() {
  local name="$1" expected="$2" message="$3"; shift 3
  local tree="$work/${name//[^A-Za-z0-9]/_}/src"
  make_tree "$tree" "$@"
  local output status
  output="$(bash "$check" "$tree" 2>&1)"
  status=$?
  if [ "$status" -ne "$expected" ] || { [ -n "$message" ] && [[ "$output" != *"$message"* ]]; }; then
    echo "FAIL: $name: status $status (expected $expected)"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

run_case "the wiring alone" 0 ""
run_case "the list core includes a part" 1 "src/doclist/ListQuery.cpp:1: doclist (layer 5) includes output/OutputPart.h" \
  'doclist/ListQuery.cpp|#include "output/OutputPart.h"\n'
run_case "a part includes Main.h" 1 "src/output/OutputPart.cpp:1: output (layer 7) includes mainwindow/Main.h" \
  'output/OutputPart.cpp|#include "mainwindow/Main.h"\n' \
  'output/CMakeLists.txt|target_sources(vellumry_window PRIVATE OutputPart.cpp)\n'
run_case "a part includes the window's face" 1 "src/output/OutputPart.cpp:1: output (layer 7) includes mainwindow/MainWindow.h" \
  'output/OutputPart.cpp|#include "mainwindow/MainWindow.h"\n'
run_case "a part defines a Main:: method" 1 "src/output/OutputStray.cpp:2: defines a Main:: method" \
  'output/OutputStray.cpp|#include "output/OutputPart.h"\nvoid Main::SubShare(const QString &tag)\n{\n}\n'
run_case "a part declares a pointer to a Main:: method" 0 "" \
  'output/OutputPart.cpp|#include "output/OutputPart.h"\nusing Handler = void (Main::*)(int);\nvoid OutputPart::SubShare()\n{\n    Main::instance();\n}\n'
run_case "a part includes a folder above it" 1 "output (layer 7) includes filing/EntryForm.h" \
  'output/OutputPart.cpp|#include "filing/EntryForm.h"\n' \
  'filing/EntryForm.h|#pragma once\n' \
  'filing/EntryFormPart.cpp|#include "filing/EntryForm.h"\n' \
  'filing/CMakeLists.txt|target_sources(vellumry_window PRIVATE EntryFormPart.cpp)\n'
run_case "a feature folder extends Main again" 1 "src/textindex/MainTextIndex.cpp:3: defines a Main:: method" \
  'textindex/MainTextIndex.cpp|#include "mainwindow/Main.h"\n#include "output/OutputPart.h"\nvoid Main::SubStartDocIndex()\n{\n}\n' \
  'textindex/CMakeLists.txt|target_sources(vellumry_window PRIVATE MainTextIndex.cpp)\n'

[ "$failures" -eq 0 ]
