#!/usr/bin/env bash
# Keeps the arrows between the source folders pointing one way: a file may
# include headers of its own folder and of folders on a lower layer only.
# From the bottom: the platform layer, the texts, the shared services of
# app, the archive's window-free core (store), the controls, the document
# list and the date picker, the main window, and the feature folders, which
# extend the main window with their Main:: methods. Prints every include
# that points up or sideways, every file of the main window built outside
# its library, and every window file of a window-free folder, and fails
# when there is one.
#
# Usage: check-arrows.sh [source folder]   (default: src beside this script)
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"

declare -A layer=(
  [platform]=0
  [texts]=1
  [app]=2
  # The archive without a window: files, schema, upgrades, passes, search
  # text and backup.
  [store]=3
  [controls]=4
  # The document list and the date picker are controls the window places.
  [doclist]=5 [datepicker]=5
  [mainwindow]=6
  [settings]=7 [textindex]=7 [tags]=7
  [commands]=7 [viewer]=7 [output]=7
  # The source list shows the tags and the store's books; filing writes a
  # document with its tags, extracted text and pages through the store.
  [sourcelist]=8 [filing]=8
  # Database files as files: opening, backing up and restoring the archive,
  # copying between archives, synchronising them, the database folder,
  # probing other archives and the console work on the store's files and
  # the source list's books.
  [databases]=9
  # The preferences edit the main window's settings and show the open
  # archive's facts and its database folder.
  [prefs]=10
)
# Folders whose files join no window library (vellumry_widgets or
# vellumry_window).
window_free=(store)
# Files allowed to reach higher, with the folders (or the headers) they may
# reach.
declare -A exception=(
  # The composition root builds everything.
  [app/main.cpp]='*'
  # The About window shows the badge controls.
  [app/WinAbout.cpp]='controls'
  # The search text holds a document's tags in the tag text's form, and the
  # archive's on/off settings use the settings file's words: both headers
  # are window-free.
  [store/SearchText.cpp]='tags/TagText.h'
  [store/FieldCaptions.cpp]='settings/Settings.h'
)

status=0
for dir in "$src"/*/; do
  folder="$(basename "$dir")"
  if [ -z "${layer[$folder]+set}" ]; then
    echo "src/$folder: folder has no layer in $(basename "$0")"
    status=1
  fi
done

while IFS=: read -r file line text; do
  rel="${file#"$src"/}"
  from="${rel%%/*}"
  [[ "$text" =~ \"([^/\"]+)/ ]] || continue
  to="${BASH_REMATCH[1]}"
  [[ "$text" =~ \"([^\"]+)\" ]] && header="${BASH_REMATCH[1]}" || header=""
  [ "$from" = "$to" ] && continue
  [ -z "${layer[$from]+set}" ] || [ -z "${layer[$to]+set}" ] && continue
  [ "${layer[$to]}" -lt "${layer[$from]}" ] && continue
  allowed="${exception[$rel]:-}"
  if [ "$allowed" = '*' ] || [[ " $allowed " == *" $to "* ]] \
     || { [ -n "$header" ] && [[ " $allowed " == *" $header "* ]]; }; then
    continue
  fi
  echo "src/$rel:$line: $from (layer ${layer[$from]}) includes $to (layer ${layer[$to]}): ${text#"${text%%[![:space:]]*}"}"
  status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src" --include='*.h' --include='*.cpp' || true)

# Files that include Main.h extend the main window: they belong to the window
# library, which only the program and the window's tests link.
window_sources() {
  awk '/target_sources\(vellumry_window/ { on = 1 }
       on { line = $0; sub(/#.*/, "", line); n = split(line, w, /[[:space:]()]+/)
            for (i = 1; i <= n; i++) print w[i]
            if (line ~ /\)/) on = 0 }' "$1"
}
while read -r file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  [ "$rel" = app/main.cpp ] && continue
  [[ "$rel" == *.cpp ]] || continue
  if ! window_sources "$src/$folder/CMakeLists.txt" | grep -qxF "${rel#*/}"; then
    echo "src/$rel: includes mainwindow/Main.h but is not a source of vellumry_window"
    status=1
  fi
done < <(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"mainwindow/Main\.h"' "$src" --include='*.cpp' || true)

# A window-free folder adds no file to the widgets or the window library.
for folder in "${window_free[@]}"; do
  cmake_file="$src/$folder/CMakeLists.txt"
  [ -f "$cmake_file" ] || continue
  if grep -nE 'target_sources\((vellumry_widgets|vellumry_window)' "$cmake_file"; then
    echo "src/$folder: window-free folder adds files to a window library"
    status=1
  fi
done

exit "$status"
