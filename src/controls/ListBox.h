#pragma once
// The windows' list box: rows of cells of which the first columns are shown
// (a column of width 0 is hidden) and any further cells are kept with the
// row unseen; tick boxes, editing a cell in place, rows reordered by
// dragging inside the list, expandable rows, drops of files, and the
// list-box events the designs bind. Events that answer return true when the
// owner took them; unset, the list does its own work.
//
// Its rows live in its own item model unless a model of the owner is set;
// the events work with either (a row is the row's place among the rows
// shown, counted from 0).

#include <QColor>
#include <QTreeView>
#include <functional>

class QAction;
class QMenu;
class QMimeData;
class QStandardItemModel;

class ListBox : public QTreeView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *rows) override;

    // ---- rows and cells (of the list's own rows)
    QStandardItemModel *rows() const { return m_rows; }
    void setColumnCount(int count);
    int ColumnCount() const;
    void AddRow(const QString &text);
    // Removing the selected row leaves no row selected.
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    int ListIndex() const;
    void setListIndex(int row);
    // Cells of any column; the ones beyond the shown columns stay unseen.
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    bool CellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    // Columns widths as the designs write them: "*,0,0" (a star takes the
    // rest of the width, 0 hides the column).
    void setColumnWidths(const QString &widths);
    int DefaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);
    // The row shown at a point of the list's viewport, -1 for none; and the
    // row of an index (-1 for one not shown).
    int RowFromXY(int x, int y) const;
    int rowOf(const QModelIndex &index) const;

    // ---- events that answer
    std::function<bool(QPainter &g, int row, int column)> CellBackgroundPaint;
    std::function<bool(QPainter &g, int row, int column, int x, int y)> CellTextPaint;
    std::function<bool(const QString &key)> KeyDown;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(QMenu *base, int x, int y)> ConstructContextualMenu;
    std::function<bool(QAction *hit)> ContextualMenuAction;
    std::function<bool(int newPosition, int oldPosition)> DragReorderRows;
    // A drag of other data enters the list: true refuses it. While it moves
    // over a row: true refuses the drop there (row, parent row and the drop
    // location may be changed).
    std::function<bool(const QMimeData *data, int action)> DragEnter;
    std::function<bool(int x, int y, const QMimeData *data, int action, int &row, int &parentRow, int &location)>
        DragOverRow;
    // When valid, the tick boxes' outline is drawn in this colour over the
    // style's own: a list whose owner paints the cells' ground keeps its
    // boxes in sight on that ground, whatever the style derives from the
    // palette.
    QColor CheckOutline;

signals:
    void Change();
    void CellAction(int row, int column);
    void CellLostFocus(int row, int column);
    void GotFocus();
    void DoubleClick();
    void MouseMove(int x, int y);
    void MouseExit();
    void MouseDrag(int x, int y);
    void ExpandRow(int row);
    void CollapseRow(int row);
    void DragExit(const QMimeData *data, int action);
    void DropObjectOnRow(int x, int y, const QMimeData *data, int action, int row, int parentRow, int location);
    // Raised once by the window when its controls are all built.
    void Open();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class ListBoxDelegate;
    static constexpr int HiddenCellRole = Qt::UserRole + 100;
    void fitColumns();
    QModelIndex indexOfRow(int row, int column = 0) const;

    QStandardItemModel *m_rows = nullptr;
    QStringList m_widths;
    int m_rowHeight = 18;
    bool m_filling = false;
    const QMimeData *m_dragData = nullptr;
};
