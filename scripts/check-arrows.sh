#!/usr/bin/env bash
# Keeps the arrows between the source folders pointing one way: a file may
# include headers of its own folder and of folders on a lower layer only.
# From the bottom: the platform layer, the texts, the shared services of
# app, the archive's window-free core (store), the controls, the document
# list and the date picker, the main window's list core, the feature
# folders with the window's parts, and on top the wiring: the main window
# `Main` (mainwindow/Main.h, the window's face mainwindow/MainWindow.h, and
# the window library's files and headers of mainwindow), which makes the
# parts and links them.
#
# A part is a class of its folder that owns its state and reaches the other
# parts through their headers; its folder neither includes Main.h (nor any
# other header of the wiring) nor defines Main:: methods.
#
# Prints every include that points up or sideways, every Main.h include or
# Main:: definition outside mainwindow, every file of the main
# window built outside its library, and every window file of a window-free
# folder, and fails when there is one.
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
  # The document list's query, search and totals without the window, and
  # the toolbar and menu part, which reaches the feature folders through
  # its links.
  [mainwindow]=6
  # Output: printing, sharing, exporting and dragging out the documents.
  # The source list: the books and the list of books, tags and dates that
  # the folders above read through its part. The viewer: the preview pane
  # and the web view, which the folders above drive through its part.
  [output]=7 [sourcelist]=7 [viewer]=7
  # Database files as files: opening, backing up and restoring the archive,
  # copying between archives, synchronising them, the database folder,
  # probing other archives and the console work on the store's files and
  # the source list's books; the folders above reach the open archive
  # through its part.
  [databases]=8
  # The tags: the tag list, the tag changes, the tag window and the entry
  # form's tag field, which the folders above reach through its part.
  [tags]=8
  [settings]=9
  [commands]=9
  # Filing writes a document with its tags, extracted text and pages
  # through the store.
  [filing]=10
  # The text index and the suggestions read the entry form and the page
  # list through their parts.
  [textindex]=11
  # The preferences edit the main window's settings and show the open
  # archive's facts and its database folder.
  [prefs]=12
)
# The wiring: Main.h and the files and headers of mainwindow that join the
# window library, above every folder.
wiring=13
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
  # The source list shows the tags' rows and the books' colours through
  # small tags headers that hold no window state.
  [sourcelist/SourceNodes.cpp]='tags/TagRows.h'
  [sourcelist/SourceMenus.cpp]='tags/BookColors.h'
  [sourcelist/SourceListPart.cpp]='tags/BookColorMenu.h'
  [sourcelist/SourceListPartEvents.cpp]='tags/BookColorMenu.h tags/TagRows.h tags/TagText.h'
  # The database folder lies in the settings' application folder: both take
  # it from one small header of paths, which holds no window state.
  [databases/DatabasesPartStore.cpp]='settings/SettingsAppPaths.h'
  [databases/WinDBPath.cpp]='settings/SettingsAppPaths.h'
)

# The files a folder adds to the window library.
window_sources() {
  awk '/target_sources\(vellumry_window/ { on = 1 }
       on { line = $0; sub(/#.*/, "", line); n = split(line, w, /[[:space:]()]+/)
            for (i = 1; i <= n; i++) print w[i]
            if (line ~ /\)/) on = 0 }' "$1"
}
declare -A wiring_file=([mainwindow/Main.h]=1)
if [ -f "$src/mainwindow/CMakeLists.txt" ]; then
  while read -r name; do
    [[ "$name" == *.cpp || "$name" == *.h ]] && wiring_file[mainwindow/$name]=1
  done < <(window_sources "$src/mainwindow/CMakeLists.txt")
fi

status=0
for dir in "$src"/*/; do
  folder="$(basename "$dir")"
  if [ -z "${layer[$folder]+set}" ]; then
    echo "src/$folder: folder has no layer in $(basename "$0")"
    status=1
  fi
done

main_h_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"mainwindow/Main\.h"'
while IFS=: read -r file line text; do
  rel="${file#"$src"/}"
  from="${rel%%/*}"
  [[ "$text" =~ \"([^/\"]+)/ ]] || continue
  to="${BASH_REMATCH[1]}"
  [[ "$text" =~ \"([^\"]+)\" ]] && header="${BASH_REMATCH[1]}" || header=""
  [ "$from" = "$to" ] && continue
  [ -z "${layer[$from]+set}" ] || [ -z "${layer[$to]+set}" ] && continue
  # The wiring's files lie above the layers of their folder.
  from_layer="${layer[$from]}"
  [ -n "${wiring_file[$rel]+set}" ] && from_layer="$wiring"
  to_layer="${layer[$to]}"
  [ -n "${wiring_file[$header]+set}" ] && to_layer="$wiring"
  [ "$to_layer" -lt "$from_layer" ] && continue
  # A folder still to move reaches the window through Main.h.
  allowed="${exception[$rel]:-}"
  if [ "$allowed" = '*' ] || [[ " $allowed " == *" $to "* ]] \
     || { [ -n "$header" ] && [[ " $allowed " == *" $header "* ]]; }; then
    continue
  fi
  echo "src/$rel:$line: $from (layer $from_layer) includes $header (layer $to_layer): ${text#"${text%%[![:space:]]*}"}"
  status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src" --include='*.h' --include='*.cpp' || true)

# Main:: methods are defined by the wiring only.
definition_re='^[A-Za-z_].*([[:space:]*&]|^)Main::[A-Za-z_~][A-Za-z0-9_]*[[:space:]]*\('
while IFS=: read -r file line text; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  [ "$folder" = mainwindow ] && continue
  [[ "$text" =~ \;[[:space:]]*$ ]] && continue
  echo "src/$rel:$line: defines a Main:: method outside the window's wiring: ${text}"
  status=1
done < <(grep -rnE "$definition_re" "$src" --include='*.cpp' || true)

# Files that include Main.h extend the main window: they belong to the window
# library, which only the program and the window's tests link.
while read -r file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  [ "$rel" = app/main.cpp ] && continue
  [[ "$rel" == *.cpp ]] || continue
  if ! window_sources "$src/$folder/CMakeLists.txt" | grep -qxF "${rel#*/}"; then
    echo "src/$rel: includes mainwindow/Main.h but is not a source of vellumry_window"
    status=1
  fi
done < <(grep -rlE "$main_h_re" "$src" --include='*.cpp' || true)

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
