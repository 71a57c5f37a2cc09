/*
 * Sends a URL to the opener a test has set, else a local file to DesktopOpen and other addresses
 * to QDesktopServices; only DesktopOpen is given why.
 */
#include "output/OutputOpen.h"

#include "app/DesktopOpen.h"

#include <QDesktopServices>

namespace OutputOpen {

namespace {
std::function<bool(const QUrl &)> g_opener;
}

bool openUrl(const QUrl &url, QString *why)
{
    if (g_opener)
        return g_opener(url);
    if (url.isLocalFile())
        return DesktopOpen::openLocal(url.toLocalFile(), why);
    return QDesktopServices::openUrl(url);
}

void setOpenerForTest(std::function<bool(const QUrl &)> opener)
{
    g_opener = std::move(opener);
}

} // namespace OutputOpen
