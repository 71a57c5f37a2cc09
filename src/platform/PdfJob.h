#pragma once
// What the program asks of its PDF worker and what the worker answers, and
// how both travel over the worker's standard input and output: each message
// is one frame, a 4-byte big-endian length followed by that many bytes of a
// QDataStream. Qt Core only: the program's side needs no PDF library, and
// the worker's pictures travel as raw pixel rows that the caller makes a
// QImage of.
//
// While it works on a request the worker sends an empty frame (a length of
// 0) each time it has taken a step: the request taken, the file loaded,
// each page's text. The program's deadline counts from the last step, so a
// long file read steadily is read whole while one that loops is stopped.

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
        Failed      // no answer: see failure
    };
    // Why a request was answered Failed: told by the program's side, never
    // sent by the worker.
    enum class Failure : quint8 {
        None,
        Stopped,    // given up by the program (a quit, a cancelled wait)
        NoWorker,   // the worker could not be started (missing, not executable)
        TooSlow,    // the worker took no step for too long without working
                    // (a machine too busy, the worker stopped): asked again later
        WorkerBroke,// the worker ended from outside (killed) or answered
                    // garbage, too much or out of step, also when started afresh
        FileFault   // the worker crashed, passed its memory limit or looped on
                    // this very file: the file is not read again until it changes
    };
    quint64 id = 0;
    Outcome outcome = Outcome::Failed;
    Failure failure = Failure::None;
    QString problem; // the failure as the system or the worker told it (for the log)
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
// frame is not whole. A frame longer than longest is refused (true in
// *bad) as soon as its length has come.
inline constexpr quint32 kLongestFrame = 1u << 30;
std::optional<QByteArray> takeFrame(QByteArray &buffer, bool *bad = nullptr, quint32 longest = kLongestFrame);

// The step the worker reports while it reads (an empty frame).
QByteArray stepFrame();

// The most text an answer carries, in characters: far above any real
// document (a 5,000-page text file holds about 15 million); the worker
// leaves out the pages past it.
inline constexpr qsizetype kLongestText = 64 * 1024 * 1024;
// The longest answer to a request: a picture no larger than its box, a
// text no longer than kLongestText, and a little for the rest.
quint32 longestAnswer(const Request &request);

// How the worker ends when the file it reads is at fault: its memory
// limit passed, or crashed in the library.
inline constexpr int kExitOutOfMemory = 3;
inline constexpr int kExitCrashed = 4;

std::optional<Request> readRequest(const QByteArray &payload);
std::optional<Answer> readAnswer(const QByteArray &payload);

} // namespace PdfJob
