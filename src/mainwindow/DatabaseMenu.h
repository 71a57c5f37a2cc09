#pragma once
// The rows of the database button's menu, built afresh at every click from
// the names of the database folder: create a new archive, one row per
// archive file of the folder (the open one checked), rename the open
// archive, show the folder.

#include <QList>
#include <QString>
#include <QStringList>

namespace DatabaseMenu {

struct Row
{
    QString caption;     // "-" for a separator
    QString tag;         // "New", "File", "Rename", "Show"; empty for a separator
    QString fileName;    // "File" rows: the exact name listed in the folder
    bool checked = false;

    bool isSeparator() const { return tag.isEmpty(); }
};

// Whether a folder entry's name is an archive file the menu lists: it ends
// in ".vellumrydb" (letter case ignored), has a name that is not blank
// before it, begins with no "." and holds no separator or control character.
bool isArchiveFile(const QString &fileName);
// What the menu shows of an archive file: its name without the final
// ".vellumrydb" (only that one).
QString caption(const QString &fileName);

// The rows for the names of the database folder (none when no folder is
// set), the open archive's file name ("" for none) and the three fixed
// captions. Archives come sorted by caption, letter case ignored (names
// that differ only in case by their exact names); only the row of the open
// archive's exact file is checked. Without archives no file rows and no
// second separator.
QList<Row> rows(const QStringList &folderNames, const QString &openFileName, const QString &newCaption,
                const QString &renameCaption, const QString &showCaption);

} // namespace DatabaseMenu
