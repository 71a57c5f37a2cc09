#pragma once
// The main window's tags: the tag list of the open archive and the tag
// changes on stored documents, the source list's tag rows, the tag window
// and the add-book window, and the entry form's tag field with its
// handlers. The window makes it before its controls; it makes its tag field
// (KtTags1) and its timer (TimerOpenWinAddFolder) at their rows of the
// window's design (makers) and is linked to the parts it reads and drives
// (Links).

#include "controls/ControlDesigner.h"
#include "store/WriteAside.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class KtTags;
class ModeTimer;
class QAction;
class QMenu;
class QPoint;
class QWidget;
class StoreUi;
struct WindowState;

class TagsPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: parent of the tag and add-book windows and the menus.
        QWidget *window = nullptr;
        // The source list: its Tags folder's rows rebuilt from the tag
        // list (see SourceListPart::showTagRows), a book's row made the
        // only filter row, the caption of the filter row, the books' codes
        // and names, and the books read again.
        std::function<void(const QStringList &tags, bool selectTagsFolder)> showTagRows;
        std::function<void(const QString &code)> markBookRow;
        std::function<QString()> markedCaption;
        std::function<QStringList()> bookCodes;
        std::function<QString(const QString &code)> bookName;
        std::function<void()> readBooks;
        // The IDs of the documents selected in the document list.
        std::function<QList<qint64>()> selectedIDs;
        // Reads the document list again (an empty condition).
        std::function<void()> readDocuments;
        // The archive changed: its change stamp is written.
        std::function<void()> archiveChanged;
        // Runs a write on the archive, aside from the window on a large
        // one, then its answer here.
        WriteAside::Link writeAside;
        // Work on the list's reader thread on a channel, then done(ok) here;
        // false when nothing was run (a small archive).
        std::function<bool(int channel, std::function<bool(Database &reader)> work,
                           std::function<void(bool ok)> done)>
            listReadBehind;
        // Work given to the reader on the channel has not come back yet.
        std::function<bool(int channel)> listReadWaiting;
        // Drops the work given to the reader on the channel.
        std::function<void(int channel)> listReadCancel;
        // Shows a pop-up menu at a screen position; the chosen entry or null.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
        // Covers the window (true) or uncovers it.
        std::function<void(bool show)> hideMe;
        // The page shown (0 list, 1 document, 2 entry).
        std::function<int()> page;
        // The entry form's book pop-up: the row of a book's name chosen
        // (the first such row, or each in turn so that the last stays), the
        // add-book row or no row left for the first row, and its rows
        // filled again from the books.
        std::function<void(const QString &name, bool firstOnly)> chooseBook;
        std::function<void()> leaveAddBookRow;
        std::function<void()> refreshBookPopup;
        // The entry form: the suggesting field that had the focus last, and
        // a new one.
        std::function<QString()> fieldType;
        std::function<void(const QString &field)> setFieldType;
        // The suggestion popup under the entry fields: whether it shows, its
        // rows, the row chosen in it (none), the highlight moved by Up or
        // Down, the popup hidden, and kept one pixel under a field that
        // grows.
        std::function<bool()> suggestionsShown;
        std::function<QStringList()> suggestions;
        std::function<std::optional<QString>()> chosenSuggestion;
        std::function<void(ushort key)> stepSuggestion;
        std::function<void()> hideSuggestions;
        std::function<void(QWidget *field)> hangPopupUnder;
        // Places the suggestion popup under a field.
        std::function<void(QWidget *field)> placePopup;
        // Rebuilds the suggestion popup (show) or hides it.
        std::function<void(bool show)> searchField;
        // The entry form's height follows its fields.
        std::function<void()> resizeForm;
        // Gives the focus to the company field.
        std::function<void(Qt::FocusReason reason)> focusCompany;
        // Shift is held.
        std::function<bool()> shiftHeld;
        // A field changed by hand.
        std::function<void(const QWidget *control)> changedByHand;
        // The window's accent colour (invalid: none).
        std::function<QColor()> accentColor;
    };

    TagsPart(WindowState &state, Links links, QObject *parent = nullptr);

    // The window, the open archive and the links the tag and add-book
    // windows reach through the part.
    QWidget *window() const { return m_links.window; }
    WindowState &state() const { return m_state; }
    const Links &links() const { return m_links; }

    // ---- the controls: made at their rows of the window's design, by
    // their designed names.
    ControlDesigner::Makers makers(ControlDesigner &design);

    // ---- the tag list
    // The tag list of the open archive: every tag in use, trash included,
    // ascending without case, one form per tag (see tags/TagText.h); kept
    // public while other parts still read it, which ask by tagList().
    QStringList Var_Tags;
    QStringList tagList() const { return Var_Tags; }
    // The window starts anew without an archive: no tags.
    void forgetTags() { Var_Tags.clear(); }
    // An archive was opened (ok) or failed to open: the tag match condition
    // on its connection and its tag list. An archive was closed.
    void archiveOpened(bool ok);
    void archiveClosed();
    void SubDBReadTags();
    // Reads the tag list behind on a large archive, here on a small one;
    // shown: the tag rows and the tag window follow the list once read.
    void readTagsBehind(bool shown);
    // The tag list after one document's tags went from oldTags (nothing:
    // not known) to newTags: kept from what was written, or read again
    // behind when another document may still hold a tag that left.
    void SubDBKeepTags(const std::optional<QString> &oldTags, const QString &newTags);
    // The tag list from what after gives for it; read again behind when
    // after gives nothing or a read behind is still going on.
    void SubDBKeepTags(const std::function<std::optional<QStringList>(const QStringList &)> &after);
    // Give the selected documents exactly this tag text (the tag window's Apply).
    void SubUpdateTag(const QString &tagText);
    // Put the tag first on the selected documents that lack it (a drop on a tag row).
    void SubAddTag(const QString &tag);
    // Rename a tag in every document. False, after a beep and nothing
    // changed, when the new name cannot be a tag: the caller shows the old
    // name again.
    bool SubDBTagRename(const QString &newName, const QString &oldName);
    // Remove a tag from every document, after the user confirmed it.
    void SubDeleteTAG(const QString &tag);
    // Rebuild the source list's tag rows from Var_Tags; the filter row stays,
    // or (with selectTagsFolder, or when it is gone) the Tags folder row
    // becomes the only filter row (see tags/TagRows.h).
    void SubRefreshTAG(bool selectTagsFolder);
    // Shows the tag window (File menu, the document list's "TAG" command).
    void FichierTags_Action();
    // Raised after a reload while the tag window is open: it recomputes its
    // check marks from the selected documents.
    Q_SIGNAL void tagWindowRefreshRequested();

    // ---- the add-book window, opened once by its timer: the entry form's
    // book pop-up arms it (openAddBookWindowSoon).
    void openAddBookWindowSoon();
    void TimerOpenWinAddFolder_Action();
    // ---- asked by the entry form: the add-book window opened once the
    // book pop-up has closed, and the tag field emptied.
    void openAddBookLater();
    void SubTagsClear();

    // ---- controls still used by other parts until they ask by calls
    // (openAddBookWindowSoon, the SubTags calls below)
    ModeTimer *TimerOpenWinAddFolder = nullptr;
    KtTags *KtTags1 = nullptr;

    // ---- the entry form's tag field
    // Tests choose a row of the tag field's menu here (null: the menu pops
    // up; a null answer: dismissed).
    std::function<QAction *(QMenu *)> TagsMenuChooser;
    // The tag field as the form, the memos and the suggestions reach it:
    // ends typing in it, its widget, its value (the tags joined by
    // "</tags>"), its tags, the text being typed, the focus; a chosen tag
    // (true when added) and a key typed in the suggestion popup's list.
    void SubTagsClearFocus();
    QWidget *SubTagsWidget() const;
    QString SubTagsValue() const;
    void SubTagsSetValue(const QString &tagText);
    QStringList SubTagsItems() const;
    void SubTagsReplace(const QStringList &tags);
    QString SubTagsTyped() const;
    void SubTagsFocus();
    bool SubTagsAddTag(const QString &tag);
    void SubTagsDeleteAll();
    void SubTagsAddKey(const QString &key);
    // The tag field's events.
    void KtTags1_Resizing(KtTags *tags);
    void KtTags1_GotFocus(KtTags *tags);
    void KtTags1_TextChange(KtTags *tags, const QString &text);
    bool KtTags1_KeyDown(KtTags *tags, const QString &key);
    void KtTags1_ContextualMenu(KtTags *tags);
    void KtTags1_ActiveColor(KtTags *tags, QColor &colour);
    void KtTags1_MouseClick(KtTags *tags, int x, int y);
    void KtTags1_LostFocus(KtTags *tags);
    // The tag field's tags changed by the user (typed, pasted, removed or
    // chosen).
    void KtTags1_ValueChange(KtTags *tags);

    // ---- the window's layout pass (mainwindow/MainLayout.cpp): the tag
    // field's top and height in the entry form's rows (0 and 29 before it
    // is made); the form's rows below it follow its height.
    int tagFieldTop() const;
    int tagFieldHeight() const;

private:
    ModeTimer *makeTimerOpenWinAddFolder();
    KtTags *makeKtTags1();

    WindowState &m_state;
    Links m_links;
};
