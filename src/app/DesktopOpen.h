#pragma once
// Files and folders handed to the desktop's default application for their
// type (xdg-open, started with an argument list). What cannot be opened is
// told: which file, why (missing, no application set for its type, no
// opener on this system) and where it lies.

#include <QString>

namespace DesktopOpen {

// Opens a local file or folder. False, with the reason in *why, when it
// cannot even be tried: the caller tells it (see tell). When xdg-open tries
// and fails afterwards, the user is told by a message of its own.
bool openLocal(const QString &path, QString *why = nullptr);

// Shows the message that the file or folder at path could not be opened,
// with the reason why.
void tell(const QString &path, const QString &why);

// The message's title ("“name” could not be opened.") and its explanation:
// the reason, then the folder the file lies in.
QString notOpenedText(const QString &path);
QString notOpenedExplanation(const QString &path, const QString &why);

// The reasons, in the user's language.
QString missingReason();
// No default application for the file's type (its name as the desktop
// describes it, and its MIME name).
QString noApplicationReason(const QString &path);
QString noOpenerReason();

} // namespace DesktopOpen
