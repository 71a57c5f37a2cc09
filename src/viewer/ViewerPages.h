#pragma once
// The pages the web view shows besides stored PDF files, free of widgets:
// the picture page (one picture, full width, on a plain background), the
// blank page, and writing them into the caches folder.

#include <QString>
#include <QStringList>

namespace ViewerPages {

// The picture page for the picture at this address (already a URL), or the
// blank page when it is empty. The address is HTML-escaped.
QString htmlFile(const QString &pictureUrl, bool dark);
// The picture page of several pictures (the pages of one file), one under
// the other.
QString htmlFile(const QStringList &pictureUrls, bool dark);
// The page that shows a text (HTML-escaped) in place of a picture.
QString messageFile(const QString &text, bool dark);

// The name under which a stored page is shown, so that the viewer's title
// reads the document's own file name: the stored name made a bare file name
// (no folder part, no "/", "\\", control characters or leading "."),
// ending in the page's extension (".pdf"; added when the stored name ends
// otherwise, since the viewer is chosen by it). Empty when nothing usable
// is left.
QString shownName(const QString &storedName, const QString &extension);

// Writes text as UTF-8, replacing any content; false with the file error
// code in *code when the file cannot be written.
bool writeText(const QString &path, const QString &text, int *code);

} // namespace ViewerPages
