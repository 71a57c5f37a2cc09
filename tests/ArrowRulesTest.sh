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

# Controls: the design table names them, the parts' headers own them.
design='mainwindow/MainDesign.cpp|row(1, "FieldCompany", "text field", "CanvasScroll", EP, 0, 0, 1, 1, L, 3),\n        hidden(2, "TimerScan", "timer"),\n'
entry_h='filing/EntryFormPart.h|#pragma once\nclass EntryFormPart {\n    TextField *FieldCompany = nullptr;  // the company\n};\n'
pages_h='filing/PageListPart.h|#pragma once\nclass PageListPart {\n    ModeTimer *TimerScan = nullptr;\n};\n'
CHECK_CONTROLS=report run_case "a part names another folder's control, listed only" 0 "src/textindex/TextIndexPart.cpp:2: FieldCompany (filing/EntryFormPart)" \
  "$design" "$entry_h" "$pages_h" \
  'textindex/TextIndexPart.cpp|void TextIndexPart::fill()\n{ m_form->FieldCompany->setText(QString()); }\n'
run_case "a part names another folder's control" 1 \
  "src/textindex/TextIndexPart.cpp:2: FieldCompany (filing/EntryFormPart)" \
  "$design" "$entry_h" "$pages_h" \
  'textindex/TextIndexPart.cpp|void TextIndexPart::fill()\n{ m_form->FieldCompany->setText(QString()); }\n'
run_case "a part names another part's control of its folder" 1 \
  "src/filing/EntryFormPartSave.cpp:3: TimerScan (filing/PageListPart)" \
  "$design" "$entry_h" "$pages_h" \
  'filing/EntryFormPartSave.cpp|void EntryFormPart::save()\n{ FieldCompany->clear(); this->FieldCompany->clear();\n  m_pages.TimerScan->stop(); }\n'
run_case "the wiring sets a part's control" 1 \
  "Controls of a part set or read by the wiring (mainwindow/Main*):
src/mainwindow/MainWiring.cpp:1: FieldCompany (filing/EntryFormPart)" \
  "$design" "$entry_h" "$pages_h" \
  'mainwindow/MainWiring.cpp|void Main::wire() { m_entryForm->FieldCompany->clear(); }\n'
run_case "a part uses its own controls, a dialog its own member of the same name" 0 "" \
  "$design" "$entry_h" "$pages_h" \
  'filing/EntryFormPart.cpp|void EntryFormPart::clear()\n{ this->FieldCompany->clear(); // m_other->TimerScan\n}\n' \
  'databases/WinSync.h|#pragma once\nclass WinSync {\n    QLineEdit *FieldCompany = nullptr;\n};\n' \
  'databases/WinSync.cpp|void WinSync::clear() { ui.FieldCompany->clear(); }\n'

[ "$failures" -eq 0 ]
