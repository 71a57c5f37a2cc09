// The page list part: its rows, the
// import folder read into it (at a new document, every 5 s on the entry
// page, and its PDF files queued at start-up), its sort and count, the
// rows' thumbnails, forgetting added files and removing rows.

#include "filing/PageListPart.h"

#include "app/WindowState.h"

#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "filing/PageList.h"
#include "filing/ScanFiles.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

using namespace PageList;

PageListPart::PageListPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
    connect(&m_state.DataNotSaved, &UnsavedFlag::changed, this, [this](bool unsaved) {
        if (!unsaved)
            m_typingWithoutPage = false;
    });
}

int PageListPart::SubAppendScanRow(const QString &name, const QString &path, const QString &source,
                                   const QString &date, const QString &typeName, bool ticked)
{
    ListScan->AddRow(name);
    const int row = ListScan->ListCount() - 1;
    ListScan->setCell(row, Path, path);
    ListScan->setCell(row, Source, source);
    ListScan->setCell(row, Date, date);
    ListScan->setCell(row, Type, typeName);
    ListScan->setCellCheck(row, Name, ticked);
    return row;
}

void PageListPart::SubAddScanToList()
{
    bool found = false;
    const QList<FolderFile> files = folderFiles(m_state.ScanPath, &found);
    // A file already listed (a document being edited lists the folder after
    // its refresh) keeps its one row.
    QSet<QString> listed;
    for (int row = 0; row < ListScan->ListCount(); ++row)
        listed.insert(ListScan->Cell(row, Path));
    for (const FolderFile &file : files) {
        if (listed.contains(file.path))
            continue;
        SubAppendScanRow(file.name, file.path, scanSource(), dateCell(file.modified), file.typeName, false);
        m_links.registerPageText(file.path);
    }
    if (ButtonScanFolder)
        ButtonScanFolder->setVisible(found);
}

void PageListPart::SubSortListScan()
{
    if (!ListScan || ListScanManualSort || m_state.FileNameEdit)
        return;
    QList<SortKey> keys;
    const int count = ListScan->ListCount();
    for (int row = 0; row < count; ++row)
        keys.append({ListScan->Cell(row, Name), ListScan->Cell(row, Date)});
    const QList<int> order = sortOrder(keys, m_state.DefaultSortScan != 0, m_state.InverseSortDirectionScan);
    bool moved = false;
    for (int i = 0; i < order.size() && !moved; ++i)
        moved = order.at(i) != i;
    if (!moved)
        return;
    // The rows are moved without the list's events (the selection handling
    // must not tick or show anything meanwhile), and the selected row stays
    // selected where it lands.
    const QSignalBlocker quiet(ListScan);
    const int selected = ListScan->ListIndex();
    QStandardItemModel *rows = ListScan->rows();
    QList<QList<QStandardItem *>> taken;
    while (rows->rowCount() > 0)
        taken.append(rows->takeRow(0));
    for (const int from : order)
        rows->appendRow(taken.at(from));
    if (selected >= 0)
        ListScan->setListIndex(int(order.indexOf(selected)));
    if (MouseOverListScan >= 0 && MouseOverListScan < order.size())
        MouseOverListScan = int(order.indexOf(MouseOverListScan));
}

void PageListPart::SubCountSelectedScan()
{
    // The rows themselves, not the view's: the count runs in the middle of
    // the rows' own changes (a sort takes every row out and back), where
    // the view has not caught up yet. The page list's rows are flat.
    int ticked = 0;
    if (const QStandardItemModel *rows = ListScan ? ListScan->rows() : nullptr) {
        for (int row = 0; row < rows->rowCount(); ++row)
            ticked += rows->index(row, Name).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    }
    TotalSelectedScan = ticked;
    if (CanvasPicImport)
        CanvasPicImport->update();
}

void PageListPart::SubFollowTicks()
{
    QStandardItemModel *rows = ListScan ? ListScan->rows() : nullptr;
    if (!rows)
        return;
    const auto count = [this]() { SubCountSelectedScan(); };
    connect(rows, &QAbstractItemModel::rowsInserted, this, count);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, count);
    connect(rows, &QAbstractItemModel::rowsMoved, this, count);
    connect(rows, &QAbstractItemModel::modelReset, this, count);
    connect(rows, &QAbstractItemModel::layoutChanged, this, count);
    // A tick is a change of the check state; renames and the rows' hidden
    // cells leave the count as it is.
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
                    SubCountSelectedScan();
            });
}

void PageListPart::SubUpdateScanList()
{
    if (!ListScan)
        return;
    // New files only: a file already registered is listed (or was taken
    // out of the list on purpose), and rows of files that left the folder
    // stay.
    for (const FolderFile &file : folderFiles(m_state.ScanPath)) {
        if (m_state.DicScanPath.contains(file.path))
            continue;
        SubAppendScanRow(file.name, file.path, scanSource(), dateCell(file.created), file.typeName, false);
        m_links.registerPageText(file.path);
    }
    SubSortListScan();

    QList<bool> ticked;
    for (int row = 0; row < ListScan->ListCount(); ++row)
        ticked.append(ListScan->CellCheck(row, Name));
    const int target = autoSelectRow(ListScan->ListIndex(), ticked, m_state.FileNameEdit, ListScanManualSelect,
                                     m_state.SelectFirstFile);
    if (target >= 0) {
        chooseAndTick(target);
        m_links.setPreview();
    }
    SubCountSelectedScan();
}

void PageListPart::SubReadScanList()
{
    // The registry only grows here: rows already listed (files handed over
    // before start-up ended) keep their registrations and texts.
    if (m_state.ScanPath.isEmpty())
        return;
    bool found = false;
    const QList<FolderFile> files = folderPdfFiles(m_state.ScanPath, &found);
    if (!found) {
        KtMsgDialog::Warning(Languages::Cons_AccessError(),
                             unreadableFolderText(m_state.ScanPath, folderProblem(m_state.ScanPath)));
        return;
    }
    for (const FolderFile &file : files)
        m_links.registerPageText(file.path);
}

void PageListPart::SubRemoveDrag()
{
    QList<RowKey> rows;
    const int count = ListScan ? ListScan->ListCount() : 0;
    for (int row = 0; row < count; ++row)
        rows.append({ListScan->Cell(row, Path), ListScan->Cell(row, Source)});
    bool readable = false;
    folderFiles(m_state.ScanPath, &readable);
    for (const QString &path : forgottenPaths(rows, m_state.DicScanPath.keys(), readable)) {
        m_state.DicScanPath.remove(path);
        m_links.forgetMemo(path);
    }
}

QByteArray PageListPart::SubScanThumbnail(int row)
{
    if (!ListScan || row < 0 || row >= ListScan->ListCount())
        return QByteArray();
    // Cells hold text: the thumbnail's bytes are kept one character each.
    QByteArray thumbnail = ListScan->Cell(row, Thumbnail).toLatin1();
    if (!thumbnail.isEmpty())
        return thumbnail;
    const QString path = ListScan->Cell(row, Path);
    // A file from outside never holds the window: the worker draws a PDF's
    // first page or decodes a picture meanwhile.
    if (!m_thumbnailsAsked.contains(path)) {
        m_thumbnailsAsked.insert(path);
        ScanFiles::previewLater(path, this, [this, path](const QByteArray &picture, bool) { thumbnailCame(path, picture); });
    }
    return QByteArray();
}

void PageListPart::thumbnailCame(const QString &path, const QByteArray &thumbnail)
{
    m_thumbnailsAsked.remove(path);
    if (!ListScan)
        return;
    for (int row = 0; row < ListScan->ListCount(); ++row) {
        if (ListScan->Cell(row, Path) != path)
            continue;
        ListScan->setCell(row, Thumbnail, QString::fromLatin1(thumbnail));
        if (MouseOverListScan == row)
            m_links.previewPicture(thumbnail, false);
        else if (MouseOverListScan < 0 && ListScan->ListIndex() == row)
            m_links.setPreview();
    }
}

void PageListPart::SubDelScan(int row, bool toTrash)
{
    if (!ListScan || row < 0 || row >= ListScan->ListCount())
        return;
    const QString path = ListScan->Cell(row, Path);
    if (isSource(ListScan->Cell(row, Source), scanSource()) && (m_state.DelFilesInScanFolder || toTrash)) {
        // Without a shell: the name reaches the file system as it is.
        const QString why = removeImportFile(path, m_state.ScanPath, toTrash);
        if (!why.isEmpty())
            KtMsgDialog::Warning(Languages::Cons_RemoveError(), why);
    }
    // The row goes, and its page's text and memo with it; the other rows
    // keep their ticks, and no row is chosen in its place.
    ListScan->RemoveRow(row);
    m_state.DicScanPath.remove(path);
    m_links.forgetMemo(path);
}

bool PageListPart::Page::stored() const
{
    return isSource(source, cacheSource());
}

int PageListPart::pageCount() const
{
    return ListScan ? ListScan->ListCount() : 0;
}

PageListPart::Page PageListPart::pageAt(int row) const
{
    return {row,
            ListScan->Cell(row, Name),
            ListScan->Cell(row, Path),
            ListScan->Cell(row, Source),
            ListScan->Cell(row, Type),
            ListScan->Cell(row, StoreName),
            ListScan->CellCheck(row, Name)};
}

QList<PageListPart::Page> PageListPart::pages() const
{
    QList<Page> all;
    for (int row = 0; row < pageCount(); ++row)
        all.append(pageAt(row));
    return all;
}

QList<PageListPart::Page> PageListPart::tickedPages() const
{
    QList<Page> ticked = pages();
    ticked.removeIf([](const Page &page) { return !page.ticked; });
    return ticked;
}

QStringList PageListPart::pageFiles() const
{
    QStringList files;
    for (int row = 0; row < pageCount(); ++row)
        files << ListScan->Cell(row, Path);
    return files;
}

int PageListPart::tickedCount() const
{
    int ticked = 0;
    for (int row = 0; row < pageCount(); ++row)
        ticked += ListScan->CellCheck(row, Name) ? 1 : 0;
    return ticked;
}

PageListPart::Page PageListPart::chosenPage() const
{
    const int row = ListScan ? ListScan->ListIndex() : -1;
    if (row < 0 || row >= pageCount())
        return Page();
    return pageAt(row);
}

void PageListPart::choosePage(int row)
{
    if (ListScan)
        ListScan->setListIndex(row);
}

void PageListPart::setTicked(int row, bool ticked)
{
    if (row >= 0 && row < pageCount())
        ListScan->setCellCheck(row, Name, ticked);
}

void PageListPart::untickAll()
{
    for (int row = 0; row < pageCount(); ++row)
        ListScan->setCellCheck(row, Name, false);
}

void PageListPart::chooseFirstPage()
{
    if (pageCount() < 1)
        return;
    chooseAndTick(0);
}

void PageListPart::chooseAndTick(int row)
{
    // Choosing a row runs its selection handling, which may list new files
    // of the import folder (filed files left there among them) and sort the
    // list again: the row chosen is ticked where it lands, never the row
    // that holds its old place by then.
    const QString path = ListScan->Cell(row, Path);
    ListScan->setListIndex(row);
    for (int at = 0; at < ListScan->ListCount(); ++at) {
        if (ListScan->Cell(at, Path) == path) {
            ListScan->setCellCheck(at, Name, true);
            return;
        }
    }
}

void PageListPart::removeAllPages()
{
    if (ListScan)
        ListScan->DeleteAllRows();
}

void PageListPart::startOver()
{
    ListScanManualSort = false;
    ListScanManualSelect = false;
    removeAllPages();
}

void PageListPart::appendStoredPage(const QString &name, const QString &path, const QString &typeName,
                                    const QString &storeName)
{
    const int row = SubAppendScanRow(name, path, cacheSource(), QString(), typeName, true);
    ListScan->setCell(row, StoreName, storeName);
}

void PageListPart::removeFiledPages(const QStringList &paths)
{
    choosePage(-1);
    for (int row = pageCount() - 1; row >= 0; --row)
        if (paths.contains(ListScan->Cell(row, Path)))
            SubDelScan(row, false);
}

void PageListPart::pointPage(int row)
{
    MouseOverListScan = row;
    if (ListScan)
        ListScan->viewport()->update();
}

void PageListPart::focusPages()
{
    if (ListScan && !ListScan->hasFocus())
        ListScan->setFocus(Qt::OtherFocusReason);
}
