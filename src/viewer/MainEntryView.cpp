// The entry page's web view: the file selected in the page list shown from
// where it lies (a PDF directly, a picture through a copy in the caches
// folder), or the blank page.

#include "mainwindow/Main.h"

#include "app/FileTypes.h"
#include "controls/ControlCanvas.h"
#include "controls/ListBox.h"
#include "viewer/WebViewShow.h"

#include <QFile>
#include <QStackedWidget>

using namespace WebViewShow;

QString Main::SubHTMLfile(const QString &path) const
{
    return ViewerPages::htmlFile(path, KtColor::KtdarkMode());
}

void Main::SubClearScanView()
{
    LastSelectedView.clear();
    if (HTMLScan && CanvasFondAdd && MainPage) {
        placeWebView(HTMLScan, CanvasFondAdd, MainPage, 0);
        HTMLScan->setVisible(true);
        showBlankPage(HTMLScan, QString());
    }
    if (CanvasFondAdd)
        CanvasFondAdd->update();
}

void Main::SubReadScanView()
{
    if (!HTMLScan || !CanvasFondAdd || !MainPage)
        return;
    placeWebView(HTMLScan, CanvasFondAdd, MainPage, 0);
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
            showPdf(HTMLScan, file.absoluteFilePath(), pdfWarning());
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
                    CanvasFondAdd->update();
                    return;
                }
            }
            showPicturePage(HTMLScan, target, QString());
        }
    }
    CanvasFondAdd->update();
}
