#pragma once
// Handing written files to the desktop: a file or folder opened in its
// default application. ShowInFileManager falls back on it.

#include <QUrl>

#include <functional>

namespace OutputOpen {

// Opens the URL in its default application (QDesktopServices); true when
// the desktop took it.
bool openUrl(const QUrl &url);

// Test seam: what openUrl does instead of asking the desktop (unset: the
// desktop).
void setOpenerForTest(std::function<bool(const QUrl &)> opener);

} // namespace OutputOpen
