#include "viewer/WebPictures.h"

#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "platform/PdfWorker.h"
#include "texts/Languages.h"
#include "viewer/ViewerPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <limits>

namespace WebPictures {

namespace {

// The formats the web engine decodes itself (as QImageReader names them).
bool drawnByTheWebView(const QByteArray &format)
{
    static const QList<QByteArray> formats{"jpeg", "jpg", "png", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

// A stored page holds a few pages, a scan of a whole file some hundreds;
// beyond that the rest is left out rather than filling the caches folder.
constexpr int kMostPages = 500;

// Whether the file is a PICT: by its name, or by the version opcode that
// follows the picture's size and frame (after the 512-byte header that PICT
// files usually carry, or without it).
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

} // namespace

QString damagedText(Place place)
{
    if (place == Place::Entry)
        return Languages::lookup(QStringLiteral("WebPictures.Cons_DamagedFile"),
                                 QStringLiteral("Ce fichier n’a pas pu être lu : il est endommagé ou d’un format "
                                                "inconnu. Ouvrez-le dans une autre application pour l’examiner."));
    return Languages::lookup(QStringLiteral("WebPictures.Cons_Damaged"),
                             QStringLiteral("Cette page n’a pas pu être lue : son fichier est endommagé ou d’un format "
                                            "inconnu. Elle reste entière dans l’archive : ouvrez-la dans une autre "
                                            "application pour l’examiner."));
}

QString unreadableText(Place place)
{
    // No file name: the viewer shows a temporary copy, whose name means
    // nothing to the user.
    if (place == Place::Entry)
        return Languages::lookup(QStringLiteral("WebPictures.Cons_UnreadableFile"),
                                 QStringLiteral("Ce fichier est une image dans un format que Vellumry ne sait pas "
                                                "afficher (par exemple PICT) : ouvrez-le dans une autre application "
                                                "pour le voir."));
    return Languages::lookup(QStringLiteral("WebPictures.Cons_Unreadable"),
                             QStringLiteral("Cette page est une image dans un format que Vellumry ne sait pas afficher "
                                            "(par exemple PICT). Elle reste entière dans l’archive : ouvrez-la dans "
                                            "une autre application pour la voir."));
}

QString emptyText(Place place)
{
    if (place == Place::Entry)
        return Languages::lookup(QStringLiteral("WebPictures.Cons_EmptyFile"),
                                 QStringLiteral("Ce fichier est vide (0 octet) : il n’a rien à montrer."));
    return Languages::lookup(QStringLiteral("WebPictures.Cons_Empty"),
                             QStringLiteral("Cette page ne peut pas être affichée : son fichier dans l’archive est vide "
                                            "(0 octet), il n’y a rien à ouvrir."));
}

namespace {

bool isEmptyFile(const QString &file)
{
    const QFileInfo info(file);
    return info.isFile() && info.size() == 0;
}

} // namespace

QString pdfNotShownText(const QString &file, Place place)
{
    return isEmptyFile(file) ? emptyText(place) : damagedText(place);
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

Shown forWebView(const QString &file, const QString &folder, Place place)
{
    Shown shown;
    const QString name = QFileInfo(file).fileName();
    QImageReader probe(file);
    probe.setDecideFormatFromContent(true);
    const QByteArray format = probe.format();
    if (drawnByTheWebView(format)) {
        shown.files << file;
        return shown;
    }
    if (!format.isEmpty() && probe.canRead()) {
        const int count = std::clamp(probe.imageCount(), 1, kMostPages);
        for (int page = 0; page < count; ++page) {
            QImageReader reader(file, format);
            reader.setAutoTransform(true);
            if (page > 0 && !reader.jumpToImage(page))
                break;
            const QImage image = reader.read();
            if (image.isNull())
                break;
            const QString target = folder.isEmpty() ? QString()
                                                    : FileNames::freeTarget(QDir(folder).filePath(
                                                          name + QLatin1Char('.') + QString::number(page + 1) + QStringLiteral(".png")));
            QImageWriter writer(target, "png");
            if (target.isEmpty() || !writer.write(image)) {
                // No room for the copy (a full disk): said as the system says it.
                shown.files.clear();
                shown.message = QDir::toNativeSeparators(target) + QLatin1Char('\n') + writer.errorString();
                return shown;
            }
            shown.files << target;
        }
        if (!shown.files.isEmpty())
            return shown;
    }
    shown.message = isEmptyFile(file) ? emptyText(place) : isPict(file) ? unreadableText(place) : damagedText(place);
    return shown;
}

} // namespace WebPictures
