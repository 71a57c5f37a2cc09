/*
 * Takes one picture file from question to page through a chain of answers that come later. show
 * asks the worker about the file; probed then either puts the file itself into a page or calls
 * convert, whose decoded image goes to drawn, which writes a PNG and loads the page or adds to it.
 * more enters the chain again at convert for the next picture. Each answer carries the number of
 * its show and is dropped when current finds that another file or another load has come since.
 */
#include "viewer/PicturePages.h"

#include "app/FileNames.h"
#include "app/KtColor.h"
#include "platform/Behind.h"
#include "platform/PdfWorker.h"
#include "viewer/ViewerPages.h"
#include "viewer/WebPictures.h"
#include "viewer/WebView.h"
#include "viewer/WebViewShow.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QUrl>

#include <algorithm>

PicturePages *PicturePages::of(WebView *view)
{
    if (auto *pages = view->findChild<PicturePages *>(QString(), Qt::FindDirectChildrenOnly))
        return pages;
    return new PicturePages(view);
}

PicturePages::PicturePages(WebView *view) : QObject(view), m_view(view) {}

bool PicturePages::current(int show) const
{
    // Two things make work stale: a later show, which raises m_shows, and a load asked of the view
    // by anyone else, which moves its count away from m_loadsAsked. The view may also be gone.
    return show == m_shows && m_view && m_view->loadsAsked() == m_loadsAsked;
}

bool PicturePages::pending() const
{
    // Passing m_shows makes the first test of current hold by itself, so what is asked is whether
    // the view still belongs to the last file.
    return current(m_shows) && !m_pageLoaded;
}

void PicturePages::show(const QString &file, const QString &folder, const QString &explanation,
                        WebPictures::Place place)
{
    if (!m_view)
        return;
    // Raised before the new request, so that answers still on their way for the file before fail
    // current.
    const int show = ++m_shows;
    m_file = file;
    m_folder = folder;
    m_explanation = explanation;
    m_place = place;
    m_pages = 0;
    m_written = 0;
    m_converting = false;
    m_pageLoaded = false;
    m_view->expectLoad(false);
    // Read after expectLoad, so that a count changed by that call is not taken for someone else's
    // load.
    m_loadsAsked = m_view->loadsAsked();
    PdfJob::Request request;
    request.want = PdfJob::Request::Image;
    request.path = file;
    PdfWorker::shared().ask(std::move(request), this, [this, show](const PdfJob::Answer &answer) {
        probed(show, answer);
    });
}

void PicturePages::probed(int show, const PdfJob::Answer &answer)
{
    if (!current(show))
        return;
    if (answer.outcome != PdfJob::Answer::Outcome::Read) {
        fail(WebPictures::pictureNotShownText(m_file, m_place));
        return;
    }
    if (WebPictures::drawnByTheWebView(answer.text.toLatin1())) {
        // m_pages stays 0 here, so more finds 1 >= 0 and never converts anything for such a file.
        m_written = 1;
        load(ViewerPages::htmlFile(QUrl::fromLocalFile(m_file).toString(QUrl::FullyEncoded), KtColor::KtdarkMode()));
        return;
    }
    // A count of 0 still gets one attempt, and a file of 1200 pictures stops at 500.
    m_pages = std::clamp(answer.pages, 1, kMostPages);
    convert(show, 0);
}

void PicturePages::convert(int show, int page)
{
    // Holds off a second more until this picture is written or given up. A stale answer leaves it
    // set; the next show clears it.
    m_converting = true;
    PdfJob::Request request;
    request.want = PdfJob::Request::Image;
    request.path = m_file;
    request.page = page;
    request.box = QSize(kMostWidth, kMostHeight);
    PdfWorker::shared().ask(std::move(request), this, [this, show, page](const PdfJob::Answer &answer) {
        if (!current(show))
            return;
        const QImage image = WebPictures::pdfPicture(answer);
        if (image.isNull()) {
            m_converting = false;
            // A picture past the first that cannot be read ends the pages
            // there; without the first there is nothing to show.
            if (page == 0)
                fail(WebPictures::pictureNotShownText(m_file, m_place));
            else
                m_view->ExecuteJavaScript(QStringLiteral("more = false;"));
            return;
        }
        drawn(show, page, image);
    });
}

void PicturePages::drawn(int show, int page, const QImage &image)
{
    struct Written
    {
        QString path;
        QString error; // empty when written
    };
    // The first picture of scan.tif is aimed at scan.tif.1.png. Without a folder the target stays
    // empty, which the writing below reports as an error.
    const QString target = m_folder.isEmpty()
                               ? QString()
                               : QDir(m_folder).filePath(QFileInfo(m_file).fileName() + QLatin1Char('.')
                                                         + QString::number(page + 1) + QStringLiteral(".png"));
    // Encoding a page of a scan takes a good part of a second: never on the
    // window's thread.
    const QFuture<Written> writing = Behind::run([target, image]() {
        Written written;
        written.path = target.isEmpty() ? QString() : FileNames::freeTarget(target);
        QImageWriter writer(written.path, "png");
        // The lightest compression: a page is shown at once, not kept.
        writer.setQuality(80);
        if (written.path.isEmpty() || !writer.write(image))
            written.error = QDir::toNativeSeparators(written.path) + QLatin1Char('\n') + writer.errorString();
        return written;
    });
    Behind::then(writing, this, [this, show, page](const Written &written) {
        if (!current(show))
            return;
        // Cleared before the page gets its picture, so that the page's request for the next one is
        // not refused by more.
        m_converting = false;
        if (!written.error.isEmpty()) {
            // No room for the copy (a full disk): said as the system says it.
            fail(written.error);
            return;
        }
        ++m_written;
        const QString url = QUrl::fromLocalFile(written.path).toString(QUrl::FullyEncoded);
        // Of 3 pictures, page 2 is the last: 2 + 1 >= 3.
        const bool last = page + 1 >= m_pages;
        if (page == 0) {
            load(ViewerPages::picturesFile(url, !last, KtColor::KtdarkMode()));
        } else {
            m_view->ExecuteJavaScript(ViewerPages::addPictureCall(url, last));
        }
    });
}

void PicturePages::more()
{
    if (!current(m_shows) || !m_pageLoaded || m_converting || m_written >= m_pages)
        return;
    // The pictures count from 0, so the number written is also the index of the next: after the
    // first, m_written is 1 and page 1 follows.
    convert(m_shows, m_written);
}

void PicturePages::fail(const QString &message)
{
    load(ViewerPages::messageFile(message, KtColor::KtdarkMode()));
}

void PicturePages::load(const QString &page)
{
    // Set for message pages too, and even when no page can be shown, so that pending ends in every
    // case.
    m_pageLoaded = true;
    const int before = m_view->loadsAsked();
    WebViewShow::showPageText(m_view, page, m_explanation);
    // No page file could be written (no caches folder): the sign goes.
    if (m_view->loadsAsked() == before)
        m_view->cancelLoad();
    // Taken again because the load just asked is this object's own; with the old count current
    // would fail and every later picture be dropped.
    m_loadsAsked = m_view->loadsAsked();
}
