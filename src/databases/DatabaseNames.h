#pragma once
// The names of archive files as the user types them: the filter that
// keeps characters a file name cannot hold out of the name field, the test
// whether a name may be used in the database folder, and the texts of a
// failed rename.

#include <QString>
#include <QStringList>

namespace DatabaseNames {

// Every ":", ";", "/", "\" and "|" becomes "-"; all else stays.
QString filter(const QString &text);

struct Check
{
    bool acceptable = false; // OK may be offered
    bool taken = false;      // another archive of the folder has the name: the error band shows
    QString fileName;        // base name + ".vellumrydb": what is created, renamed to and opened
};

// The name test over the field's text and the names of the folder's
// entries. The base name is the text before its first ".vellumrydb",
// trimmed; a blank base name, or one that cannot stand as a visible file
// name (control characters, a leading "."), is not acceptable, without the
// band. A name is taken when an archive entry (its trimmed name ends in
// ".vellumrydb") is the trimmed text or has the same base name, letter
// case ignored; in rename mode the open archive's own file
// (openFileName) stays allowed, and without an open archive nothing can be
// renamed. haveFolder: the database folder exists.
Check check(const QString &text, const QStringList &entries, bool renameMode, const QString &openFileName,
            bool haveFolder);

// The code shown for a failed rename: the file system's error number
// mapped onto 100 (the destination does not exist), 101 (the file was
// not found), 102 (access denied), 103 (out of memory), 104 (the file is
// in use) and 105 (an invalid name); any other error keeps its number.
// sourceExists tells a missing file from a missing destination.
int renameErrorCode(int errorNumber, bool sourceExists);

struct ErrorText
{
    QString message;
    QString explanation;
};
// The fixed English texts of a rename error code.
ErrorText renameErrorText(int code);

} // namespace DatabaseNames
