#pragma once
// Pictures the web view can draw. Its picture page shows a stored page in an
// <img>, and the web engine draws JPEG, PNG, GIF, BMP and WebP only; any
// other picture (a TIFF) is made into PNG copies (PicturePages). A picture
// nobody here reads gets a message in place of a broken picture: a PICT one
// that names the format, any other (a damaged file, an unknown format) one
// that says the page could not be read. A PDF the viewer will never draw a
// page of gets the latter too.

#include <QString>
#include <QStringList>

class QImage;

namespace PdfJob {
struct Answer;
}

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

// The text shown in place of a PICT picture, which nothing here draws.
QString unreadableText();
// The text shown in place of a page that could not be read (damaged or of
// an unknown format).
QString damagedText();

// What the web engine's PDF viewer can draw of a PDF file, as Qt's PDF
// reader, which rests on the same PDF library, finds it in the PDF worker:
// its pages; none until a password is given (the viewer asks for one); or
// never a page (a damaged file, not a PDF, one without pages, or one the
// worker could not read within its deadline). Waits for the worker: for a
// thread other than the window's.
enum class PdfPages { Drawn, Locked, None };
PdfPages pdfPages(const QString &file);

} // namespace WebPictures
