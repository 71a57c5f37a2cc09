#include "viewer/WebPictures.h"

#include "app/FileTypes.h"
#include "platform/PdfWorker.h"
#include "texts/Languages.h"

#include <QFile>
#include <QImage>

#include <limits>

namespace WebPictures {

bool drawnByTheWebView(const QByteArray &format)
{
    static const QList<QByteArray> formats{"jpeg", "jpg", "png", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

// By the version opcode that follows the picture's size and frame (after
// the 512-byte header that PICT files usually carry, or without it).
bool isPict(const QString &file)
{
    if (ScanType::ImagePict().matchesFileName(file))
        return true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(528);
    const auto versionAt = [&head](int at) {
        return head.mid(at, 2) == QByteArrayLiteral("\x11\x01") || head.mid(at, 4) == QByteArrayLiteral("\x00\x11\x02\xff");
    };
    return versionAt(522) || versionAt(10);
}

QString damagedText()
{
    return Languages::lookup(QStringLiteral("WebPictures.Cons_Damaged"),
                             QStringLiteral("Cette page n’a pas pu être lue : son fichier est endommagé ou d’un format "
                                            "inconnu. Elle reste entière dans l’archive : ouvrez-la dans une autre "
                                            "application pour l’examiner."));
}

QString unreadableText()
{
    // No file name: the viewer shows a temporary copy, whose name means
    // nothing to the user.
    return Languages::lookup(QStringLiteral("WebPictures.Cons_Unreadable"),
                             QStringLiteral("Cette page est une image dans un format que Vellumry ne sait pas afficher "
                                            "(par exemple PICT). Elle reste entière dans l’archive : ouvrez-la dans "
                                            "une autre application pour la voir."));
}

QImage pdfPicture(const PdfJob::Answer &answer)
{
    const QSize size = answer.pictureSize;
    const auto format = QImage::Format(answer.pictureFormat);
    if (answer.outcome != PdfJob::Answer::Outcome::Read || size.isEmpty() || format <= QImage::Format_Invalid
        || format >= QImage::NImageFormats || answer.bytesPerLine <= 0
        || answer.bytesPerLine > std::numeric_limits<int>::max()
        || answer.bytesPerLine * size.height() > answer.pictureBits.size())
        return QImage();
    // The picture keeps the answer's rows alive (shared, not copied: a page
    // is megabytes), read-only: a change to it copies them first.
    auto *kept = new QByteArray(answer.pictureBits);
    QImage rows(reinterpret_cast<const uchar *>(kept->constData()), size.width(), size.height(),
                qsizetype(answer.bytesPerLine), format, [](void *bits) { delete static_cast<QByteArray *>(bits); }, kept);
    if (rows.isNull()) {
        delete kept;
        return QImage();
    }
    if (rows.bytesPerLine() > answer.bytesPerLine)
        return QImage();
    return rows;
}

PdfPages pdfPages(const QString &file)
{
    PdfJob::Request request;
    request.want = PdfJob::Request::Pages;
    request.path = file;
    const PdfJob::Answer answer = PdfWorker::shared().ask(std::move(request));
    if (answer.outcome == PdfJob::Answer::Outcome::Locked)
        return PdfPages::Locked;
    return answer.outcome == PdfJob::Answer::Outcome::Read && answer.pages > 0 ? PdfPages::Drawn : PdfPages::None;
}

} // namespace WebPictures
