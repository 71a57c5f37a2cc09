#pragma once
// Stored pages: the whole bytes of a file and its thumbnail (JPEG, quality
// 100, fitted into 380 × 520 pixels and never enlarged).

#include <QByteArray>
#include <QSize>
#include <QString>

class QImage;
class QPdfDocument;

namespace ScanFiles {

inline constexpr int kPreviewWidth = 380;
inline constexpr int kPreviewHeight = 520;

// The size a picture of that size gets as a thumbnail.
QSize previewSize(const QSize &source);
// The thumbnail of a picture or of a PDF's first page (rendered at the
// thumbnail's size); *ok false, and the placeholder, when the file cannot
// be read as either (a missing, empty, damaged or locked file, a PICT, a
// text under a picture's name, a picture of no size).
// A PDF is loaded into *pdf when given, so its caller reads the text from
// the same load (a file that is no PDF leaves *pdf unloaded).
QByteArray preview(const QString &path, bool *ok = nullptr, QPdfDocument *pdf = nullptr);
// JPEG bytes of an image, quality 100.
QByteArray jpeg(const QImage &image);
// The built-in placeholder thumbnail: a PNG of 380 × 520 pixels (readers
// of thumbnails take PNG as well as JPEG data).
QByteArray placeholder();

// The whole file, byte for byte. On failure *ok is false and *stage names
// the step ("Open" or "Read") and *code the error number.
QByteArray readWhole(const QString &path, bool *ok, QString *stage = nullptr, int *code = nullptr);

} // namespace ScanFiles
