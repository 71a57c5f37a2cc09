#!/usr/bin/env bash
# Keeps the arrows between the source folders pointing one way: a file may
# include headers of its own folder and of folders on a lower layer only.
# The window-level folders sit above the main window, which they extend with
# their Main:: methods; the main window sits above the controls, the shared
# services of app, the texts and the platform layer. Prints every include
# that points up or sideways, and every file of the main window built outside
# its library, and fails when there is one.
#
# Usage: check-arrows.sh [source folder]   (default: src beside this script)
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"

declare -A layer=(
  [platform]=0
  [texts]=1
  [app]=2
  [controls]=3
  # The document list and the date picker are controls the window places.
  [doclist]=4 [datepicker]=4
  [mainwindow]=5
  [settings]=6 [textindex]=6 [tags]=6
  [commands]=6 [viewer]=6 [output]=6
  [store]=7
  [sourcelist]=8
  # Filing writes a document through the store.
  [filing]=8
  # Database files as files: copying between archives, synchronising them,
  # the database folder, probing other archives and the console work on the
  # store's files and the source list's books.
  [databases]=9
  # The preferences edit the main window's settings and show the open
  # archive's facts and its database folder.
  [prefs]=10
)
# Files allowed to reach higher, with the folders they may reach.
declare -A exception=(
  # The composition root builds everything.
  [app/main.cpp]='*'
  # The About window shows the badge controls.
  [app/WinAbout.cpp]='controls'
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
  [ "$from" = "$to" ] && continue
  [ -z "${layer[$from]+set}" ] || [ -z "${layer[$to]+set}" ] && continue
  [ "${layer[$to]}" -lt "${layer[$from]}" ] && continue
  allowed="${exception[$rel]:-}"
  if [ "$allowed" = '*' ] || [[ " $allowed " == *" $to "* ]]; then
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

exit "$status"
