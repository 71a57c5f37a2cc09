#pragma once
// The main window's source list: the books of the open archive with their
// names, groupings, totals, colours and icons, the list of books, tags,
// warranties, contracts, the trash and dates built from them, its clicks,
// menus, folders, keys, renames and painting, and documents dragged onto
// its rows. The window makes it before its controls; it makes its list
// (ListDB) and drag label (KtDragInfo1) at their rows of the window's design
// (makers) and is linked to the parts it reads and drives (Links).

#include "controls/ControlDesigner.h"
#include "platform/NoCaseMap.h"
#include "sourcelist/SourceTargets.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class KtDragInfo;
class ListBox;
class QAction;
class QMenu;
class QMimeData;
class QPainter;
class QPoint;
class QWidget;
class SourceListModel;
struct WindowState;

class SourceListPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: parent of the menus shown, repainted with the list.
        QWidget *window = nullptr;
        // Tells a failed write of the archive: its title and the
        // database's message.
        std::function<void(const QString &title, const QString &message)> writeFailed;
        // The document list: how many of its rows are selected, whether a
        // widget is the list or part of it, the focus given to it, the sheet
        // pictures of a book's rows (light, dark) and the book names its
        // table shows.
        std::function<int()> listSelectedCount;
        std::function<bool(const QWidget *widget)> isDocumentList;
        std::function<void()> focusList;
        std::function<void(const QString &bookCode, const QImage &light, const QImage &dark)> setListBookIcons;
        std::function<void(std::function<QString(const QString &bookCode)> name)> setListBookNames;
        // Reads the document list again for the marked row.
        std::function<void()> readDocuments;
        // Counts the listed documents again into the rows' totals.
        std::function<void()> countDocuments;
        // The page shown (0 list, 1 document, 2 entry) and a page to show.
        std::function<int()> page;
        std::function<void(int page)> showPage;
        // Shows the current document in the preview pane.
        std::function<void()> readPreview;
        // Fills the entry form's book pop-up again.
        std::function<void()> refreshBookPopup;
        // The archive changed: its change stamp is written.
        std::function<void()> archiveChanged;
        // Empties the search field.
        std::function<void()> clearSearch;
        // The entry form takes what a double-clicked row gives it.
        std::function<void(const SourceTargets::EntryFill &fill)> fillEntryForm;
        // Shows a pop-up menu at a screen position; the chosen entry or null.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
        // The add-book window.
        std::function<void()> addBook;
        // The tags in use; a tag renamed (false: refused, nothing changed)
        // and one deleted after the question.
        std::function<QStringList()> tags;
        std::function<bool(const QString &newName, const QString &oldName)> renameTag;
        std::function<void(const QString &tag)> deleteTag;
        // Empties the trash after the question.
        std::function<void()> emptyTrash;
        // Whether the open archive's name is shown on the list.
        std::function<bool()> showDBName;
        // Whether a drag of documents out of the document list runs.
        std::function<bool()> documentsDragged;
        // What a drop of the selected documents on a row does.
        std::function<void(const QString &code)> moveToBook;
        std::function<void(const QString &category)> setCategory;
        std::function<void(const QString &tag)> addTag;
        std::function<void()> moveToTrash;
    };

    SourceListPart(WindowState &state, Links links, QObject *parent = nullptr);

    // ---- the controls: made at their rows of the window's design
    // (sourcelist/SourceListPartDesign.cpp), by their designed names: the
    // list, a view over its rows, and the label beside the pointer while
    // documents are dragged over it (hidden wholly outside the window until
    // InfoText places it).
    ControlDesigner::Makers makers(ControlDesigner &design);
    // The list's rows in the order shown (none before the list is made).
    QList<SourceRow> rows() const;
    // The list's place in the window's content, and a new place; the list
    // painted again; the keyboard focus given to it.
    QRect listGeometry() const;
    void setListGeometry(const QRect &place);
    void repaintList();
    void focusList();
    // The window's layout pass waits for the list to be made.
    bool listMade() const;

    // ---- controls still used by other parts until they ask by calls
    // (rows(), repaintList(), bookCodes(), bookColour())
    ListBox *ListDB = nullptr;
    SourceListModel *ListDBRows = nullptr;
    // ---- asked by the entry form: the book of the filter row (the row
    // marked "1"; empty when none is).
    QString filterBookCode() const;
    // An archive was opened: its books read, the whole list rebuilt. Its
    // captions were read: the categories row shows its caption.
    void archiveOpened();
    void captionsRead();

    // ---- the books
    // The books of the open archive, keyed by book code without regard to
    // case, in the order they were read (their upper-cased names); a rebuild
    // of the source list replaces them all, the book menu and the rename
    // change them in place until they are written back.
    NoCaseMap<QString> Var_Book;       // names
    NoCaseMap<int> Var_Option;         // grouping: 0 none, 1 company, 2 reference, 3 category
    NoCaseMap<bool> Var_Total;         // counted in the currency totals
    NoCaseMap<QColor> Var_Color;       // colours
    NoCaseMap<QImage> Var_Icon;        // source-list icons, light appearance
    NoCaseMap<QImage> Var_IconDark;    // … and dark appearance
    int DragedOnFolder = -1;           // row under a drag of documents, -1 none
    // The books' codes and names in their order, a book's colour (none for
    // an unknown code) and its icon in the light or the dark appearance.
    QList<std::pair<QString, QString>> bookNames() const;
    std::optional<QColor> bookColour(const QString &code) const;
    QImage bookIcon(const QString &code, bool dark) const;
    void SubDBCreateBook();
    QString SubFolderText(const QString &code);
    bool SubFolderOption(const QString &code) const;
    int SubFolderValue(const QString &code) const;
    // Reads the books afresh, rebuilds the whole source list (every folder
    // closed, all dates marked), marks again the row of the filter's kind
    // or book code and reloads the document list.
    void SubDBReadBook();
    Q_SIGNAL void booksChanged();
    // Writes the books' names, options and total flags back; false when the
    // write failed (told, rolled back).
    bool SubDBSaveBook();
    // Writes a book's colour number; false when the write failed (told).
    bool SubUpdateBookColor(const QString &code, int colour);
    // Deletes a book after the question, when no document outside the
    // trash is filed in it; its documents in the trash lose their book.
    void SubDeleteBook(const QString &code);
    // Repaints the source list.
    void SubRefresh();
    // After documents changed: the opened folders whose rows come from the
    // documents (a book's sub-folders, the categories, the years) get the
    // rows the documents give now; a mark stays on its row, or goes to the
    // folder when its row is gone (the list is read again then).
    void SubRefreshFolders();
    // Today, for the date rows (tests give a day).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // ---- what the tags and the archive files ask of the source list
    // The books' codes in their order, and their names by code (a copy into
    // another archive takes them along).
    QStringList bookCodes() const { return Var_Book.keys(); }
    QMap<QString, QString> bookNameMap() const { return Var_Book.toMap(); }
    // Rebuilds the Tags folder's rows from the tag list; the filter row
    // stays, or (with selectTagsFolder, or when it is gone) the Tags folder
    // row becomes the only filter row (see tags/TagRows.h).
    void showTagRows(const QStringList &tags, bool selectTagsFolder);
    // Makes the book's row the only row marked "1" and selects it.
    void markBookRow(const QString &code);
    // The caption of the first row marked "1", empty for none.
    QString markedCaption() const;

    // ---- the list's rows by their index from the top: the selected row,
    // a folder opened or closed
    int ListDB_ListIndex() const;
    void ListDB_SetListIndex(int row);
    bool ListDB_Expanded(int row) const;
    void ListDB_SetExpanded(int row, bool expanded);
    // ---- asked by the program's start-up report: the centre on the screen
    // of the list's top-level row of that number while the centre lies in
    // the list's view (none otherwise).
    std::optional<QPoint> rowCentreOnScreen(int row) const;

    // ---- the list's events
    bool ListDB_CellBackgroundPaint(ListBox *list, QPainter &g, int row, int column);
    bool ListDB_CellClick(ListBox *list, int row, int column, int x, int y);
    // The context menu of a clicked row (book, tag, trash or add-book menu)
    // and its chosen command, carried out at once; false when the menu was
    // left without a choice.
    bool SubListDBMenu(ListBox *list, int row);
    bool ListDB_CellTextPaint(ListBox *list, QPainter &g, int row, int column, int x, int y);
    void ListDB_ExpandRow(ListBox *list, int row);
    void ListDB_CollapseRow(ListBox *list, int row);
    void ListDB_DoubleClick(ListBox *list);
    void ListDB_Change(ListBox *list);
    bool ListDB_KeyDown(ListBox *list, const QString &key);
    void ListDB_CellAction(ListBox *list, int row, int column);
    bool ListDB_DragOverRow(ListBox *list, int x, int y, const QMimeData *data, int action, int &row, int &parentRow, int &location);
    void ListDB_DropObjectOnRow(ListBox *list, int x, int y, const QMimeData *data, int action, int row, int parentRow, int location);
    void ListDB_Open(ListBox *list);
    bool ListDB_DragEnter(ListBox *list, const QMimeData *data, int action);
    void ListDB_DragExit(ListBox *list, const QMimeData *data, int action);
    void ListDB_MouseDrag(ListBox *list, int x, int y);
    // Whether a drag is the document list's own drag of documents (the only
    // one the source list takes).
    bool isDocumentDrag(const QMimeData *data, QObject *source) const;

    // ---- what the list page asks for its counts of the rows: the rows'
    // places in the order shown (each stays valid while its row stays; none
    // before the list is made), the row at a place, a row's document count
    // shown, and the rows repainted.
    QList<QPersistentModelIndex> rowPlaces() const;
    SourceRow rowAt(const QModelIndex &place) const;
    void showRowCount(const QModelIndex &place, const QString &count);
    void repaintRows();

private:
    KtDragInfo *KtDragInfo1 = nullptr;
    ListBox *makeListDB();
    KtDragInfo *makeKtDragInfo1();

    WindowState &m_state;
    Links m_links;
    void clearTarget();
};
