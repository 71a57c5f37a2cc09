/*
 * Supplies the texts the store shows to the user, and sorts SQLite and system error codes into
 * causes. Sentences are looked up by key, with a French text passed beside the key, or taken from
 * the system's own error texts. A failed write runs through causeOf, causeText, nextStep and
 * nothingLostText, whose answers writeFailureExplanation joins as lines; a refused opening runs
 * through refusalReason and refusedExplanation. The only state kept here is a flag that is set
 * once a disk error has been put into words and cleared by diskReadAgain.
 */
#include "store/StoreText.h"

#include "app/KtDate.h"
#include "app/KtModuleText.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sqlite3.h>


// The shared normal form and keyword list of the application module.

namespace StoreText {

QString clear(const QString &input, bool strict)
{
    return KtModule::SubClearString(input, strict);
}

QString keyWords(const QString &text)
{
    return KtModule::SubKeyWordList(text);
}

// SearchText::build puts this text into Item.Search. When the form of a date changes here, stored
// search texts keep the old form until SearchText::rebuild has run.
QString displayDate(const QDate &date)
{
    return KtDate::AutoDate(date, false);
}

} // namespace StoreText

namespace StoreText {
QString errorText()
{
    return Languages::Cons_Error();
}
} // namespace StoreText

namespace StoreText {
// A translation must keep the "$$" mark, since that is where the name goes. The no-break spaces
// hold the quotation marks to the name when the line wraps.
QString badNameText(const QString &name)
{
    const QString text = Languages::lookup(QStringLiteral("Store.Cons_BadName"),
                                           QStringLiteral("Le nom «\u00A0$$\u00A0» ne peut pas servir de nom de fichier."));
    return Languages::replaceFirst(text, QStringLiteral("$$"), name);
}
QString restoreSameFileText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_RestoreSameFile"),
                             QStringLiteral("Le fichier choisi est la base de données ouverte."));
}

QString copyGivenUpText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_CopyGivenUp"),
                             QStringLiteral("La copie a été annulée : l’autre base de données n’a pas été modifiée."));
}
} // namespace StoreText

namespace StoreText {
QString openRefusedText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_OpenRefused"),
                             QStringLiteral("La base de données n’a pas pu être ouverte."));
}

// Gives one sentence for each reason. None shares the general "cannot be read" text with
// Unreadable, so the answer is not empty even when no reason was recorded. The switch has no
// default, which lets a compiler warn when a new Refusal value is not handled.
QString refusalReason(ArchiveFiles::Refusal why)
{
    using R = ArchiveFiles::Refusal;
    switch (why) {
    case R::Missing:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedMissing"), QStringLiteral("Le fichier n’existe pas."));
    case R::Empty:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedEmpty"), QStringLiteral("Le fichier est vide."));
    case R::Busy:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedBusy"),
                                 QStringLiteral("Le fichier est utilisé par un autre programme. Réessayez une fois "
                                                "qu’il l’aura libéré."));
    case R::NotDatabase:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedNotDatabase"),
                                 QStringLiteral("Le fichier n’est pas une base de données Tervox Vellumry."));
    case R::Damaged:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedDamaged"), QStringLiteral("Le fichier est endommagé."));
    case R::NotArchive:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedNotArchive"),
                                 QStringLiteral("Le fichier est une base de données d’un autre programme."));
    case R::UpgradeFailed:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedUpgrade"),
                                 QStringLiteral("Le fichier n’a pas pu être mis à jour vers la version actuelle."));
    case R::DiskFull:
        return Languages::lookup(QStringLiteral("Store.Cons_DiskFull"),
                                 QStringLiteral("Le disque est plein. Libérez de la place puis recommencez."));
    case R::WriteFailed:
        return Languages::lookup(QStringLiteral("Store.Cons_WriteFailed"),
                                 QStringLiteral("Le dossier des bases de données n’a pas pu être écrit "
                                                "(erreur du disque ou droits d’accès)."));
    case R::ReadOnlyOlder:
        return Languages::lookup(QStringLiteral("Store.Cons_RefusedReadOnlyOlder"),
                                 QStringLiteral("Le fichier est d’une version plus ancienne qui doit être mise à jour "
                                                "avant d’être lue, mais il ne peut pas être écrit. Copiez-le dans un "
                                                "dossier accessible en écriture (le dossier des bases de données, par "
                                                "exemple) et ouvrez la copie."));
    case R::None:
    case R::Unreadable:
        break;
    }
    return Languages::lookup(QStringLiteral("Store.Cons_RefusedUnreadable"),
                             QStringLiteral("Le fichier ne peut pas être lu (droits d’accès ou erreur du disque)."));
}

// Puts together up to four lines: path, reason, the note that the file was not changed, and a
// hint. Damaged gets all four; DiskFull leaves out the note, as an upgrade may have written to the
// file; Busy leaves out the hint.
QString refusedExplanation(const QString &path, ArchiveFiles::Refusal why)
{
    using R = ArchiveFiles::Refusal;
    QStringList lines{QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), refusalReason(why)};
    // Only an upgrade writes to a file the opening refuses.
    if (why != R::UpgradeFailed && why != R::DiskFull && why != R::WriteFailed)
        lines << Languages::lookup(QStringLiteral("Store.Cons_RefusedKept"), QStringLiteral("Le fichier n’a pas été modifié."));
    // A file in use is sound: trying again is the next step, not a backup.
    if (why == R::Busy)
        return lines.join(QLatin1Char('\n'));
    // The menu entry's name comes from Languages::Cons_Restore instead of being written into the
    // sentence, so the hint follows that text when it changes.
    lines << Languages::replaceFirst(
        Languages::lookup(QStringLiteral("Store.Cons_RefusedHint"),
                          QStringLiteral("Vous pouvez restaurer une sauvegarde («\u00A0$$\u00A0» du menu Fichier) "
                                         "ou ouvrir une autre base de données.")),
        QStringLiteral("$$"), Languages::Cons_Restore());
    return lines.join(QLatin1Char('\n'));
}

QString noArchiveOpenText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_NoArchiveOpen"),
                             QStringLiteral("Aucune base de données n’est ouverte: il n’y a rien à sauvegarder."));
}
} // namespace StoreText

namespace StoreText {
QString archiveGoneText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_ArchiveGone"),
                             QStringLiteral("Le fichier de l’archive n’existe plus."));
}

// The path is made absolute, not canonical: QFileInfo gives an empty canonical path for a file
// that does not exist, which is the very case told here.
QString archiveGoneExplanation(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QLatin1Char('\n')
           + Languages::lookup(QStringLiteral("Store.Cons_ArchiveGoneWhy"),
                               QStringLiteral("Le dossier ou le disque qui le contenait a été supprimé ou retiré. "
                                              "Cette modification n’a pas été enregistrée."))
           + QLatin1Char('\n')
           + Languages::lookup(QStringLiteral("Store.Cons_ArchiveGoneHint"),
                               QStringLiteral("Quittez Vellumry, remettez le fichier à cette place (rebranchez le "
                                              "disque, rétablissez le dossier), puis redémarrez."));
}

QString archiveReplacedText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_ArchiveReplaced"),
                             QStringLiteral("Le fichier de l’archive a été remplacé."));
}

// Unlike archiveGoneExplanation, this is for a path where a file does exist, only not the one that
// was opened. The text promises that the new file was not touched, so it fits only where the write
// was given up before reaching it.
QString archiveReplacedExplanation(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QLatin1Char('\n')
           + Languages::lookup(QStringLiteral("Store.Cons_ArchiveReplacedWhy"),
                               QStringLiteral("Un autre fichier a été mis à sa place depuis son ouverture. Cette "
                                              "modification n’a pas été enregistrée, et le fichier mis à sa place "
                                              "n’a pas été touché."))
           + QLatin1Char('\n')
           + Languages::lookup(QStringLiteral("Store.Cons_ArchiveReplacedHint"),
                               QStringLiteral("Quittez Vellumry et redémarrez pour ouvrir le fichier qui est "
                                              "maintenant à cette place, ou remettez-y l’ancien fichier."));
}
} // namespace StoreText

namespace StoreText {
// Picks the most exact reason at hand: the caller's message, then the system's text for code, then
// the general write failure. code is an errno value; 0 or less means none is known and is skipped,
// as strerror would have no failure to describe.
QString fileFailure(const QString &path, int code, const QString &message)
{
    QString reason = message;
    if (reason.isEmpty() && code > 0)
        reason = QString::fromLocal8Bit(std::strerror(code));
    if (reason.isEmpty())
        reason = refusalReason(ArchiveFiles::Refusal::WriteFailed);
    return reason + QLatin1Char('\n') + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}
} // namespace StoreText

namespace StoreText {
QString readOnlyText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_ReadOnly"),
                             QStringLiteral("Les modifications de cette base de données ne peuvent pas être enregistrées."));
}

// The place is shown as given, with only its separators adapted; a relative path is not made
// absolute here. It need not be the archive itself, as the caller chooses what to name.
QString readOnlyExplanation(const QString &where, const QString &reason)
{
    return QDir::toNativeSeparators(where) + QLatin1Char('\n') + reason + QLatin1Char('\n')
           + Languages::lookup(QStringLiteral("Store.Cons_ReadOnlyHint"),
                               QStringLiteral("Les documents peuvent être consultés. Pour classer ou modifier, "
                                              "rendez le fichier et son dossier accessibles en écriture, puis "
                                              "rouvrez la base de données."));
}

// whyReadOnly gives the reason and fills in the place it applies to. No reason gives an empty
// text, which a caller must take as nothing to show.
QString readOnlyExplanationFor(const QString &archivePath)
{
    QString where;
    const QString why = ArchiveFiles::whyReadOnly(archivePath, &where);
    return why.isEmpty() ? QString() : readOnlyExplanation(where, why);
}

QString notFiledText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_NotFiled"), QStringLiteral("Le document n’a pas été classé."));
}

QString notSavedText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_NotSaved"),
                             QStringLiteral("Les modifications du document n’ont pas été enregistrées."));
}

// Sorts a failed SQLite call into a cause, asking the system code first because it is the more
// exact of the two. An I/O error that came with ENOSPC is thus DiskFull and not DiskError. Without
// an SQLite error the answer is Other whatever systemCode holds, and so it is for a refused
// permission or a read-only file system.
Cause causeOf(int sqliteCode, int systemCode, const QString &archivePath)
{
    // A file or folder that may not be written is told by why (whyReadOnly).
    if (sqliteCode == 0 || systemCode == EROFS || systemCode == EACCES || systemCode == EPERM)
        return Cause::Other;
    if (systemCode == ENOSPC || systemCode == EDQUOT)
        return Cause::DiskFull;
    if (systemCode == EFBIG)
        return Cause::SizeLimit;
    // These codes point to the device itself. They count only for the SQLite results below that do
    // not settle the matter alone: a corrupt database or a file that could not be opened.
    const bool diskFailed = systemCode == EIO || systemCode == ENXIO || systemCode == ENODEV || systemCode == ERANGE;
    // The low byte is the primary result code; extended codes add detail above it.
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_TOOBIG:
        return Cause::TooBig;
    case SQLITE_IOERR:
        // This extended code reports a lack of memory during I/O, so the disk is not blamed. It
        // needs the full code, as the low byte alone looks like any other I/O error.
        return sqliteCode == SQLITE_IOERR_NOMEM ? Cause::Other : Cause::DiskError;
    case SQLITE_CORRUPT:
        return diskFailed ? Cause::DiskError : Cause::Other;
    case SQLITE_CANTOPEN:
        // The condition groups as (diskFailed || file exists) ? DiskError : Other. A file that is
        // there but cannot be opened is put down to the disk, permissions having been sorted out
        // above; with an empty path only diskFailed can decide.
        return diskFailed || (!archivePath.isEmpty() && QFileInfo::exists(archivePath)) ? Cause::DiskError
                                                                                          : Cause::Other;
    default:
        return Cause::Other;
    }
}

// The counterpart of causeOf for plain file operations, where there is no SQLite result. 0 and
// permission errors fall to Other, so the caller has to find other words for them.
Cause causeOfFileError(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return Cause::DiskFull;
    case EFBIG:
        return Cause::SizeLimit;
    case EIO:
    case ENXIO:
    case ENODEV:
        return Cause::DiskError;
    default:
        return Cause::Other;
    }
}

// Other gives an empty text, so callers test the cause before adding this as a line.
QString causeText(Cause cause, int systemCode)
{
    switch (cause) {
    case Cause::DiskError:
        return Languages::lookup(QStringLiteral("Store.Cons_DiskError"),
                                 QStringLiteral("Le disque n’a pas pu être lu ou écrit (erreur du disque)."));
    case Cause::DiskFull:
        // The system's text keeps a full disk (ENOSPC) apart from a used-up quota (EDQUOT), which
        // share this cause. The general sentence serves when only SQLite reported the lack of
        // space.
        if (systemCode > 0)
            return QString::fromLocal8Bit(std::strerror(systemCode));
        return Languages::lookup(QStringLiteral("Store.Cons_DiskFullCause"), QStringLiteral("Le disque est plein."));
    case Cause::SizeLimit:
        // EFBIG stands in when no system code is known, since strerror(0) would describe no error
        // at all.
        return QString::fromLocal8Bit(std::strerror(systemCode > 0 ? systemCode : EFBIG));
    case Cause::TooBig:
        return Languages::lookup(QStringLiteral("Store.Cons_TooBig"),
                                 QStringLiteral("Un fichier est trop grand pour être enregistré dans la base de "
                                                "données."));
    case Cause::Other:
        break;
    }
    return QString();
}

// Advises on what to do about a cause. The place matters only for DiskFull and SizeLimit, where a
// backup can simply go elsewhere while the archive is bound to its folder. Other has no advice and
// gives an empty text.
QString nextStep(Cause cause, Place place)
{
    const bool backup = place == Place::Backup;
    switch (cause) {
    case Cause::DiskError:
        return Languages::lookup(QStringLiteral("Store.Cons_DiskErrorHint"),
                                 QStringLiteral("Vérifiez le disque ou rebranchez-le, puis recommencez."));
    case Cause::DiskFull:
        return backup ? Languages::lookup(QStringLiteral("Store.Cons_FullBackupHint"),
                                          QStringLiteral("Libérez de la place sur ce disque ou choisissez un autre "
                                                         "emplacement pour la sauvegarde."))
                      : Languages::lookup(QStringLiteral("Store.Cons_FullHint"),
                                          QStringLiteral("Libérez de la place sur ce disque, puis recommencez."));
    case Cause::SizeLimit:
        return backup ? Languages::lookup(QStringLiteral("Store.Cons_SizeLimitBackupHint"),
                                          QStringLiteral("Choisissez pour la sauvegarde un autre emplacement, sur un "
                                                         "disque qui accepte de plus grands fichiers."))
                      : Languages::lookup(QStringLiteral("Store.Cons_SizeLimitHint"),
                                          QStringLiteral("Choisissez dans les préférences un autre dossier pour les "
                                                         "bases de données, sur un disque qui accepte de plus grands "
                                                         "fichiers, puis recommencez."));
    case Cause::TooBig:
        return Languages::lookup(QStringLiteral("Store.Cons_TooBigHint"),
                                 QStringLiteral("Réduisez le fichier (moins de pages, une résolution plus faible), "
                                                "puis recommencez."));
    case Cause::Other:
        break;
    }
    return QString();
}

// The sentence is a promise to the user, and nothing here checks it: the caller must pass what
// really stayed unchanged, after any rollback. DatabaseAndForm leaves the switch and takes the
// widest promise at the end.
QString nothingLostText(Unchanged unchanged)
{
    switch (unchanged) {
    case Unchanged::Database:
        return Languages::lookup(QStringLiteral("Store.Cons_NothingLostArchive"),
                                 QStringLiteral("Rien n’a été perdu: la base de données est restée telle quelle."));
    case Unchanged::List:
        return Languages::lookup(QStringLiteral("Store.Cons_NothingLostList"),
                                 QStringLiteral("Rien de ce qui est enregistré n’a été perdu; la liste montre ce "
                                                "qu’elle montrait."));
    case Unchanged::DatabaseAndForm:
        break;
    }
    return Languages::lookup(QStringLiteral("Store.Cons_NothingLost"),
                             QStringLiteral("Rien n’a été perdu: la base de données, la fiche et les fichiers à "
                                            "classer sont restés tels quels."));
}

namespace {
// Set by diskErrorExplanation, and by writeFailureExplanation when the cause is DiskError. Being
// atomic, it can be set and read from different threads without a data race.
std::atomic<bool> g_diskErrorTold{false};
} // namespace

bool diskErrorTold()
{
    return g_diskErrorTold.load();
}

// Clears the flag, so that diskErrorTold answers false until the next disk error is explained.
void diskReadAgain()
{
    g_diskErrorTold = false;
}

// Building this text also marks the disk error as told, so call it only when the text is going to
// be shown. An empty path leaves out its line.
QString diskErrorExplanation(const QString &path, Unchanged unchanged)
{
    g_diskErrorTold = true;
    QStringList lines{causeText(Cause::DiskError)};
    if (!path.isEmpty())
        lines << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    lines << nextStep(Cause::DiskError) << nothingLostText(unchanged);
    return lines.join(QLatin1Char('\n'));
}

// Joins reason, path, next step and what stayed unchanged, one per line. The path is left out when
// empty and the next step when the cause is Other. sqliteCode may be an extended code; message is
// the database's own text and is used only when nothing more exact is known.
QString writeFailureExplanation(const QString &archivePath, int sqliteCode, const QString &message, int systemCode,
                                Unchanged unchanged)
{
    const Cause cause = causeOf(sqliteCode, systemCode, archivePath);
    // A file SQLite could open for reading only: the system says why.
    constexpr int kSqliteReadOnly = 8;
    // The low byte also catches the extended read-only codes: SQLITE_READONLY_DBMOVED is 1032, and
    // 1032 & 0xff is 8. For other codes, or without a path, whyReadOnly is not asked and the text
    // stays empty.
    const QString readOnly = (sqliteCode & 0xff) == kSqliteReadOnly && !archivePath.isEmpty()
                                 ? ArchiveFiles::whyReadOnly(archivePath)
                                 : QString();
    QStringList lines;
    // The first match gives the reason, so the order of the branches matters: a known cause, the
    // system's words, the read-only reason, the general write failure with the message in
    // brackets, then the message alone. From refusalForWrite, UpgradeFailed is taken to mean that
    // the code is no write failure, as in isWriteFailure. When no branch applies the text starts
    // with the path.
    if (cause != Cause::Other)
        lines << causeText(cause, systemCode);
    else if (systemCode > 0 && ArchiveFiles::refusalForWrite(sqliteCode) != ArchiveFiles::Refusal::UpgradeFailed)
        lines << QString::fromLocal8Bit(std::strerror(systemCode));
    else if (!readOnly.isEmpty())
        lines << readOnly;
    else if (ArchiveFiles::refusalForWrite(sqliteCode) == ArchiveFiles::Refusal::WriteFailed)
        lines << refusalReason(ArchiveFiles::Refusal::WriteFailed)
                     + (message.isEmpty() ? QString() : QStringLiteral(" (") + message + QLatin1Char(')'));
    else if (!message.isEmpty())
        lines << message;
    if (!archivePath.isEmpty())
        lines << QDir::toNativeSeparators(QFileInfo(archivePath).absoluteFilePath());
    if (cause != Cause::Other)
        lines << nextStep(cause, Place::Archive);
    // Only a disk error sets the flag; a full disk or an oversized file leaves it as it was.
    if (cause == Cause::DiskError)
        g_diskErrorTold = true;
    lines << nothingLostText(unchanged);
    return lines.join(QLatin1Char('\n'));
}

// True when causeOf finds a cause or refusalForWrite answers something other than UpgradeFailed.
// Code 0 is ruled out first, so a leftover system code alone does not turn a successful call into
// a failure.
bool isWriteFailure(int sqliteCode, int systemCode, const QString &archivePath)
{
    return sqliteCode != 0
           && (causeOf(sqliteCode, systemCode, archivePath) != Cause::Other
               || ArchiveFiles::refusalForWrite(sqliteCode) != ArchiveFiles::Refusal::UpgradeFailed);
}

QString readOnlyOlderText()
{
    return Languages::lookup(
        QStringLiteral("Store.Cons_ReadOnlyOlder"),
        QStringLiteral("Cette base de données est d’une version plus ancienne: elle est affichée sans être mise à "
                       "jour, et la recherche peut ne pas trouver tous les documents. Pour la mettre à jour, "
                       "ouvrez-la une fois là où elle peut être écrite (une copie dans le dossier des bases de "
                       "données, par exemple)."));
}
} // namespace StoreText
