#pragma once
// The source list's tree view: one column, no header, no border, rows 20
// high, every row painted by its owner (background, then icon, caption and
// badge) through its delegate, never with the view's own selection look.
// Folders open and close by their disclosure arrow; a click, a double
// click, a key, an in-place edit and a drag over the rows reach the owner
// through the hooks below, with rows given by their flat index (0 the first
// row, counting the rows present).
//
// Drags are taken only when accepts() answers true for them (the owner
// takes the document list's own drags); the others are refused at once.

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

class QMimeData;
class SourceListModel;

class SourceListView : public QTreeView
{
    Q_OBJECT
public:
    explicit SourceListView(QWidget *parent = nullptr);

    void setRows(SourceListModel *rows);
    SourceListModel *rows() const { return m_rows; }

    static constexpr int RowHeight = 20;

    // The selected row (the list's own selection, not the marks), -1 none.
    int ListIndex() const;
    // Selects the row (-1 none); the selection change reaches selectionChanged.
    void setListIndex(int row);
    bool isExpandedRow(int row) const;
    void setExpandedRow(int row, bool expanded);
    // Starts the in-place edit of the row's caption.
    void editRow(int row);
    // The row at a point of the viewport, ListCount() below the last row.
    int rowAt(const QPoint &point) const;

    // ---- the owner's handlers
    // Background of a row: the cell spans the row's whole width.
    std::function<void(QPainter &g, const QRect &cell, int row)> paintBackground;
    // Icon, caption and badge: x is the left edge of the caption's column
    // (after the row's indentation), y its text baseline.
    std::function<void(QPainter &g, const QRect &cell, int row, int x, int y)> paintText;
    // A mouse press on a row; true: handled, the view does nothing more.
    std::function<bool(int row, int column, int x, int y, bool contextual)> cellClick;
    std::function<void()> doubleClick;
    // A key; true stops the view's own handling.
    std::function<bool(const QString &key)> keyDown;
    std::function<void(int x, int y)> mouseDrag;
    // Which drags the list takes at all.
    std::function<bool(const QMimeData *data, QObject *source)> accepts;
    // true refuses the drag (enter) or the drop at this place (over a row).
    std::function<bool(const QMimeData *data, Qt::DropAction action)> dragEnter;
    std::function<bool(int x, int y, const QMimeData *data, Qt::DropAction action, int &row, int &parentRow,
                       int &location)>
        dragOverRow;
    std::function<void(int x, int y, const QMimeData *data, Qt::DropAction action, int row, int parentRow,
                       int location)>
        dropOnRow;
    std::function<void(const QMimeData *data, Qt::DropAction action)> dragExit;

signals:
    // A folder was opened or closed by the user or by setExpandedRow; the
    // owner adds its children, or takes them away after closeRow.
    void openRow(int row);
    void closeRow(int row);
    // The selected row changed.
    void listIndexChanged();

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    friend class SourceListDelegate;
    SourceListModel *m_rows = nullptr;
    bool m_dragTaken = false;
};

// Paints a row through the view's handlers and its disclosure arrow; the
// editor of an in-place rename sits over the caption.
class SourceListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
