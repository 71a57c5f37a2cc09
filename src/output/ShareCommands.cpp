/*
 * Finds a free archive name, packs a folder into it with zip and renames the result into the share
 * folder; apart from that, builds the command line of a mail composer and starts it. The archive
 * functions keep no state, so the caller carries the path from archivePath() to zip() and on to
 * moveToShareFolder(). On the mail side the result of command() goes to run(), which refuses an
 * empty program.
 */
#include "output/ShareCommands.h"

#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ShareArchive {

QString archivePath(const QString &cachesFolder, qsizetype count)
{
    const QDir caches(cachesFolder);
    const QString base = QStringLiteral("Vellumry_") + QString::number(count) + QStringLiteral("_Files");
    QString path = caches.filePath(base + QStringLiteral(".zip"));
    // exists() follows links and answers false for one whose target is gone, so such a link is
    // asked for separately and counts as taken. With Vellumry_3_Files.zip and
    // Vellumry_3_Files_1.zip present the result is Vellumry_3_Files_2.zip.
    for (qint64 k = 1; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++k)
        path = caches.filePath(base + QLatin1Char('_') + QString::number(k) + QStringLiteral(".zip"));
    return path;
}

CommandResult zip(const QString &archive, const QString &folder)
{
    // zip adds to an archive that already exists, so the path has to be a free one, as
    // archivePath() gives; otherwise old entries would stay in it.
    return CommandRunner::run(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-j"), QStringLiteral("-X"),
                                                      archive, folder},
                              10 * 60 * 1000);
}

bool moveToShareFolder(const QString &archive, const QString &target, QString *message)
{
    // rename() refuses a target that exists, and copies the file when a plain rename is not
    // possible, as between two file systems.
    QFile file(archive);
    if (file.rename(target))
        return true;
    if (message) {
        const QString text = Languages::lookup(
            QStringLiteral("Share.Cons_ZipNotMoved"),
            QStringLiteral("L’archive zip n’a pas pu être placée dans le dossier de partage ($$). "
                           "Elle se trouve ici :"));
        *message = QString(text).replace(QStringLiteral("$$"), QDir::toNativeSeparators(target)) + QLatin1Char('\n')
                   + QDir::toNativeSeparators(archive) + QLatin1Char('\n') + file.errorString();
    }
    return false;
}

} // namespace ShareArchive

namespace MailHandOff {

QString body()
{
    return QStringLiteral("\n\n\n");
}

bool offered(bool useSystemShare, int mailClient)
{
    // These are the cases for which command() names a program; the two conditions have to change
    // together.
    return useSystemShare || (mailClient >= 0 && mailClient <= 2);
}

Command command(bool useSystemShare, int mailClient, const QString &file, const QString &subject)
{
    if (useSystemShare || mailClient == 0 || mailClient == 1) {
        Command c{QStringLiteral("xdg-email"),
                  {QStringLiteral("--subject"), subject, QStringLiteral("--body"), body()}};
        // Without a file the option is left out too, or it would stand there without its path.
        if (!file.isEmpty())
            c.arguments << QStringLiteral("--attach") << file;
        return c;
    }
    if (mailClient == 2) {
        // The compose argument is one list of name='value' pairs: the URL is
        // encoded whole (quotes and commas included) so no path can end the
        // value early.
        QString compose;
        if (!file.isEmpty()) {
            // The slash is exempt from encoding so the path keeps its folders: "/tmp/a b,c.pdf"
            // becomes "/tmp/a%20b%2Cc.pdf". A file URL needs the absolute path.
            const QByteArray encoded = QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/");
            compose = QStringLiteral("attachment='file://") + QString::fromLatin1(encoded) + QLatin1Char('\'');
        }
        return Command{QStringLiteral("thunderbird"), {QStringLiteral("-compose"), compose}};
    }
    return Command{};
}

bool run(const Command &command, QString *output, int waitMs)
{
    if (command.program.isEmpty())
        return false;
    // Owned by nobody while it runs: a composer still open when the wait
    // ends lives on, and its process object goes when it finishes.
    auto *process = new QProcess;
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    // A composer that reads its input meets the end at once instead of waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    // Merged, so that readAll() below also returns what was written to standard error.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    // This wait comes on top of waitMs: with the default a call can block for about 20 seconds.
    if (!process->waitForStarted(10000)) {
        if (output)
            *output = command.program + QStringLiteral(": ") + process->errorString();
        delete process;
        return false;
    }
    // waitForFinished() also answers false for a process that has already ended, so the state
    // decides whether it is really still running.
    if (!process->waitForFinished(waitMs) && process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // A crash counts as a failure whatever the exit code says.
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!ok && output) {
        *output = QString::fromUtf8(process->readAll()).trimmed();
        if (output->isEmpty())
            *output = command.program + QStringLiteral(": exit code ") + QString::number(process->exitCode());
    }
    delete process;
    return ok;
}

} // namespace MailHandOff
