/*
 * Sorts files the viewer cannot show by reason and words that reason for the user, turns a PDF
 * worker's answer into a QImage, and asks the worker whether a PDF has pages to draw. The two
 * NotShown functions examine the file afresh and choose among the empty, unreadable and damaged
 * texts, each worded by Place. A failure that pdfPages() hands back can be worded by
 * pdfFailureText(). Only the flag in tellMissingWorker() changes from call to call.
 */
#include "viewer/WebPictures.h"

#include "app/FileTypes.h"
#include "platform/PdfWorker.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <limits>

namespace WebPictures {

bool drawnByTheWebView(const QByteArray &format)
{
    // Both spellings of JPEG are listed because the comparison is exact apart from case: "PNG"
    // matches "png", and an empty format matches nothing.
    static const QList<QByteArray> formats{"jpeg", "jpg", "png", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

// By the version opcode that follows the picture's size and frame (after
// the 512-byte header that PICT files usually carry, or without it).
bool isPict(const QString &file)
{
    // The name alone settles it, before the file is opened: a file with a PICT name counts as one
    // whatever it holds, even when it cannot be read.
    if (ScanType::ImagePict().matchesFileName(file))
        return true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Enough for the later of the two places looked at: 522 plus 4 bytes ends at 526. In a shorter
    // file mid() returns fewer bytes or none, which match neither opcode.
    const QByteArray head = f.read(528);
    const auto versionAt = [&head](int at) {
        // The second pattern begins with a zero byte. QByteArrayLiteral takes its length from the
        // literal; a plain C string would end at that zero and compare as empty.
        return head.mid(at, 2) == QByteArrayLiteral("\x11\x01") || head.mid(at, 4) == QByteArrayLiteral("\x00\x11\x02\xff");
    };
    // The opcode comes after 2 bytes of size and 8 of frame, so at 10 without the header and at
    // 512 + 10 = 522 with it.
    return versionAt(522) || versionAt(10);
}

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
    // A missing file also has size 0; without isFile() it would be called empty instead of
    // damaged.
    return info.isFile() && info.size() == 0;
}

} // namespace

QString pdfNotShownText(const QString &file, Place place)
{
    return isEmptyFile(file) ? emptyText(place) : damagedText(place);
}

QString pictureNotShownText(const QString &file, Place place)
{
    // Emptiness is tested first because isPict() goes by name too: an empty file with a PICT name
    // would otherwise be said to hold a picture in an unknown format.
    return isEmptyFile(file) ? emptyText(place) : isPict(file) ? unreadableText(place) : damagedText(place);
}

QImage pdfPicture(const PdfJob::Answer &answer)
{
    const QSize size = answer.pictureSize;
    const auto format = QImage::Format(answer.pictureFormat);
    // The answer's numbers are checked before QImage is pointed at its bytes, since QImage cannot
    // know how long the buffer is. For example, 50 rows of 400 bytes need 20000 bytes, and an
    // answer with 19999 gives a null picture. The format is a bare number cast to the enum, so it
    // must lie strictly between Format_Invalid and NImageFormats.
    if (answer.outcome != PdfJob::Answer::Outcome::Read || size.isEmpty() || format <= QImage::Format_Invalid
        || format >= QImage::NImageFormats || answer.bytesPerLine <= 0
        || answer.bytesPerLine > std::numeric_limits<int>::max()
        || answer.bytesPerLine * size.height() > answer.pictureBits.size())
        return QImage();
    // The picture keeps the answer's rows alive (shared, not copied: a page
    // is megabytes), read-only: a change to it copies them first.
    auto *kept = new QByteArray(answer.pictureBits);
    // From here the picture owns kept: the cleanup function deletes it when the last QImage
    // sharing these rows goes.
    QImage rows(reinterpret_cast<const uchar *>(kept->constData()), size.width(), size.height(),
                qsizetype(answer.bytesPerLine), format, [](void *bits) { delete static_cast<QByteArray *>(bits); }, kept);
    if (rows.isNull()) {
        // A null QImage has not taken the buffer and never runs the cleanup function, so it is
        // deleted by hand here, and only here.
        delete kept;
        return QImage();
    }
    // Longer rows than the answer's would reach past the size checked above. No delete here: rows
    // owns kept and frees it on return.
    if (rows.bytesPerLine() > answer.bytesPerLine)
        return QImage();
    return rows;
}

QString pdfFailureText(PdfJob::Answer::Failure failure)
{
    using Failure = PdfJob::Answer::Failure;
    // Of the failures with a text, only FileFault blames the file, in step with pdfPages(), which
    // takes it alone as a lasting verdict. The switch has no default, so a compiler can warn when
    // a new Failure has no case.
    switch (failure) {
    case Failure::None:
    case Failure::Stopped:
        return QString();
    case Failure::NoWorker:
        return Languages::lookup(QStringLiteral("WebPictures.Cons_PdfNoWorker"),
                                 QStringLiteral("Le lecteur PDF de Vellumry n’a pas pu être lancé : ce fichier n’a "
                                                "pas été lu, mais il n’est pas en cause. Réinstallez Vellumry."));
    case Failure::TooSlow:
        return Languages::lookup(QStringLiteral("WebPictures.Cons_PdfTooSlow"),
                                 QStringLiteral("Le lecteur PDF n’a pas avancé dans ce fichier à temps : "
                                                "l’ordinateur est sans doute très occupé. Le fichier n’est pas en "
                                                "cause : réessayez dans un moment."));
    case Failure::WorkerBroke:
        return Languages::lookup(QStringLiteral("WebPictures.Cons_PdfWorkerBroke"),
                                 QStringLiteral("Le lecteur PDF a été arrêté ou a répondu de façon incompréhensible, "
                                                "même relancé. Le fichier n’est pas en cause : réessayez ; si cela "
                                                "se répète, réinstallez Vellumry."));
    case Failure::FileFault:
        return Languages::lookup(QStringLiteral("WebPictures.Cons_PdfFileFault"),
                                 QStringLiteral("Ce fichier fait échouer le lecteur PDF : il le bloque, le fait "
                                                "planter ou lui demande trop de mémoire. Il n’est plus lu tant "
                                                "qu’il ne change pas ; ouvrez-le dans une autre application pour "
                                                "l’examiner."));
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

bool tellMissingWorker()
{
    static std::atomic<bool> told{false};
    // exchange() reads and sets the flag in one step, so of two threads asking together just one
    // gets true. Asking uses up the one warning of this run: call it only when ready to show it.
    return !told.exchange(true);
}

QString missingWorkerTitle()
{
    return Languages::lookup(QStringLiteral("WebPictures.Cons_PdfNoWorkerTitle"),
                             QStringLiteral("Les fichiers PDF ne peuvent pas être lus."));
}

QString missingWorkerText()
{
    // The worker's path goes in after the lookup, so a translated text can put its ## wherever its
    // sentence needs it.
    return Languages::replaceFirst(
        Languages::lookup(QStringLiteral("WebPictures.Cons_PdfNoWorkerInfo"),
                          QStringLiteral("Le lecteur PDF de Vellumry (##) n’a pas pu être lancé ; vos fichiers ne "
                                         "sont pas touchés, mais leurs aperçus et leurs textes manquent tant qu’il "
                                         "ne revient pas. Réinstallez Vellumry.")),
        QStringLiteral("##"), QDir::toNativeSeparators(PdfWorker::program()));
}

PdfPages pdfPages(const QString &file, PdfJob::Answer::Failure *failure)
{
    PdfJob::Request request;
    request.want = PdfJob::Request::Pages;
    request.path = file;
    const PdfJob::Answer answer = PdfWorker::shared().ask(std::move(request));
    // Set for every answer, a successful one included, so the caller's variable never keeps an
    // older failure.
    if (failure)
        *failure = answer.failure;
    // A file that crashes or holds the library is one the viewer, on the
    // same library, never draws either; any other failure is the worker's.
    if (answer.outcome == PdfJob::Answer::Outcome::Failed)
        return answer.failure == PdfJob::Answer::Failure::FileFault ? PdfPages::None : PdfPages::Failed;
    if (answer.outcome == PdfJob::Answer::Outcome::Locked)
        return PdfPages::Locked;
    // A read PDF with 0 pages gives None, one with 3 gives Drawn; an outcome other than Read that
    // was not handled above also ends as None.
    return answer.outcome == PdfJob::Answer::Outcome::Read && answer.pages > 0 ? PdfPages::Drawn : PdfPages::None;
}

} // namespace WebPictures
