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
// Titles of the messages that a new document was not filed and that the
// changes of a filed one were not saved.
QString notFiledText();
QString notSavedText();
// Why a write into the archive at archivePath failed (from the database's
// error code and message), where, and that nothing was lost.
QString writeFailureExplanation(const QString &archivePath, int sqliteCode, const QString &message);
} // namespace StoreText
