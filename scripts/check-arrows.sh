#!/usr/bin/env bash
# Keeps the arrows between the source folders pointing one way: a file may
# include headers of its own folder and of folders on a lower layer only.
# From the bottom: the platform layer, the texts, the shared services of
# app, the archive's window-free core (store), the controls, the document
# list with its reading pipeline and the date picker, the main window's
# design and its toolbar part, the feature folders with the window's
# parts, and on top the wiring: the main window `Main` (mainwindow/Main.h,
# the window's face mainwindow/MainWindow.h, and the window library's files
# and headers of mainwindow), which makes the parts and links them.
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
# A part's controls are its own: the window's controls are the names of the
# design table (mainwindow/MainDesign.cpp), each owned by the part whose
# header declares it as a member (the window's own in Main.h and
# MainWindow.h). Every member access (->Name or .Name) to a control in a
# file of another part, or of another folder, is printed with its owner,
# the wiring's (mainwindow/Main*) apart, with the counts per folder. These
# fail the check; with CHECK_CONTROLS=report they are only listed.
#
# Usage: [CHECK_CONTROLS=report] check-arrows.sh [source folder]
#        (default: src beside this script)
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
  # The document list and the date picker are controls the window places;
  # the list's folder also holds its query, search, totals and reader
  # without the window.
  [doclist]=5 [datepicker]=5
  # The window's design as data, and the toolbar and menu part, which
  # reaches the feature folders through its links.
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

# Controls named outside their part. The owner map is read from the design
# table and the parts' headers on every run.
design="$src/mainwindow/MainDesign.cpp"
if [ -f "$design" ]; then
  mapfile -t headers < <(find "$src" -mindepth 2 -maxdepth 2 -type f -name '*.h' | sort)
  mapfile -t sources < <(find "$src" -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
  control_report="$(
    awk -v src="$src/" '
      function rel_of(file) { return substr(file, length(src) + 1) }
      function folder_of(rel) { return substr(rel, 1, index(rel, "/") - 1) }
      function base_of(rel,    b) { b = rel; sub(/^.*\//, "", b); sub(/\.[^.]*$/, "", b); return b }
      # The part a file belongs to: the longest part class of its folder
      # that starts its name; the window for mainwindow/Main*; "" for a
      # helper of the folder.
      function part_of(rel,    f, b, p, q, best) {
        f = folder_of(rel); b = base_of(rel)
        if (f == "mainwindow" && b ~ /^Main/) return "window"
        best = ""
        for (p in parts) {
          if (index(p, f "/") != 1) continue
          q = substr(p, length(f) + 2)
          if (index(b, q) == 1 && length(q) > length(best)) best = q
        }
        return best
      }
      # The design table: row(N, "Name", ...) and hidden(N, "Name", ...).
      phase == "design" {
        line = $0
        while (match(line, /(row|hidden)\([0-9]+,[[:space:]]*"[A-Za-z_][A-Za-z0-9_]*"/)) {
          id = substr(line, RSTART, RLENGTH); sub(/^[^"]*"/, "", id); sub(/"$/, "", id)
          name[id] = 1
          line = substr(line, RSTART + RLENGTH)
        }
        next
      }
      # Members the headers declare ("Type *Name = ...;", "Type Name;"):
      # a part header names the owner (Main.h and MainWindow.h the
      # window); any other header gives its folder a class of its own with
      # a member of that name.
      phase == "decl" {
        line = $0; sub(/\/\/.*/, "", line)
        if (line ~ /^[[:space:]]*(return|delete|else|case|goto|using|typedef|friend)[[:space:](]/) next
        if (!match(line, /^[[:space:]]*[A-Za-z_][A-Za-z0-9_:<>, ]*[[:space:]*&]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*(=[^=]|;|\{|\[)/)) next
        decl = substr(line, 1, RLENGTH)
        sub(/[[:space:]]*(=[^=]|;|\{|\[)$/, "", decl)
        k = split(decl, w, /[^A-Za-z0-9_]+/)
        id = w[k]
        if (!(id in name)) next
        rel = rel_of(FILENAME); f = folder_of(rel); b = base_of(rel)
        if (rel == "mainwindow/Main.h" || rel == "mainwindow/MainWindow.h") by = "mainwindow/window"
        else if (b ~ /Part/) { p = b; sub(/Part.*/, "Part", p); by = f "/" p; parts[by] = 1 }
        else { shadow[f SUBSEP id] = 1; next }
        if (!(id in owner)) owner[id] = by
        else if (owner[id] != by) print "warning: " id " is declared by two parts: " owner[id] " and " by > "/dev/stderr"
        next
      }
      # Member accesses in the sources, comments after // dropped.
      phase == "src" {
        if (FILENAME != current) {
          current = FILENAME; rel = rel_of(FILENAME); f = folder_of(rel)
          fp = part_of(rel)
          kind = (f == "mainwindow" && base_of(rel) ~ /^Main/ && rel ~ /\.cpp$/) ? "wiring" : "part"
        }
        text = $0; sub(/\/\/.*/, "", text)
        while (match(text, /(->|\.)[A-Za-z_][A-Za-z0-9_]*/)) {
          id = substr(text, RSTART, RLENGTH); sub(/^(->|\.)/, "", id)
          text = substr(text, RSTART + RLENGTH)
          if (!(id in owner)) continue
          split(owner[id], o, "/")
          if (o[1] == f && (fp == "" || fp == o[2])) continue
          # A class of the using folder with a member of that name: its own.
          if (o[1] != f && (f SUBSEP id) in shadow) continue
          print kind, f, "src/" rel ":" FNR ": " id " (" owner[id] ")"
        }
      }' phase=design "$design" phase=decl "${headers[@]}" phase=src "${sources[@]}"
  )"
  if [ -n "$control_report" ]; then
    parts_count="$(grep -c '^part ' <<<"$control_report" || true)"
    wiring_count="$(grep -c '^wiring ' <<<"$control_report" || true)"
    if [ "$parts_count" -gt 0 ]; then
      echo "Controls of another part named by a part's file:"
      grep '^part ' <<<"$control_report" | cut -d' ' -f3-
    fi
    if [ "$wiring_count" -gt 0 ]; then
      echo "Controls of a part set or read by the wiring (mainwindow/Main*):"
      grep '^wiring ' <<<"$control_report" | cut -d' ' -f3-
    fi
    # The counts per folder, and the wiring's per file.
    per_folder="$({ grep '^part ' <<<"$control_report" || true; } | cut -d' ' -f2 | sort | uniq -c \
      | awk '{ printf "%s%s %d", (NR > 1 ? ", " : ""), $2, $1 }')"
    per_wiring_file="$({ grep '^wiring ' <<<"$control_report" || true; } | cut -d' ' -f3 | cut -d: -f1 | sort | uniq -c \
      | awk '{ f = $2; sub(/^src\/mainwindow\//, "", f); printf "%s%s %d", (NR > 1 ? ", " : ""), f, $1 }')"
    echo "Controls named outside their part: $parts_count by parts (${per_folder:-none}), $wiring_count by the wiring (${per_wiring_file:-none})"
    if [ "${CHECK_CONTROLS:-}" != report ]; then
      status=1
    fi
  fi
fi

exit "$status"
