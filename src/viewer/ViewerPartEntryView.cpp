// The entry page's web view: the file selected in the page list shown from
// where it lies (a PDF directly, a picture through a copy in the caches
// folder), or the blank page.

#include "viewer/ViewerPart.h"

#include "app/App.h"
#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "app/KtColor.h"
#include "controls/ListBox.h"
#include "viewer/ViewerPages.h"
#include "viewer/WebView.h"
#include "viewer/WebViewShow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace WebViewShow;

QString ViewerPart::SubHTMLfile(const QString &path) const
{
    return ViewerPages::htmlFile(path, KtColor::KtdarkMode());
}

void ViewerPart::SubClearScanView()
{
    LastSelectedView.clear();
    const std::optional<QRect> area = m_links.webArea(2, 0);
    if (HTMLScan && area) {
        HTMLScan->setGeometry(*area);
        HTMLScan->setVisible(true);
        showBlankPage(HTMLScan, QString());
    }
    m_links.repaintEntryBand();
}

namespace {

QString shownCopy(const ListBox *list, int row, const QString &file, const QString &extension)
{
    // Only a stored page, kept in the caches folder under a made-up name
    // while its document is edited, is shown under its stored name (the
    // viewer's title reads it): a link to it, or a copy, beside it. A file
    // of the page list is never replaced for it.
    if (!list || list->Cell(row, 2) != QLatin1String("CACHE") || App::CachesPath.isEmpty())
        return file;
    const QString name = ViewerPages::shownName(list->Cell(row, 5), extension);
    if (name.isEmpty() || name == QFileInfo(file).fileName())
        return file;
    const QString target = QDir(App::CachesPath).filePath(name);
    for (int r = 0; r < list->ListCount(); ++r)
        if (QFileInfo(list->Cell(r, 1)).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            return file;
    const QString free = FileNames::freeTarget(target);
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(free).constData()) == 0 || QFile::copy(file, free))
        return free;
    return file;
}

} // namespace

void ViewerPart::SubReadScanView()
{
    const std::optional<QRect> area = m_links.webArea(2, 0);
    if (!HTMLScan || !area)
        return;
    ListBox *ListScan = m_links.pageList();
    HTMLScan->setGeometry(*area);
    HTMLScan->setVisible(true);
    HTMLScan->setEnabled(true);
    const int row = ListScan ? ListScan->ListIndex() : -1;
    if (row < 0) {
        SubClearScanView();
        return;
    }
    const QString path = ListScan->Cell(row, 1);
    LastSelectedView = path;
    const QFileInfo file(path);
    if (!path.isEmpty() && file.isFile()) {
        const QString extension = ScanType::SubExtension(fileTypeName(path));
        if (extension == QLatin1String(".pdf")) {
            showPdf(HTMLScan, shownCopy(ListScan, row, file.absoluteFilePath(), extension), pdfWarning());
        } else if (!App::CachesPath.isEmpty()) {
            // A copy under the file's own name, inside the caches folder; a
            // file already there is shown as it is.
            const QString target = QDir(App::CachesPath).filePath(file.fileName());
            if (QFileInfo(target).absoluteFilePath() != file.absoluteFilePath()) {
                QFile::remove(target);
                if (!QFile::copy(file.absoluteFilePath(), target)) {
                    // Never an older copy of another file: the blank page.
                    // A full or locked caches folder leaves the view blank
                    // without a message: filing reads the file itself and
                    // tells its own failure.
                    showBlankPage(HTMLScan, QString());
                    m_links.repaintEntryBand();
                    return;
                }
            }
            showPicturePage(HTMLScan, target, QString());
        }
    }
    m_links.repaintEntryBand();
}
