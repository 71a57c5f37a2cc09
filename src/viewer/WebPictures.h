#pragma once
// Pictures the web view can draw. Its picture page shows a stored page in an
// <img>, and the web engine draws JPEG, PNG, GIF, BMP and WebP only; any
// other picture (a TIFF) is made into PNG copies (PicturePages). A picture
// nobody here reads gets a message in place of a broken picture: a PICT one
// that names the format, an empty file one that says it is empty, any other
// (a damaged file, an unknown format) one that says the page could not be
// read. A PDF the viewer will never draw a page of gets one of the last two.

#include <QString>
#include <QStringList>

class QImage;

#include "platform/PdfJob.h"

namespace WebPictures {

// The picture in a PDF worker's answer (a PDF's first page, or the page of a
// picture file asked for); a null picture when it has none or its rows do
// not fit its size.
QImage pdfPicture(const PdfJob::Answer &answer);

// Whether the web engine draws pictures of that format (as the image
// reader names it) itself: JPEG, PNG, GIF, BMP and WebP.
bool drawnByTheWebView(const QByteArray &format);
// Whether the file is a PICT, by its name or its content, which nothing
// here draws.
bool isPict(const QString &file);

// Where the file shown lies, which decides what its texts can promise: a
// page stored in the archive (its bytes kept whole there), or a file of the
// entry page that is not filed yet.
enum class Place { Archive, Entry };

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
// The text for a picture file nothing here shows: empty, a PICT, or damaged.
QString pictureNotShownText(const QString &file, Place place);

// Why the PDF worker could not read a PDF, and what the user can do, in
// the user's language (empty for None and for a read given up by the
// program itself).
QString pdfFailureText(PdfJob::Answer::Failure failure);
// A missing PDF worker is told once: true the first time it is asked (and
// then the warning is shown), false afterwards.
bool tellMissingWorker();
// The warning's title and text: PDFs cannot be read, and why.
QString missingWorkerTitle();
QString missingWorkerText();

// What the web engine's PDF viewer can draw of a PDF file, as Qt's PDF
// reader, which rests on the same PDF library, finds it in the PDF worker:
// its pages; none until a password is given (the viewer asks for one);
// never a page (a damaged file, not a PDF, one without pages, one that
// crashes or holds the library); or not known, as the worker failed
// (*failure says why). Waits for the worker:
// for a thread other than the window's.
enum class PdfPages { Drawn, Locked, None, Failed };
PdfPages pdfPages(const QString &file, PdfJob::Answer::Failure *failure = nullptr);

} // namespace WebPictures
