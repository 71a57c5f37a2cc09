#pragma once
// What the program asks of its PDF worker and what the worker answers, and
// how both travel over the worker's standard input and output: each message
// is one frame, a 4-byte big-endian length followed by that many bytes of a
// QDataStream. Qt Core only: the program's side needs no PDF library, and
// the worker's pictures travel as raw pixel rows that the caller makes a
// QImage of.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

namespace PdfJob {

struct Request
{
    enum Want : quint32 {
        Text = 1,    // the text of every page, pages joined by a line feed
        Picture = 2, // the first page drawn, fitted into box
        Pages = 4,   // the number of pages alone
        // A picture file (TIFF, PNG, JPEG, GIF ...) rather than a PDF: its
        // format, its number of pictures (in pages, when page is 0) and
        // picture `page` drawn fitted into box (none for an empty box, or
        // past its last picture).
        Image = 8
    };
    quint64 id = 0;
    quint32 want = 0;
    QString path;     // the file to read; when empty, bytes
    QByteArray bytes; // the PDF itself (a page stored in an archive)
    QSize box;        // the picture's box: never enlarged past the page's size
    qint32 page = 0;  // Image: the picture of the file drawn, from 0
};

// The text a PDF that asks for a password gives in place of its pages' text.
inline constexpr char kPasswordMarker[] = "Password Encrypted: ";

struct Answer
{
    enum class Outcome : quint8 {
        Read,       // read: the asked parts follow
        Locked,     // the file asks for a password
        Unreadable, // not a PDF the library reads (damaged, empty, not a PDF)
        Failed      // no answer: past its deadline, the worker crashed or
                    // passed its memory limit, or the program is quitting
    };
    quint64 id = 0;
    Outcome outcome = Outcome::Failed;
    int pages = 0;
    QString text; // Locked: kPasswordMarker when the text was asked; Image: the
                  // picture's format as the image reader names it ("tiff")
    // The first page's picture (Image: the page asked for): its size, QImage::Format and row length,
    // and the rows themselves.
    QSize pictureSize;
    int pictureFormat = 0;
    qint64 bytesPerLine = 0;
    QByteArray pictureBits;
    // The first page's own size in points, with its picture.
    QSizeF pagePoints;
};

// The size a page of that size gets in box: fitted, the aspect kept, never
// enlarged; an empty size for an empty one.
QSize fitInto(const QSize &source, const QSize &box);

// A message as one frame, length included.
QByteArray frame(const Request &request);
QByteArray frame(const Answer &answer);

// Takes the first whole frame off the front of buffer; nothing while the
// frame is not whole. A frame longer than kLongestFrame is refused (false
// in *bad).
std::optional<QByteArray> takeFrame(QByteArray &buffer, bool *bad = nullptr);
inline constexpr quint32 kLongestFrame = 1u << 30;

std::optional<Request> readRequest(const QByteArray &payload);
std::optional<Answer> readAnswer(const QByteArray &payload);

} // namespace PdfJob
