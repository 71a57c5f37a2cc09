#pragma once
// What the embedded web view may load. It shows the program's own files:
// the temporary copies and generated pages in the caches folder, and a
// document file of a page type that the user drops on it (which its owner
// then takes as a page instead). Anything else, a link to the web above
// all, is refused before the owner is asked.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace WebNavigation {

// True when url may be loaded: a local file inside cachesFolder, a dropped
// local file of a page type, "about:blank", and a "data:" page only when the
// program itself loads it (ownLoad). In the frames of a page also the web
// engine's own schemes ("blob:", "chrome-extension:", "qrc:") that its PDF
// viewer uses. Never a remote address.
bool allowed(const QUrl &url, bool mainFrame, bool ownLoad, const QString &cachesFolder,
             const QStringList &droppedFiles);

// Whether a refused load is a link the user followed to a web or mail
// address, which opens outside the program: http, https and mailto links
// clicked in the shown page.
bool opensOutside(const QUrl &url, bool mainFrame, bool linkClicked);

// Whether path lies inside folder (both made absolute and clean; "..", a
// sibling with the same prefix and an empty folder are outside).
bool isInside(const QString &path, const QString &folder);

} // namespace WebNavigation
