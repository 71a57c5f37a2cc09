#pragma once
// Handing written files to the desktop: a file or folder opened in its
// default application. ShowInFileManager falls back on it.

#include <QUrl>

#include <functional>

namespace OutputOpen {

// Opens the URL in its default application: a local file or folder through
// DesktopOpen (which tells a later failure itself), any other address through
// QDesktopServices. False when it could not even be tried, with the reason
// in *why when one is known.
bool openUrl(const QUrl &url, QString *why = nullptr);

// Test seam: what openUrl does instead of asking the desktop (unset: the
// desktop).
void setOpenerForTest(std::function<bool(const QUrl &)> opener);

} // namespace OutputOpen
