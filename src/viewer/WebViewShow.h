#pragma once
// How the main window's web view shows a file: where it is placed, the blank
// page, a picture through the picture page and a PDF in the PDF viewer, with
// the picture and blank pages written into the caches folder.

#include "app/App.h"
#include "app/FileNames.h"
#include "app/KtColor.h"
#include "app/KtMsgDialog.h"
#include "texts/SharedTexts.h"
#include "viewer/PicturePages.h"
#include "viewer/ViewerPages.h"
#include "viewer/WebPictures.h"
#include "viewer/WebView.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QUrl>

namespace WebViewShow {

// The place of a web view lying on `onto` under a page's header band, down
// to the bottom of the page container less the bottom band when one is
// shown.
inline QRect webViewArea(const QWidget *onto, const QWidget *band, const QWidget *container, int bottomBand)
{
    // The band lies on a page of the container, the view beside them on the
    // window: both are measured where the view lies.
    const auto at = [onto](const QWidget *w, QPoint p) {
        return onto && w->parentWidget() != onto ? w->mapTo(onto, p) : w->mapToParent(p);
    };
    const QPoint bandBottom = at(band, QPoint(0, band->height()));
    const int containerBottom = at(container, QPoint(0, container->height())).y();
    const int height = containerBottom - bandBottom.y() - bottomBand;
    return QRect(bandBottom.x(), bandBottom.y(), band->width(), std::max(0, height));
}

// An empty explanation: the failure is not told (the view stays blank).
inline void fileError(const QString &explanation, int code)
{
    if (explanation.isEmpty())
        return;
    KtMsgDialog::Error(Languages::Cons_Error(), explanation + QString::number(code));
}

// The blank page, written once into the caches folder and loaded from there.
inline void showBlankPage(WebView *view, const QString &explanation)
{
    if (App::CachesPath.isEmpty() || view->width() <= 0 || view->height() <= 0)
        return;
    const QString path = QDir(App::CachesPath).filePath(QStringLiteral("Nil.html"));
    if (!QFileInfo::exists(path)) {
        int code = 0;
        if (!ViewerPages::writeText(path, ViewerPages::htmlFile(QString(), KtColor::KtdarkMode()), &code))
            fileError(explanation, code);
    }
    if (QFileInfo::exists(path))
        view->LoadURL(QUrl::fromLocalFile(path));
}

// A page the program wrote, through a page file of the caches folder; the
// second page file when the first cannot be written, one error when neither
// can.
inline void showPageText(WebView *view, const QString &text, const QString &explanation)
{
    if (App::CachesPath.isEmpty())
        return;
    const QDir caches(App::CachesPath);
    QString page = FileNames::freeTarget(caches.filePath(QStringLiteral("ScanView.html")));
    int code = 0;
    if (!ViewerPages::writeText(page, text, &code)) {
        page = FileNames::freeTarget(caches.filePath(QStringLiteral("ScanView2.html")));
        if (!ViewerPages::writeText(page, text, &code))
            fileError(explanation, code);
    }
    if (QFileInfo::exists(page))
        view->LoadURL(QUrl::fromLocalFile(page));
}

// A picture through the picture page, read by the PDF worker (PicturePages):
// a picture the web engine cannot draw comes as PNG copies of its pages (a
// TIFF), or, when nothing here reads it (a PICT, an empty or damaged file),
// as a page that says so, in words that suit where the file lies. The view
// shows its sign meanwhile.
inline void showPicturePage(WebView *view, const QString &pictureFile, const QString &explanation,
                            WebPictures::Place place)
{
    PicturePages::of(view)->show(pictureFile, App::CachesPath, explanation, place);
}

// A page that says what is true of the file shown in its place.
inline void showMessagePage(WebView *view, const QString &message)
{
    showPageText(view, ViewerPages::messageFile(message, KtColor::KtdarkMode()), QString());
}

// In place of a PDF the viewer will never draw a page of (empty, damaged,
// or without pages).
inline void showUnreadablePdf(WebView *view, const QString &file, WebPictures::Place place)
{
    showMessagePage(view, WebPictures::pdfNotShownText(file, place));
}

// A PDF straight into the web engine's PDF viewer, or, when the view cannot
// show PDF files (warning not empty), the warning page with the PDF as its
// base address.
inline void showPdf(WebView *view, const QString &file, const QString &warning)
{
    if (warning.isEmpty())
        view->LoadURL(QUrl::fromLocalFile(file));
    else
        view->LoadPage(warning, QUrl::fromLocalFile(file));
}

// A PDF as above; anything else as a picture.
inline void showFile(WebView *view, const QString &file, const QString &extension, const QString &explanation,
                     const QString &warning, WebPictures::Place place)
{
    if (extension.compare(QStringLiteral(".pdf"), Qt::CaseInsensitive) == 0)
        showPdf(view, file, warning);
    else
        showPicturePage(view, file, explanation, place);
}

} // namespace WebViewShow
