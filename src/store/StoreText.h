#pragma once
// The text services the document database relies on: search normalisation,
// keyword lists and the display form of dates. One place, so the stored
// forms follow the application's shared rules.

#include <QDate>
#include <QString>

namespace StoreText {

// Normalised search text (strict: also drops "-", "<", "/", ">", "|").
QString clear(const QString &text, bool strict);
// Keyword list ("word|word|…") of a text.
QString keyWords(const QString &text);
// The date as shown to the user, the four-digit switch off.
QString displayDate(const QDate &date);

} // namespace StoreText

namespace StoreText {
// "L'erreur suivante s'est produite lors de la dernière opération:" in the
// user's language.
QString errorText();
} // namespace StoreText

namespace StoreText {
// Explains that a typed database name cannot be used as a file name.
QString badNameText(const QString &name);
// Explains that the chosen backup is the open database itself.
QString restoreSameFileText();
// Tells that a copy into another database was given up before its end.
QString copyGivenUpText();
} // namespace StoreText

#include "store/ArchiveFiles.h"

namespace StoreText {
// Title of the message that an archive could not be opened.
QString openRefusedText();
// The explanation of a refused archive: its path as the system writes it,
// why it was refused and what the user can do.
QString refusedExplanation(const QString &path, ArchiveFiles::Refusal why);
// Why a file was refused, in one sentence.
QString refusalReason(ArchiveFiles::Refusal why);
// Backup asked for while no archive is open.
QString noArchiveOpenText();
} // namespace StoreText

namespace StoreText {
// The message that the open archive's file is gone while the program runs:
// its title, and the explanation with the path where the file was, that
// nothing was saved, and what the user can do.
QString archiveGoneText();
QString archiveGoneExplanation(const QString &path);
// The same message when another file was put under the archive's name.
QString archiveReplacedText();
QString archiveReplacedExplanation(const QString &path);
} // namespace StoreText

namespace StoreText {
// A failed file operation as the user reads it: the system's own message
// (message when given, else the text of the error number code, in the
// system's language) and, on the next line, the path it failed on.
QString fileFailure(const QString &path, int code, const QString &message = QString());
} // namespace StoreText

namespace StoreText {
// Title of the message that changes to the open archive cannot be saved.
QString readOnlyText();
// Why: the path that may not be written to, the system's message and what
// the user can do.
QString readOnlyExplanation(const QString &where, const QString &reason);
// That explanation for the archive at archivePath when it or its folder
// may not be written to (ArchiveFiles::whyReadOnly); empty when both may.
QString readOnlyExplanationFor(const QString &archivePath);
// Titles of the messages that a new document was not filed and that the
// changes of a filed one were not saved.
QString notFiledText();
QString notSavedText();
// What a failed write left as it was, as its message's last line says.
enum class Unchanged {
    DatabaseAndForm,   // filing: the archive, the entry form and the files to be filed
    Database,          // a command on documents, a synchronisation, a backup: the archive
    List               // a list that could not be read: what is stored, and the list shown
};

// Why a read or a write of an archive (or a copy of one) failed, as the
// messages tell it. Every message of a failed database or file operation
// asks here, so that one cause reads the same wherever it shows.
enum class Cause {
    Other,      // none of these: the database's own message is told
    DiskError,  // the disk could not be read or written (EIO: a failing or removed disk)
    DiskFull,   // no space left on the disk (or over the user's quota)
    SizeLimit,  // the file may grow no larger there (EFBIG: the file system's or the process's limit)
    TooBig      // one value is larger than the database takes
};
// The cause of a failed statement: its SQLite code (extended or primary),
// the system's error number behind it (Database::systemErrorCode) and the
// archive's path. A disk error is SQLITE_IOERR and its extended codes,
// SQLITE_CORRUPT that the system's read error caused (SQLite reports an
// EIO on reading as a damaged file), and SQLITE_CANTOPEN of a file that is
// there or that the disk failed to open.
Cause causeOf(int sqliteCode, int systemCode = 0, const QString &archivePath = QString());
// The cause of a failed file operation from its error number (a backup's
// copy).
Cause causeOfFileError(int code);
// Where the failed operation wrote, for the next step a message gives.
enum class Place {
    Archive,   // the archive in the database folder
    Backup     // a backup's target, chosen by the user
};
// The cause in one sentence: the system's words when systemCode is given
// (a full disk, a size limit), else the program's.
QString causeText(Cause cause, int systemCode = 0);
// What the user can do: check the disk, free space, choose another place.
// Empty for Other.
QString nextStep(Cause cause, Place place = Place::Archive);
// That nothing was lost, as a failed operation's last line says it.
QString nothingLostText(Unchanged unchanged);
// The whole explanation of a disk error: the cause, the path, what to do
// and that nothing was lost.
QString diskErrorExplanation(const QString &path, Unchanged unchanged);
// Whether the user was told of a disk error (an explanation of one was
// made: diskErrorExplanation, writeFailureExplanation) since the archive
// was last read well (diskReadAgain). A list that cannot be read keeps its
// rows and says nothing more then: the message that came just before it
// said what to do.
bool diskErrorTold();
void diskReadAgain();
// Why a write into the archive at archivePath failed, where, and that
// nothing was lost. The cause is the system's own words when the database
// gave its error number (systemCode: "File too large" for EFBIG) or the
// file or its folder may not be written ("Read-only file system"), else
// read from the database's error code and message.
QString writeFailureExplanation(const QString &archivePath, int sqliteCode, const QString &message,
                                int systemCode = 0, Unchanged unchanged = Unchanged::DatabaseAndForm);
// Whether a failed statement's code stands for a write the disk or the
// file refused (a full disk, a disk error, a file that may not be written;
// causeOf tells the disk's failures).
bool isWriteFailure(int sqliteCode, int systemCode = 0, const QString &archivePath = QString());
// The line that a read-only archive of an older version is shown without
// its upgrade, and how it can be upgraded.
QString readOnlyOlderText();
} // namespace StoreText
