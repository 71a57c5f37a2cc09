#pragma once
// The floating tag window: every tag of the open archive with a switch that
// is on when a document selected in the document list holds the tag. The
// user switches tags, adds a new one (Add opens its name for editing),
// deletes a tag from the whole archive (the row's context menu) and presses
// Apply to give the selected documents exactly the tags that are on. While
// it is open the main window refreshes it at every selection change and
// every reload of the document list.
//
// At most one window exists: Show() makes it (which fills it) or brings the
// one there to the front. KtModule::WinTagsOpen tells whether it exists.

#include "tags/TagWindowRows.h"

#include <QWidget>

class KtButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TagsPart;
class QTimer;
class TagListModel;
class TagListDelegate;

class WinTags : public QWidget
{
    Q_OBJECT
public:
    explicit WinTags(TagsPart *tags, QWidget *parent = nullptr);
    ~WinTags() override;

    static constexpr int DesignWidth = 240;
    static constexpr int DesignHeight = 380;

    // The window while it is open, or null.
    static WinTags *instance();
    // Shows the window: made and filled when there is none, else brought to
    // the front without a refresh.
    static WinTags *Show(TagsPart *tags);

    // ---- controls
    QPushButton *ButtonApply() const { return m_apply; }
    QTableView *ListTags() const { return m_list; }
    QLabel *Label1() const { return m_label1; }
    QLabel *LabelAdd() const { return m_labelAdd; }
    KtButton *ButtonAdd() const { return m_add; }

    // The rows as shown.
    const TagWindowRows &rows() const { return m_rows; }

    // ---- methods and handlers
    // Rebuilds the rows from the tag list and the selection's tags.
    void SubRefresh();
    void ButtonAdd_Action();
    void ButtonApply_Action();
    // A press on the list at a row (-1 below the rows); context: a context
    // click. Switches the row, or offers to delete its tag.
    void ListTags_CellClick(int row, bool context);
    // The end of the edit of a row's name.
    void ListTags_CellLostFocus(int row);
    // Ends an edit in progress (its text kept), as a press on the window's
    // background does.
    void endEdit();
    // The editor of the row being named, or null.
    QLineEdit *editor() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Layout();
    void CreateControls();
    void ButtonAdd_Paint(KtButton *button, QPainter &g);
    void rowsChanged();

    TagsPart *m_tags;
    TagWindowRows m_rows;
    TagListModel *m_model = nullptr;
    TagListDelegate *m_delegate = nullptr;
    QPushButton *m_apply = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_labelAdd = nullptr;
    KtButton *m_add = nullptr;
    QTimer *m_refresh = nullptr;   // one refresh for the requests of one turn
    int m_editRow = -1;
};
