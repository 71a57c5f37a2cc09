#pragma once
// The database entries of the search field's menu: the other archive files
// of the database folder in which the search text finds documents.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ListSearchMenu {

struct Entry
{
    QString caption;    // the file name up to its first ".vellumrydb"
    QString fileName;   // the file probed, opened when the entry is chosen
};

// Whether a name of a folder listing stands for an archive file that may be
// looked into: ends in ".vellumrydb" (letter case ignored), has a name
// before it, starts with no "." and holds no separator or control
// character.
bool isArchiveName(const QString &fileName);
// The part of the name before its first ".vellumrydb".
QString caption(const QString &fileName);

// The entries for the names of a folder listing, in the listing's order:
// archive names other than the open archive's for which probe answers true.
QList<Entry> otherArchives(const QStringList &folderNames, const QString &openName,
                           const std::function<bool(const QString &fileName)> &probe);

} // namespace ListSearchMenu
