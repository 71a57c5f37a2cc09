#include "output/OutputOpen.h"

#include <QDesktopServices>

namespace OutputOpen {

namespace {
std::function<bool(const QUrl &)> g_opener;
}

bool openUrl(const QUrl &url)
{
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(url);
}

void setOpenerForTest(std::function<bool(const QUrl &)> opener)
{
    g_opener = std::move(opener);
}

} // namespace OutputOpen
