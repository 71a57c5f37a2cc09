/*
 * Works out what the page list should hold and do, as free functions on plain values; the list
 * widget itself is never touched here. Callers copy cells out of the list, pass them in and apply
 * the answer, such as a row order, a row number or a set of paths. Reading the import folder goes
 * through folderProblem first, then folderFiles, then the PDF filter of folderPdfFiles. No state
 * is kept between calls, so the functions need no set order, but row numbers in an answer hold
 * only until the list changes.
 */
#include "filing/PageList.h"

#include "app/FileTypes.h"
#include "app/KtModuleText.h"
#include "filing/FilingTexts.h"
#include "platform/TrashFolder.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace PageList {

bool isSource(const QString &cell, const QString &source)
{
    return cell.compare(source, Qt::CaseInsensitive) == 0;
}

// Calendar days and wall-clock seconds are added separately, so daylight saving shifts do not
// enter the count. 2 January 1904, 01:00 local time gives 1 * 86400 + 3600 = "90000". sortOrder
// reads these digits back as a number.
QString dateCell(const QDateTime &when)
{
    // The same count as the archive's change stamp.
    static const QDate epoch(1904, 1, 1);
    const QDateTime local = when.toLocalTime();
    const qint64 days = epoch.daysTo(local.date());
    return QString::number(days * 86400 + local.time().msecsSinceStartOfDay() / 1000);
}

bool qualifies(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.startsWith(QLatin1Char('.'))
           && ScanType::contains(fileTypeName(fileName));
}

namespace {

bool readableFolder(const QString &folder)
{
    return folderProblem(folder) == FolderProblem::NoProblem;
}

} // namespace

FolderProblem folderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return FolderProblem::Unset;
    const QFileInfo info(folder);
    // exists() follows links, so a link that points nowhere also lands in this branch.
    if (!info.exists()) {
        // A parent folder this user may not enter hides what lies below it:
        // the system's own answer tells that apart from a missing folder.
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 && errno == EACCES)
            return FolderProblem::NoPermission;
        return FolderProblem::Missing;
    }
    if (!info.isDir())
        return FolderProblem::NotAFolder;
    // On a folder the execute right is the right to enter it. With the read right alone the names
    // could be listed, but the entries could not be examined.
    if (!info.isReadable() || !info.isExecutable())
        return FolderProblem::NoPermission;
    return FolderProblem::NoProblem;
}

QString unreadableFolderText(const QString &folder, FolderProblem problem)
{
    QString cause;
    switch (problem) {
    case FolderProblem::NotAFolder:
        cause = Languages::Cons_AccessNotFolder();
        break;
    case FolderProblem::NoPermission:
        cause = Languages::Cons_AccessDenied();
        break;
    // SubReadScanList asks folderProblem anew after its listing failed, so NoProblem can arrive
    // here when the folder has come back in between.
    case FolderProblem::NoProblem:
    case FolderProblem::Unset:
    case FolderProblem::Missing:
        cause = Languages::Cons_AccessMissing();
        break;
    }
    // The program's name first and the path last, so that neither the
    // cause nor a path holding a marker is taken for one.
    QString text = Languages::replaceFirst(Languages::Cons_AccessErrorMsg(), QStringLiteral("xxx"),
                                           QStringLiteral("Vellumry"));
    text = Languages::replaceFirst(text, QStringLiteral("##"), cause);
    return Languages::replaceFirst(text, QStringLiteral("$$"), QDir::toNativeSeparators(folder));
}

QList<FolderFile> folderFiles(const QString &folder, bool *found)
{
    QList<FolderFile> files;
    const bool readable = readableFolder(folder);
    // Set before the early return, so a caller can tell an unreadable folder from one that merely
    // holds no suitable file; both give an empty list.
    if (found)
        *found = readable;
    if (!readable)
        return files;
    // One listing per pass; entries that vanish meanwhile are skipped by the
    // isFile test, which also drops links that point nowhere or to folders.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                             QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!qualifies(name) || !entry.isFile())
            continue;
        const QDateTime modified = entry.lastModified();
        const QDateTime born = entry.birthTime();
        // Both dates are kept because the callers differ: SubAddScanToList fills the date cell
        // from the modification, SubUpdateScanList from the creation.
        files.append({name, QDir::toNativeSeparators(entry.absoluteFilePath()), fileTypeName(name), modified,
                      born.isValid() ? born : modified});
    }
    return files;
}

QList<FolderFile> folderPdfFiles(const QString &folder, bool *found)
{
    QList<FolderFile> files = folderFiles(folder, found);
    files.removeIf([](const FolderFile &f) { return !f.name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); });
    return files;
}

QList<int> sortOrder(const QList<SortKey> &rows, bool byDate, bool descending)
{
    // order[i] is the old number of the row that comes to stand at place i. SubSortListScan relies
    // on this direction when it finds a selected row's new place with indexOf.
    QList<int> order(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        order[i] = i;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits inside names compare by value, so "page2" comes before "page10".
    collator.setNumericMode(true);
    const auto compare = [&](int a, int b) -> int {
        if (byDate) {
            const QString &da = rows.at(a).date;
            const QString &db = rows.at(b).date;
            // A filled date counts 1 and an empty one 0: empty against filled gives 0 - 1 = -1, so
            // the empty one sorts first, and two empty ones are equal.
            if (da.isEmpty() || db.isEmpty())
                return int(!da.isEmpty()) - int(!db.isEmpty());
            const qint64 na = da.toLongLong();
            const qint64 nb = db.toLongLong();
            return na < nb ? -1 : (na > nb ? 1 : 0);
        }
        return collator.compare(rows.at(a).name, rows.at(b).name);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(a, b);
        // Descending turns the test round instead of reversing the finished list. Equal rows are
        // thus "not before" each other in both directions, and the stable sort leaves them in
        // place.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

int autoSelectRow(int selected, const QList<bool> &ticked, bool fileNameEdit, bool manualSelect,
                  bool selectFirstFile)
{
    const int count = int(ticked.size());
    if (fileNameEdit || count == 0)
        return -1;
    const int firstTicked = int(ticked.indexOf(true));
    const bool rowSelected = selected >= 0 && selected < count;
    if (rowSelected && firstTicked >= 0)
        return -1;
    // A selected row that gets this far has no ticked row beside it. With nothing selected and
    // ticks {no, yes, no} the target is row 1; with no ticks it is row 0.
    const int target = rowSelected ? selected : (firstTicked >= 0 ? firstTicked : 0);
    // A list of one row passes even with the first-file setting off, but manualSelect blocks it in
    // either case.
    if (manualSelect || !(selectFirstFile || count == 1))
        return -1;
    return target;
}

bool isBareName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

// With ".pdf", "Invoice" becomes "Invoice.pdf". An emptied name becomes ".pdf" and blanks become
// blanks plus ".pdf"; both equal the bare extension once trimmed, so the old name stays.
QString renamedPage(const QString &edited, const QString &extension, const QString &before)
{
    QString name = edited;
    if (!name.contains(extension, Qt::CaseInsensitive))
        name += extension;
    if (name.trimmed().compare(extension, Qt::CaseInsensitive) == 0 || !isBareName(name))
        return before;
    return name;
}

QStringList forgottenPaths(const QList<RowKey> &rows, const QStringList &registered, bool importFolderReadable)
{
    QStringList gone;
    QSet<QString> listed;
    for (const RowKey &row : rows) {
        listed.insert(row.path);
        if (isSource(row.source, dragSource()) && registered.contains(row.path) && !gone.contains(row.path))
            gone.append(row.path);
    }
    // With rows A (SCAN) and B (DRAG) and A, B, C registered, B is always forgotten, C only when
    // the folder is readable. A keeps its text because a row still shows it.
    if (importFolderReadable) {
        for (const QString &path : registered) {
            if (!listed.contains(path) && !gone.contains(path))
                gone.append(path);
        }
    }
    return gone;
}

// The tags are the contract with ListScan_ContextualMenuAction, which compares them as words;
// captions change with the language and decide nothing.
QList<MenuItem> contextMenu(bool rowSelected, const QString &source, bool registered, bool altHeld)
{
    QList<MenuItem> items;
    if (!rowSelected)
        return items;
    items.append({Languages::Cons_Rename(), QStringLiteral("Rename")});
    if (isSource(source, scanSource()))
        items.append({Languages::Cons_DeleteFile(), QStringLiteral("Delete")});
    else
        items.append({Languages::Cons_RemoveFromList(), QStringLiteral("Remove")});
    if (registered) {
        items.append({Languages::Cons_ShowOCRdata(), QStringLiteral("ShowOCR")});
        // A maintenance view, the same caption in every language.
        if (altHeld)
            items.append({QStringLiteral("Schow KeyWords"), QStringLiteral("ShowKeyWords")});
        items.append({Languages::Cons_ReAnalyze(), QStringLiteral("Analyze")});
    }
    // The empty tag makes the separator: the menu builder tests the tag before it looks at the
    // caption.
    items.append({QStringLiteral("-"), QString()});
    items.append({Languages::Cons_SelectAll(), QStringLiteral("SelectAll")});
    items.append({Languages::Cons_SelectNone(), QStringLiteral("SelectNone")});
    return items;
}

QString keywordText(const QString &text)
{
    return KtModule::SubKeyWords(text, true).toString().replace(QLatin1Char('|'), QLatin1String(", "));
}

QString shownText(const QString &text)
{
    return text.left(16384);
}

// An empty answer means there is nothing to warn about, which covers a refused path as well as a
// removed file. SubDelScan drops the row whatever the answer is.
QString removeImportFile(const QString &path, const QString &importFolder, bool toTrash)
{
    const QFileInfo entry(path);
    // A link whose target is gone does not "exist", so isSymLink is asked too; otherwise such a
    // link could not be removed.
    if (path.isEmpty() || (!entry.exists() && !entry.isSymLink()))
        return QString();
    // Only what the import folder itself holds; the folder is compared by
    // its real place, the entry by its own (never what a link points to).
    const QString folder = QFileInfo(importFolder).canonicalFilePath();
    // Both sides are resolved, so an import folder reached through a link still matches its files.
    // A file in a sub-folder has another parent and is refused. A folder that is gone resolves to
    // an empty path, caught below before the comparison could match two empty ones.
    const QString parent = QFileInfo(entry.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || parent != folder || entry.fileName() == QLatin1String(".")
        || entry.fileName() == QLatin1String("..") || (entry.isDir() && !entry.isSymLink()))
        return QString();
    if (toTrash) {
        QString reason;
        return TrashFolder::moveToTrash(entry.absoluteFilePath(), &reason) ? QString() : reason;
    }
    QFile file(entry.absoluteFilePath());
    if (file.remove())
        return QString();
    // The file named, and the system's reason where it gives one.
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString();
    return QDir::toNativeSeparators(entry.absoluteFilePath()) + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason);
}

Badge badge(int textWidth)
{
    Badge g;
    // The badge is at least 20 wide plus 2, and grows with the text from there. Width 10 gives m =
    // 20, b = 22, o = 7: the outer shape runs from 24 to 48, the inner from 25 to 47, and the text
    // starts at 32.
    const double m = std::max(20.0, 1.5 * textWidth);
    g.b = int(m + 2);
    const int o = int(1 + (g.b - textWidth) / 2.0);
    g.outerLeft = 46 - g.b;
    g.outerWidth = g.b + 2;
    g.innerLeft = 47 - g.b;
    g.innerWidth = g.b;
    g.textX = 47 - g.b + o;
    return g;
}

} // namespace PageList
