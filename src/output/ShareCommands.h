#pragma once
// The programs the share menu hands its files to: zip for the archive and
// the mail composer. Each runs by argument list, never through a shell, so
// a path reaches the program unchanged whatever characters it holds.

#include "platform/CommandRunner.h"

#include <QString>
#include <QStringList>

namespace ShareArchive {

// The archive of count files in the caches folder: "Vellumry_<count>_Files.zip",
// or when that exists the first free "Vellumry_<count>_Files_<k>.zip"
// (k = 1, 2, …).
QString archivePath(const QString &cachesFolder, qsizetype count);

// Packs every file of the folder, at the archive's top level and without
// extra attributes, into the archive (zip -r -j -X).
CommandResult zip(const QString &archive, const QString &folder);

// Moves the packed archive to its place in the share folder. On failure
// (a file of that name that cannot be replaced, a full disk) the archive
// stays where it was packed and *message says, in the user's language, that
// it could not be moved, where it lies and why.
bool moveToShareFolder(const QString &archive, const QString &target, QString *message);

} // namespace ShareArchive

namespace MailHandOff {

// A program with its arguments; an empty program means none is chosen.
struct Command
{
    QString program;
    QStringList arguments;
};

// The body of a new message: three line ends.
QString body();

// The composer for a file (may be empty: a message without attachment).
// With the system share, or the mail client 0 or 1: xdg-email with the
// subject, the body and the file attached. With the mail client 2:
// thunderbird -compose with the file's percent-encoded URL as attachment.
// Any other client: none.
Command command(bool useSystemShare, int mailClient, const QString &file, const QString &subject);

// Whether the share menu offers mail at all.
bool offered(bool useSystemShare, int mailClient);

// Starts the composer and waits up to waitMs for it. A composer that ends
// in that time is judged by its exit code; one still running then (a mail
// program that keeps its window open) has started well and is left
// running. On failure *output gets what the program wrote, or why it could
// not be started.
bool run(const Command &command, QString *output, int waitMs = 10000);

} // namespace MailHandOff
