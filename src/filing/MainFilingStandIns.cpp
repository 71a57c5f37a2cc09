// Stand-ins for what filing calls of the page list until its folder builds
// it: the least that lets a document be started, filed and edited. The
// folder that builds one deletes it here.

#include "mainwindow/Main.h"

#include "app/FileTypes.h"
#include "controls/ListBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Appends the import folder's files that have no row yet. Rows already there keep their place,
// tick and cells, so the method can be called repeatedly.
void Main::SubAddScanToList()
{
    if (!ListScan || ScanPath.isEmpty())
        return;
    const QDir folder(ScanPath);
    QSet<QString> listed;
    for (int row = 0; row < ListScan->ListCount(); ++row)
        listed.insert(ListScan->Cell(row, 1));
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const QString type = fileTypeName(name);
        // Built the same way as the paths in column 1; with other separators the lookup in listed
        // would miss and the file would get a second row.
        const QString path = QDir::toNativeSeparators(entry.absoluteFilePath());
        if (name.startsWith(QLatin1Char('.')) || !ScanType::contains(type) || listed.contains(path))
            continue;
        ListScan->AddRow(name);
        const int row = ListScan->ListCount() - 1;
        ListScan->setCell(row, 1, path);
        // The origin decides what may happen to the file later: SubDelScan takes only "SCAN" files
        // off the disk, and SubRemoveDrag looks for "DRAG".
        ListScan->setCell(row, 2, QStringLiteral("SCAN"));
        ListScan->setCell(row, 3, QString::number(entry.lastModified().toSecsSinceEpoch()));
        ListScan->setCell(row, 4, type);
        ListScan->setCell(row, 5, QString());
        ListScan->setCellCheck(row, 0, false);
        SubRegisterScanText(path);
    }
}

void Main::SubSortListScan()
{
}

// Counts from zero on each call, so it has to run again after ticks or rows change.
void Main::SubCountSelectedScan()
{
    TotalSelectedScan = 0;
    if (ListScan)
        for (int row = 0; row < ListScan->ListCount(); ++row)
            TotalSelectedScan += ListScan->CellCheck(row, 0) ? 1 : 0;
}

void Main::SubSetPreview()
{
}

// Forgets the scan path entry and the memo of each "DRAG" row. The rows themselves stay, which is
// why the loop can run forward by index.
void Main::SubRemoveDrag()
{
    if (!ListScan)
        return;
    for (int row = 0; row < ListScan->ListCount(); ++row) {
        if (ListScan->Cell(row, 2) == QLatin1String("DRAG")) {
            DicScanPath.remove(ListScan->Cell(row, 1));
            DicFieldAdd.remove(ListScan->Cell(row, 1));
        }
    }
}

// Takes one row off the list along with what is held for its path. A file left in the folder is
// listed again by the next SubAddScanToList, as its path is no longer among the rows.
void Main::SubDelScan(int row, bool toTrash)
{
    if (!ListScan || row < 0 || row >= ListScan->ListCount())
        return;
    // Read before RemoveRow, after which the same row number would mean the next page.
    const QString path = ListScan->Cell(row, 1);
    // Only a file of the import folder itself leaves it.
    if (ListScan->Cell(row, 2) == QLatin1String("SCAN") && (DelFilesInScanFolder || toTrash) && !ScanPath.isEmpty()
        && QFileInfo(path).absolutePath() == QFileInfo(ScanPath).absoluteFilePath()) {
        if (toTrash)
            QFile::moveToTrash(path);
        else
            QFile::remove(path);
    }
    DicScanPath.remove(path);
    DicFieldAdd.remove(path);
    ListScan->RemoveRow(row);
}

void Main::SubUpdateScanList()
{
    SubAddScanToList();
}
