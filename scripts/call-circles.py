#!/usr/bin/env python3
"""The largest circle of calls between the source folders.

A file calls another when it names, followed by "(", a function or method
defined in that other file (definitions found by Universal Ctags). Only
names defined in one file of src/ count, and names every class has
(the libraries' own names, operators) and names of members that hold a
function are left out, so that a call
is resolved without a compiler. A circle is a strongly connected group of
files; the script prints the largest ones with the folders they span.

    scripts/call-circles.py [src-folder] [--list]
"""

import collections
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
args = [a for a in sys.argv[1:] if not a.startswith("--")]
if args:
    SRC = os.path.abspath(args[0])
LIST = "--list" in sys.argv

# Names too common to resolve by name alone.
COMMON = {
    "main", "event", "paintEvent", "resizeEvent", "showEvent", "hideEvent",
    "closeEvent", "keyPressEvent", "mousePressEvent", "mouseReleaseEvent",
    "mouseMoveEvent", "changeEvent", "eventFilter", "sizeHint", "data",
    "rowCount", "columnCount", "flags", "setData", "headerData", "run",
    "text", "setText", "value", "clear", "count", "open", "close", "show",
    "hide", "update", "size", "name", "begin", "end", "at", "contains",
    "insert", "remove", "reset", "start", "stop", "wait", "read", "write",
}

# Names of the libraries' own functions: a method of ours with such a name
# is most often an override called through the library, and a call of that
# name cannot be told from a call of the library's own.
LIBRARY_HEADERS = ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/c++"]
name_re = re.compile(rb"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")
for base in LIBRARY_HEADERS:
    for dirpath, _, names in os.walk(base):
        for n in names:
            if n.endswith("_p.h"):
                continue
            try:
                with open(os.path.join(dirpath, n), "rb") as fh:
                    COMMON.update(m.group(1).decode() for m in name_re.finditer(fh.read()))
            except OSError:
                pass

out = subprocess.run(
    ["ctags", "-R", "--languages=C++", "--kinds-C++=fmvp", "--fields=+nKS",
     "--output-format=json", "-f", "-", SRC],
    check=True, capture_output=True, text=True).stdout

defined = collections.defaultdict(set)   # name -> files defining it
held = set()   # names of members and variables: a call of one calls what it holds
tags = [json.loads(line) for line in out.splitlines()]
for tag in tags:
    if tag.get("_type") == "tag" and tag.get("kind") in ("member", "variable"):
        held.add(tag["name"])
# Methods declared in a class other than the one defining them are
# overrides of an interface, called through it.
declared_in = collections.defaultdict(set)
for tag in tags:
    if tag.get("_type") == "tag" and tag.get("kind") == "prototype":
        declared_in[tag["name"]].add(tag.get("scope", ""))
for tag in tags:
    if tag.get("_type") != "tag" or tag.get("kind") != "function":
        continue
    if declared_in[tag["name"]] - {tag.get("scope", "")}:
        continue
    path = os.path.relpath(tag["path"], SRC)
    name = tag["name"]
    if name in COMMON or name in held or name.startswith(("operator", "~")):
        continue
    defined[name].add(path)

unique = {name: next(iter(files)) for name, files in defined.items()
          if len(files) == 1}
call_re = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")
comment_re = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
string_re = re.compile(r'"(?:\\.|[^"\\])*"')

files = []
for dirpath, _, names in os.walk(SRC):
    for n in names:
        if n.endswith((".cpp", ".h")):
            files.append(os.path.relpath(os.path.join(dirpath, n), SRC))
files.sort()

edges = collections.defaultdict(set)
for f in files:
    with open(os.path.join(SRC, f), encoding="utf-8", errors="replace") as fh:
        text = string_re.sub('""', comment_re.sub("", fh.read()))
    for m in call_re.finditer(text):
        target = unique.get(m.group(1))
        if target and target != f:
            edges[f].add(target)

# A header and its source are one unit: calls through a header reach the
# file that defines them.
def unit(path):
    return os.path.splitext(path)[0]

graph = collections.defaultdict(set)
for f, targets in edges.items():
    for t in targets:
        if unit(f) != unit(t):
            graph[unit(f)].add(unit(t))
units = sorted({unit(f) for f in files})

# Tarjan's strongly connected components, without recursion.
index, low, on_stack, stack, comps = {}, {}, set(), [], []
counter = [0]
for root in units:
    if root in index:
        continue
    work = [(root, iter(sorted(graph[root])))]
    index[root] = low[root] = counter[0]; counter[0] += 1
    stack.append(root); on_stack.add(root)
    while work:
        node, it = work[-1]
        advanced = False
        for nxt in it:
            if nxt not in index:
                index[nxt] = low[nxt] = counter[0]; counter[0] += 1
                stack.append(nxt); on_stack.add(nxt)
                work.append((nxt, iter(sorted(graph[nxt]))))
                advanced = True
                break
            if nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[node])
        if low[node] == index[node]:
            comp = []
            while True:
                w = stack.pop(); on_stack.discard(w); comp.append(w)
                if w == node:
                    break
            comps.append(sorted(comp))

def folder(u):
    return u.split("/", 1)[0] if "/" in u else "."

circles = [c for c in comps if len({folder(u) for u in c}) > 1]
circles.sort(key=len, reverse=True)
print(f"files (header and source as one): {len(units)}")
print(f"circles spanning folders: {len(circles)}")
for c in circles[:3]:
    per = collections.Counter(folder(u) for u in c)
    spread = ", ".join(f"{k} {v}" for k, v in sorted(per.items()))
    print(f"circle of {len(c)} files over {len(per)} folders: {spread}")
    if LIST:
        for u in c:
            print("   ", u)
if not circles:
    print("largest circle between folders: 0 files")
