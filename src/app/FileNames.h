#pragma once
// File names made from stored data and targets for files written out: one
// rule for every writer (export, share, print, drag-out, the viewer's
// pages and copies).

#include <QString>

namespace FileNames {

// A name taken from data made fit to stand as one entry of a folder: "/",
// "\", NUL and other control characters become "_" and a leading "."
// becomes "_" (no hidden files); the result is cut to at most maxBytes
// bytes of UTF-8, between characters, keeping its extension (the last "."
// and what follows, when at most 16 characters). Empty when the name is
// blank, "." or "..".
QString bareName(const QString &name, int maxBytes = 200);

// A file that may be written at path. Inside the application's caches
// folder (its real folder, never a link to another) the file there is
// ours: it is deleted (never a folder) and path returned; when it cannot
// go, "<name>_1.<ext>" to "<name>_9.<ext>" (the name cut at its last ".")
// are freed the same way and the first free one returned, else the ninth.
// Anywhere else nothing is deleted: path when nothing stands there, else
// the first of "<name>_1.<ext>", "<name>_2.<ext>" … that is free.
QString freeTarget(const QString &path);

} // namespace FileNames
