#pragma once
// The main window's toolbar: the database button with its menu of archive
// files, the four view switches, the add, edit and delete buttons, the
// print and share buttons (whose handlers are the output part's), the two
// separators and the captions under the groups, in either label mode
// (captions or icons only, chosen from a context menu on the band). The
// window places its controls in design order and links the part to the
// document list, the entry form, the viewer and the archive (Links).

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class KtListBox;
class KtSlider;
class MenuButton;
class MenuSplitter;
class QAction;
class QLabel;
class QMenu;
class QPoint;
class QWidget;
struct WindowState;

class ToolbarPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it. The controls are null before they
    // are made.
    struct Links
    {
        // The window: parent and place of the pop-up menus.
        QWidget *window = nullptr;
        // The document list: its current row and the view mode the switches set.
        std::function<KtListBox *()> documentList;
        // The size sliders of the table and grid views on the list page.
        std::function<KtSlider *()> rowHeightSlider;
        std::function<KtSlider *()> tileSizeSlider;
        // The page shown (0 the list, 1 the document view, 2 the entry page).
        std::function<int()> page;
        // The window's accent colour, for a marked view switch.
        std::function<QColor()> accentColor;
        // Shows a pop-up menu at a screen position; answers the chosen entry.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
        // The entry form: a new entry started, a stored document loaded for
        // editing, whether a stored document is edited, and leaving the form.
        std::function<void(bool selectFirst)> newEntry;
        std::function<void(const QString &id)> editDocument;
        std::function<bool()> editing;
        std::function<void()> cancelEntry;
        // The viewer: a document shown on the document view page.
        std::function<void(const QString &id)> viewDocument;
        // The commands: the edited document deleted after asking, and the
        // list's current or selected documents removed.
        std::function<void()> deleteEdited;
        std::function<void()> removeCurrent;
        // The archives: the database folder, the window that creates (0) or
        // renames (1) an archive, an archive of the folder opened.
        std::function<QString()> storeFolder;
        std::function<void(int mode)> addArchive;
        std::function<void(const QString &fileName)> openArchive;
        // Shows a folder in the file manager.
        std::function<void(const QString &folder)> showFolder;
        // The content below the band of this height: the source list, the
        // separator and the page panel move to its edge.
        std::function<void(int top)> placeBelowBand;
        // The list page's search caption, shown with the toolbar's captions.
        std::function<QLabel *()> searchCaption;
        // Every control placed again for the window's size, then repainted.
        std::function<void()> relayout;
    };

    ToolbarPart(WindowState &state, Links links, QObject *parent = nullptr);

    // ---- the controls, made and placed by the window's design
    QLabel *LabelAction = nullptr;
    QLabel *LabelPrint = nullptr;
    QLabel *LabelDBOption = nullptr;
    MenuButton *ButtonAdd = nullptr;
    MenuButton *ButtonDBOption = nullptr;
    MenuButton *ButtonDelete = nullptr;
    MenuButton *ButtonEdit = nullptr;
    MenuButton *ButtonPrint = nullptr;
    MenuButton *ButtonViewDoc = nullptr;
    MenuButton *ButtonViewlist = nullptr;
    MenuButton *ButtonViewTable = nullptr;
    MenuButton *ButtonViewGrid = nullptr;
    MenuSplitter *MenuSplitter2 = nullptr;
    MenuSplitter *MenuSplitter1 = nullptr;
    MenuButton *ButtonShare = nullptr;
    QLabel *LabelShare = nullptr;
    QLabel *LabelList = nullptr;

    // ---- the handlers of the controls (the control first)
    void ButtonAdd_Action(MenuButton *button);
    void ButtonDBOption_Action(MenuButton *button);
    void ButtonDelete_Action(MenuButton *button);
    void ButtonEdit_Action(MenuButton *button);
    void ButtonViewDoc_Action(MenuButton *button);
    void ButtonViewDoc_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonViewlist_Action(MenuButton *button);
    void ButtonViewlist_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonViewTable_Action(MenuButton *button);
    void ButtonViewTable_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonViewGrid_Action(MenuButton *button);
    void ButtonViewGrid_ButtonColor(MenuButton *button, QColor &colour);
    // Marks the switch of a view (0 list, 1 table, 2 grid, 3 document view)
    // and unmarks the others; -1 unmarks all four; other values change nothing.
    void SubSelectView(int view);

    // ---- the label mode
    // The toolbar in the mode of IconAndText (icons only, or with captions):
    // the band's height, the captions, then the layout pass.
    void SubIconAndText();
    // A press on the window's background: a context click in the toolbar band
    // (y below 52) offers the two label modes. Always false.
    bool Event_MouseDown(int x, int y, bool contextual, const QPoint &globalPos);
    // Shows the label-mode menu and answers the chosen entry (null: none);
    // unset, the menu pops up at the pointer. Tests set it.
    std::function<QAction *(QMenu *menu)> chooseToolbarMode;

private:
    WindowState &m_state;
    Links m_links;
};
