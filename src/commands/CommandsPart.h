#pragma once
// The main window's commands on the documents selected in the document
// list: to the trash and out of it, deleting for good, emptying the trash,
// another book or category, one document made of several; each written
// aside from the window's thread on a large archive. Also the document
// list's answers to its events (selection, double click, keys, the row
// and header menus, the detail text, thumbnail and page count of a row,
// the view mode and its colours) and the File menu's entries while the
// list has the focus. The window makes it before its controls, binds the
// list's events to it and links it to the parts it reads and drives
// (Links).

#include "store/WriteAside.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Database;
class KtListBox;
class KtRename;
class OutputPart;
class QAction;
class QMenu;
class QPoint;
class QWidget;
class SourceListPart;
struct ListSort;
struct WindowState;

class CommandsPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: parent of the menus shown, where the rename box sits.
        QWidget *window = nullptr;
        // A control of the window's design by its name (null when not made).
        std::function<QObject *(const QString &name)> control;
        // The document list (null before it is made).
        std::function<KtListBox *()> documentList;
        // The other parts the commands drive.
        std::function<OutputPart *()> output;
        std::function<SourceListPart *()> sourceList;
        // The page shown (0 list, 1 document, 2 entry) and a page to show.
        std::function<int()> page;
        std::function<void(int page)> showPage;
        // Runs a write on the archive, aside from the window's thread on a
        // large archive, then its answer with the codes of the connection
        // it ran on.
        WriteAside::Link writeAside;
        // Whether the open archive's file is gone (told when it is).
        std::function<bool()> archiveGone;
        // The archive changed: its change stamp is written.
        std::function<void()> archiveChanged;
        // The archive changed and the write that changed it wrote the
        // change stamp too: what follows the stamp.
        std::function<void()> archiveStamped;
        // Reads the document list again.
        std::function<void()> readDocuments;
        // Reads the tag list again (behind on a large archive); shown: the
        // tag rows and the tag window follow.
        std::function<void(bool shown)> readTags;
        // The document the entry form's commands work on, and that a merge
        // made the edited document.
        std::function<QString()> recordId;
        std::function<void(const QString &id)> setRecordId;
        std::function<void(bool merged)> setRecordGroup;
        // Opens a document in the entry form, and on the document view.
        std::function<void(const QString &id)> editDocument;
        std::function<void(const QString &id)> viewDocument;
        // Shows the current document in the preview pane.
        std::function<void()> readPreview;
        // The preview mode a list view mode remembers, and that mode set.
        std::function<std::array<bool, 8>()> previewModes;
        std::function<void(bool pictureMode)> setPreviewMode;
        // The document view's page counter back to no page.
        std::function<void()> clearPages;
        // The totals of the selected rows and of the whole list.
        std::function<void()> totalSelection;
        std::function<void()> totalList;
        // The tag window recomputes its marks (when it is open).
        std::function<void()> refreshTagWindow;
        // The tag window for the selected documents.
        std::function<void()> editTags;
        // What a double click on a row does (0 view, 1 edit, 2 open).
        std::function<int()> doubleClickOption;
        // The search field emptied, and a key typed into it.
        std::function<void()> clearSearch;
        std::function<void(const QString &key)> typeIntoSearch;
        // The window's accent colour (invalid until the window paints).
        std::function<QColor()> accentColor;
        // A column header's order chosen (the list is read again after it).
        std::function<void(const ListSort &sort)> setSort;
        // The rename box of the column captions.
        std::function<KtRename *()> rename;
        // The list's hidden columns (3, 5, 7, 8 kept per archive), and the
        // captions and hidden columns written back.
        std::function<std::array<bool, 13> &()> hiddenColumns;
        std::function<void()> saveCaptions;
        std::function<void()> saveHiddenColumns;
        // The other archives of the database folder, and the selected
        // documents copied into one of them (the outcome told).
        std::function<QStringList()> otherArchives;
        std::function<void(const QString &fileName)> copyTo;
        // Shows a pop-up menu at a screen position; the chosen entry or null.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
    };

    CommandsPart(WindowState &state, Links links, QObject *parent = nullptr);

    // Binds the File menu's commands on documents and the list's menu
    // update (the window's design binds the list's events to the handlers
    // below).
    void SubCommandsOpen();
    // The IDs of the documents selected in the document list, in list order.
    QList<qint64> SubSelectedIDs() const;
    // The trash: to the trash after a question (the selected documents when
    // several are, else the document of RecordID), out of it, to it without
    // a question, deleted for good after a question (those of the selected
    // documents that are in the trash), and every document of the trash
    // deleted for good after a question.
    void SubConfirmDel();
    void SubRecoverTrash();
    void SubDeleteSelection();
    void SubConfirmDelFromTrash();
    void SubConfirmEmptyTrash();
    // The delete key, button and menu entry: RecordID set to the current
    // document, which is deleted for good when it is in the trash, else
    // trashed; nothing without a current row.
    void SubRemoveCurrent();
    // The delete button and menu entry while the entry form edits a stored
    // document: that document alone (RecordID), deleted for good after a
    // question when it is in the trash, else to the trash after a question;
    // the list page follows. Nothing without such a document.
    void SubConfirmDelRecord();
    // Re-filing: the selected documents moved to the book of a code, given
    // a category ("" removes it), or merged into the first of them, which
    // opens for editing.
    void SubUpdateTypeAll(const QString &code);
    void SubUpdateCategory(const QString &category);
    void SubGroupItems();
    // The document list's handlers.
    void KtListItems_Change();
    void KtListItems_DoubleClick(KtListBox *list, int row);
    void KtListItems_CellClick(KtListBox *list, int row);
    void KtListItems_EnableMenuItems(KtListBox *list);
    bool KtListItems_KeyDown(KtListBox *list, const QString &key);
    void KtListItems_HeaderPressed(KtListBox *list, int column, bool descending);
    QString KtListItems_GetRowDetail(KtListBox *list, const QString &rowKey);
    QImage KtListItems_GetRowPicture(KtListBox *list, const QString &rowKey);
    int KtListItems_GetRowDoc(KtListBox *list, const QString &rowKey);
    void KtListItems_ModeChanged(KtListBox *list);
    void KtListItems_HeaderMenu(KtListBox *list, int column, int x, int y);
    void KtListItems_AccentColor(KtListBox *list, QColor &colour);
    QColor KtListItems_TypeColor(KtListBox *list, const QString &bookCode);
    // The list's hidden columns from the archive's flags.
    void SubListHiddenColumns();

    // What the commands share (CommandRun.h): the open archive, the links.
    WindowState &state() const { return m_state; }
    const Links &links() const { return m_links; }

private:
    WindowState &m_state;
    Links m_links;
};
