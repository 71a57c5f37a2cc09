#pragma once
// A picture file shown in a web view through the picture page, without the
// window's thread ever decoding it. The PDF worker reads the file (its
// format and number of pictures); a picture the web engine draws itself is
// put in the page as it is. Any other one (a TIFF) becomes PNG copies of its
// pictures in the caches folder, one at a time and only as the page is
// about to show it: the worker decodes and fits each one, a thread behind
// the window writes its PNG, and the page adds it as it comes (its title
// asks for the next one while its end is within two screens of the view).
// A file nobody here reads, or one the worker gives up, gets its message
// page. Until the page is loaded, the view shows its sign.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "viewer/WebPictures.h"

class WebView;

namespace PdfJob {
struct Answer;
}

class PicturePages : public QObject
{
    Q_OBJECT
public:
    // The one of that view, made at the first call.
    static PicturePages *of(WebView *view);

    // Shows file in the view; its PNG copies go into folder. explanation:
    // what a page file that cannot be written is told with ("" not told).
    // place: where the file lies, which words a file nothing reads gets.
    void show(const QString &file, const QString &folder, const QString &explanation,
              WebPictures::Place place = WebPictures::Place::Archive);
    // The page shown asks for its next picture.
    void more();
    // Whether the view waits for the page of a picture (its file read, its
    // first picture drawn and written).
    bool pending() const;
    // Pictures of the file shown last written so far, and whether one is on
    // its way.
    int written() const { return m_written; }
    bool converting() const { return m_converting; }

    // The largest picture a page is drawn at: an A4 page scanned at 300 dpi
    // whole; a larger one is fitted into it.
    static constexpr int kMostWidth = 2480;
    static constexpr int kMostHeight = 3508 * 2;
    // A scan of a whole file holds some hundreds of pages; beyond that the
    // rest is left out rather than filling the caches folder.
    static constexpr int kMostPages = 500;

private:
    explicit PicturePages(WebView *view);
    bool current(int show) const;
    void probed(int show, const PdfJob::Answer &answer);
    void convert(int show, int page);
    void drawn(int show, int page, const QImage &image);
    void fail(const QString &message);
    // The page loaded in the view, or the sign taken away when it cannot be.
    void load(const QString &page);

    QPointer<WebView> m_view;
    int m_shows = 0;      // files shown so far: answers are for the last one only
    int m_loadsAsked = -1; // the view's loads when this file's work last asked one
    QString m_file;
    QString m_folder;
    QString m_explanation;
    WebPictures::Place m_place = WebPictures::Place::Archive;
    int m_pages = 0;      // pictures of the file to show
    int m_written = 0;    // of them written and in the page (or on their way into it)
    bool m_converting = false;
    bool m_pageLoaded = false;
};
