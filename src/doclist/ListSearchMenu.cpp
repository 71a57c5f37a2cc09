/*
 * Filters a folder listing down to menu entries: a name must differ from the open archive's, pass
 * the name test and then win the probe's yes, and its caption is cut from that same name.
 */
#include "doclist/ListSearchMenu.h"

namespace ListSearchMenu {

namespace {

const QString kExtension = QStringLiteral(".vellumrydb");

} // namespace

QString caption(const QString &fileName)
{
    const qsizetype at = fileName.indexOf(kExtension, 0, Qt::CaseInsensitive);
    return at < 0 ? fileName : fileName.left(at);
}

bool isArchiveName(const QString &fileName)
{
    if (!fileName.endsWith(kExtension, Qt::CaseInsensitive) || fileName.startsWith(QLatin1Char('.'))
        || caption(fileName).trimmed().isEmpty())
        return false;
    for (const QChar c : fileName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QList<Entry> otherArchives(const QStringList &folderNames, const QString &openName,
                           const std::function<bool(const QString &fileName)> &probe)
{
    QList<Entry> entries;
    for (const QString &name : folderNames) {
        // The probe comes last, so it is not called for a name isArchiveName refuses; an empty
        // probe yields no entries.
        if (name != openName && isArchiveName(name) && probe && probe(name))
            entries << Entry{caption(name), name};
    }
    return entries;
}

} // namespace ListSearchMenu
