#include "store/StoreText.h"

#include "app/KtDate.h"
#include "app/KtModuleText.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>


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
} // namespace StoreText

namespace StoreText {
QString openRefusedText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_OpenRefused"),
                             QStringLiteral("La base de données n’a pas pu être ouverte."));
}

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
                                 QStringLiteral("Le fichier est utilisé par un autre programme."));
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

QString refusedExplanation(const QString &path, ArchiveFiles::Refusal why)
{
    using R = ArchiveFiles::Refusal;
    QStringList lines{QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), refusalReason(why)};
    // Only an upgrade writes to a file the opening refuses.
    if (why != R::UpgradeFailed && why != R::DiskFull && why != R::WriteFailed)
        lines << Languages::lookup(QStringLiteral("Store.Cons_RefusedKept"), QStringLiteral("Le fichier n’a pas été modifié."));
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
} // namespace StoreText

namespace StoreText {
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

QString readOnlyExplanation(const QString &where, const QString &reason)
{
    return QDir::toNativeSeparators(where) + QLatin1Char('\n') + reason + QLatin1Char('\n')
           + Languages::lookup(QStringLiteral("Store.Cons_ReadOnlyHint"),
                               QStringLiteral("Les documents peuvent être consultés. Pour classer ou modifier, "
                                              "rendez le fichier et son dossier accessibles en écriture, puis "
                                              "rouvrez la base de données."));
}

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

QString writeFailureExplanation(const QString &archivePath, int sqliteCode, const QString &message, int systemCode,
                                Unchanged unchanged)
{
    const ArchiveFiles::Refusal why = ArchiveFiles::refusalForWrite(sqliteCode);
    // A file SQLite could open for reading only: the system says why.
    constexpr int kSqliteReadOnly = 8;
    const QString readOnly = (sqliteCode & 0xff) == kSqliteReadOnly && !archivePath.isEmpty()
                                 ? ArchiveFiles::whyReadOnly(archivePath)
                                 : QString();
    QStringList lines;
    if (systemCode > 0 && why != ArchiveFiles::Refusal::UpgradeFailed)
        lines << QString::fromLocal8Bit(std::strerror(systemCode));
    else if (!readOnly.isEmpty())
        lines << readOnly;
    else if (why == ArchiveFiles::Refusal::DiskFull)
        lines << refusalReason(why);
    else if (why == ArchiveFiles::Refusal::WriteFailed)
        lines << refusalReason(why) + (message.isEmpty() ? QString() : QStringLiteral(" (") + message + QLatin1Char(')'));
    else if (!message.isEmpty())
        lines << message;
    if (!archivePath.isEmpty())
        lines << QDir::toNativeSeparators(QFileInfo(archivePath).absoluteFilePath());
    if (unchanged == Unchanged::Database)
        lines << Languages::lookup(QStringLiteral("Store.Cons_NothingLostArchive"),
                                   QStringLiteral("Rien n’a été perdu: la base de données est restée telle quelle."));
    else
        lines << Languages::lookup(QStringLiteral("Store.Cons_NothingLost"),
                                   QStringLiteral("Rien n’a été perdu: la base de données, la fiche et les fichiers à "
                                                  "classer sont restés tels quels."));
    return lines.join(QLatin1Char('\n'));
}

bool isWriteFailure(int sqliteCode)
{
    return sqliteCode != 0 && ArchiveFiles::refusalForWrite(sqliteCode) != ArchiveFiles::Refusal::UpgradeFailed;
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
