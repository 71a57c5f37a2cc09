// The entry page's web view: the file selected in the page list shown from
// where it lies (a PDF directly, a picture through a copy in the caches
// folder), or the blank page.

#include "viewer/ViewerPart.h"

#include "app/App.h"
#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "app/KtColor.h"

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

QString shownCopy(const ViewerPart::ChosenPage &page, const QStringList &pageFiles, const QString &file,
                  const QString &extension)
{
    // Only a stored page, kept in the caches folder under a made-up name
    // while its document is edited, is shown under its stored name (the
    // viewer's title reads it): a link to it, or a copy, beside it. A file
    // of the page list is never replaced for it.
    if (!page.stored || App::CachesPath.isEmpty())
        return file;
    const QString name = ViewerPages::shownName(page.storeName, extension);
    if (name.isEmpty() || name == QFileInfo(file).fileName())
        return file;
    const QString target = QDir(App::CachesPath).filePath(name);
    for (const QString &listed : pageFiles)
        if (QFileInfo(listed).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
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
    const ChosenPage chosen = m_links.chosenPage();
    HTMLScan->setGeometry(*area);
    HTMLScan->setVisible(true);
    HTMLScan->setEnabled(true);
    if (chosen.row < 0) {
        SubClearScanView();
        return;
    }
    const QString path = chosen.path;
    LastSelectedView = path;
    const QFileInfo file(path);
    if (!path.isEmpty() && file.isFile()) {
        const QString extension = ScanType::SubExtension(fileTypeName(path));
        if (extension == QLatin1String(".pdf")) {
            showPdf(HTMLScan, shownCopy(chosen, m_links.pageFiles(), file.absoluteFilePath(), extension), pdfWarning());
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
            showPicturePage(HTMLScan, target, QString(),
                            chosen.stored ? WebPictures::Place::Archive : WebPictures::Place::Entry);
        }
    }
    m_links.repaintEntryBand();
}
