#pragma once
// Pictures the web view can draw. Its picture page shows a stored page in an
// <img>, and the web engine draws JPEG, PNG, GIF, BMP and WebP only. Any
// other picture Qt reads (TIFF through the image-format plug-ins, each of
// its pages) is written as PNG beside its copy; a picture nobody here reads
// gets a message in place of a broken picture: a PICT one that names the
// format, an empty file one that says it is empty, any other (a damaged
// file, an unknown format) one that says the page could not be read. A PDF
// the viewer will never draw a page of gets one of the last two.

#include <QString>
#include <QStringList>

class QImage;

namespace PdfJob {
struct Answer;
}

namespace WebPictures {

// The first page's picture in a PDF worker's answer; a null picture when it
// has none or its rows do not fit its size.
QImage pdfPicture(const PdfJob::Answer &answer);

// Where the file shown lies, which decides what its texts can promise: a
// page stored in the archive (its bytes kept whole there), or a file of the
// entry page that is not filed yet.
enum class Place { Archive, Entry };

struct Shown
{
    QStringList files;   // the pictures to put in the page, in page order
    QString message;     // when files is empty: why, in the user's language
};

// The pictures that show file in the web view. A picture the web engine
// draws is shown itself; another one that Qt reads becomes one PNG per
// image it holds, written into folder (free names after the file's own).
// The message, when nothing shows it, suits the file's place.
Shown forWebView(const QString &file, const QString &folder, Place place = Place::Archive);

// The text shown in place of a PICT picture, which nothing here draws.
QString unreadableText(Place place = Place::Archive);
// The text shown in place of a page that could not be read (damaged or of
// an unknown format).
QString damagedText(Place place = Place::Archive);
// The text shown in place of a page whose file is empty (0 bytes): there is
// nothing to open anywhere.
QString emptyText(Place place = Place::Archive);
// The text for a PDF file the viewer will never draw a page of: empty, or
// damaged.
QString pdfNotShownText(const QString &file, Place place);

// What the web engine's PDF viewer can draw of a PDF file, as Qt's PDF
// reader, which rests on the same PDF library, finds it in the PDF worker:
// its pages; none until a password is given (the viewer asks for one); or
// never a page (a damaged file, not a PDF, one without pages, or one the
// worker could not read within its deadline). Waits for the worker: for a
// thread other than the window's.
enum class PdfPages { Drawn, Locked, None };
PdfPages pdfPages(const QString &file);

} // namespace WebPictures
