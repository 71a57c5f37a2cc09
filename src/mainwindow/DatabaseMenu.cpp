/*
 * Turns a folder's file names into menu rows, without reading the disk or keeping state. Names
 * pass the archive filter, are sorted, then become rows between the fixed entries. The filter, the
 * sort and the shown text share one way of cutting the suffix, so they agree on what an archive is
 * called.
 */
#include "mainwindow/DatabaseMenu.h"

#include <algorithm>

namespace DatabaseMenu {

namespace {

const QString kExtension = QStringLiteral(".vellumrydb");

Row separator()
{
    return Row{QStringLiteral("-"), QString(), QString(), false};
}

} // namespace

QString caption(const QString &fileName)
{
    if (!fileName.endsWith(kExtension, Qt::CaseInsensitive))
        return fileName;
    return fileName.left(fileName.size() - kExtension.size());
}

bool isArchiveFile(const QString &fileName)
{
    // The blank test runs on the name without its suffix, so " .vellumrydb" is refused although it
    // does not begin with a dot.
    if (!fileName.endsWith(kExtension, Qt::CaseInsensitive) || fileName.startsWith(QLatin1Char('.'))
        || caption(fileName).trimmed().isEmpty())
        return false;
    return std::none_of(fileName.cbegin(), fileName.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

QList<Row> rows(const QStringList &folderNames, const QString &openFileName, const QString &newCaption,
                const QString &renameCaption, const QString &showCaption)
{
    QList<Row> out;
    out << Row{newCaption + QStringLiteral("..."), QStringLiteral("New"), QString(), false};
    out << separator();

    QStringList files;
    for (const QString &name : folderNames)
        if (isArchiveFile(name))
            files << name;
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        // "Bills" and "bills" compare equal here; the exact name then decides, as std::sort keeps
        // no order among equals.
        const int byCaption = QString::compare(caption(a), caption(b), Qt::CaseInsensitive);
        return byCaption != 0 ? byCaption < 0 : a < b;
    });
    for (const QString &file : files)
        out << Row{caption(file), QStringLiteral("File"), file, !openFileName.isEmpty() && file == openFileName};
    if (!files.isEmpty())
        out << separator();

    out << Row{renameCaption, QStringLiteral("Rename"), QString(), false};
    out << Row{showCaption, QStringLiteral("Show"), QString(), false};
    return out;
}

} // namespace DatabaseMenu
