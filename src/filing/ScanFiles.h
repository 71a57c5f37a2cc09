#pragma once
// Stored pages: the whole bytes of a file and its thumbnail (JPEG, quality
// 100, fitted into 380 × 520 pixels and never enlarged).

#include "platform/PdfJob.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QObject;

namespace ScanFiles {

inline constexpr int kPreviewWidth = 380;
inline constexpr int kPreviewHeight = 520;

// The size a picture of that size gets as a thumbnail.
QSize previewSize(const QSize &source);
// Whether the file begins as a PDF does (its name aside).
bool isPdf(const QString &path);
// The thumbnail of a picture or of a PDF's first page (decoded or rendered
// at the thumbnail's size by the PDF worker, within its deadline); *ok false, and
// the placeholder, when the file cannot be read as either (a missing,
// empty, damaged or locked file, a PICT, a text under a picture's name, a
// picture of no size, a PDF the worker did not read in time).
// With text, a PDF's text comes from the same reading (a file that is no
// PDF leaves it empty). *failure says why the PDF worker gave no answer
// (None when it answered, also for a damaged or locked file).
QByteArray preview(const QString &path, bool *ok = nullptr, QString *text = nullptr,
                   PdfJob::Answer::Failure *failure = nullptr);
// The same without waiting: done gets the thumbnail on context's thread,
// unless context has gone by then. A file that is not there gets the
// placeholder at once, done called before this returns.
void previewLater(const QString &path, QObject *context, std::function<void(const QByteArray &thumbnail, bool ok)> done);

// A page file's first page as filing stores it: its thumbnail, whether it
// could be made (false: the placeholder) and, when asked, a PDF's text.
struct FirstPage
{
    QByteArray thumbnail;
    bool ok = false;
    QString text;
    // Why the PDF worker gave no answer (None when it answered): the text,
    // when asked, is then not read at all rather than empty.
    PdfJob::Answer::Failure failure = PdfJob::Answer::Failure::None;
};
// A PDF's first page, or a picture's, without waiting: done gets it on context's thread
// (never before this returns), unless context has gone by then. first: the
// user waits for it, so the PDF worker takes it before its other requests.
void firstPageLater(const QString &path, bool withText, QObject *context,
                    std::function<void(const FirstPage &page)> done, bool first);
// The thumbnail the PDF worker last made of the file as it lies now,
// when it made one (none after the file changed).
std::optional<QByteArray> madeThumbnail(const QString &path);
// JPEG bytes of an image, quality 100.
QByteArray jpeg(const QImage &image);
// The built-in placeholder thumbnail: a PNG of 380 × 520 pixels (readers
// of thumbnails take PNG as well as JPEG data).
QByteArray placeholder();

// The whole file, byte for byte. On failure *ok is false and *stage names
// the step ("Open" or "Read") and *code the error number.
QByteArray readWhole(const QString &path, bool *ok, QString *stage = nullptr, int *code = nullptr);

} // namespace ScanFiles
