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

// The entries for the names of a folder listing, in the listing's order:
// plain names ending in ".vellumrydb" (letter case ignored, no leading "."),
// other than the open archive's, with a base name, and for which probe
// answers true.
QList<Entry> otherArchives(const QStringList &folderNames, const QString &openName,
                           const std::function<bool(const QString &fileName)> &probe);

} // namespace ListSearchMenu
