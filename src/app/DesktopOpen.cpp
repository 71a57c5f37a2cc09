#include "app/DesktopOpen.h"

#include "app/KtMsgDialog.h"
#include "texts/Languages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace DesktopOpen {

namespace {

const QString kOpener = QStringLiteral("xdg-open");

// xdg-open's own exit codes for a failure: the file is missing (2), no
// method to open it (3), the opening failed (4). Others come from an
// application it ran in the foreground, which is no failure to open.
QString reasonForExit(int code, const QString &path)
{
    if (code == 2)
        return missingReason();
    if (code == 3 || code == 4)
        return noApplicationReason(path);
    return QString();
}

} // namespace

bool openLocal(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (why)
            *why = missingReason();
        return false;
    }
    const QString absolute = info.absoluteFilePath();
    if (QStandardPaths::findExecutable(kOpener).isEmpty()) {
        // No xdg-open: the desktop's own service, when it has one.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
            return true;
        if (why)
            *why = noOpenerReason();
        return false;
    }
    // A child, not a detached start, so that its exit code tells whether a
    // default application was found. Its output goes where the program's
    // goes: an application it runs in the foreground never waits on a pipe.
    auto *opener = new QProcess(QCoreApplication::instance());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(opener, &QProcess::finished, opener, [opener, absolute](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit)
            return;
        const QString reason = reasonForExit(code, absolute);
        if (!reason.isEmpty())
            tell(absolute, reason);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, absolute](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
            tell(absolute, noOpenerReason());
    });
    opener->start(kOpener, {absolute});
    return true;
}

void tell(const QString &path, const QString &why)
{
    KtMsgDialog::Warning(notOpenedText(path), notOpenedExplanation(path, why));
}

QString notOpenedText(const QString &path)
{
    const QString name = QFileInfo(path).fileName().isEmpty() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
    return Languages::replaceFirst(Languages::lookup(QStringLiteral("DesktopOpen.Cons_NotOpened"),
                                                     QStringLiteral("«\u00A0$$\u00A0» n’a pas pu être ouvert.")),
                                   QStringLiteral("$$"), name);
}

QString notOpenedExplanation(const QString &path, const QString &why)
{
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return why + QLatin1Char('\n')
           + Languages::replaceFirst(Languages::lookup(QStringLiteral("DesktopOpen.Cons_Location"),
                                                       QStringLiteral("Emplacement: $$")),
                                     QStringLiteral("$$"), QDir::toNativeSeparators(folder));
}

QString missingReason()
{
    return Languages::lookup(QStringLiteral("DesktopOpen.Cons_Missing"), QStringLiteral("Le fichier n’existe pas."));
}

QString noApplicationReason(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QString kind = type.name();
    if (!type.comment().isEmpty() && type.comment() != type.name())
        kind = type.comment() + QStringLiteral(", ") + type.name();
    return Languages::replaceFirst(
        Languages::lookup(QStringLiteral("DesktopOpen.Cons_NoApplication"),
                          QStringLiteral("Aucune application n’est définie par défaut pour ce type de fichier ($$).")),
        QStringLiteral("$$"), kind);
}

QString noOpenerReason()
{
    return Languages::lookup(QStringLiteral("DesktopOpen.Cons_NoOpener"),
                             QStringLiteral("Ce système n’a aucun programme pour ouvrir les fichiers "
                                            "dans leur application (xdg-open)."));
}

} // namespace DesktopOpen
