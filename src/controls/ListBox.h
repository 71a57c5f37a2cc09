#pragma once
// The windows' multi-column list box: rows of cells of which the first
// columns are shown (a column of width 0 is hidden) and any further cells
// are kept with the row unseen; tick boxes, editing a cell in place,
// reordering rows by dragging inside the list, and the list-box events the
// designs bind. Events that answer return true when the owner took them;
// unset, the list does its own work.

#include <QTreeWidget>
#include <functional>

class QMenu;
class QAction;

class ListBox : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    // ---- rows and cells
    void AddRow(const QString &text);
    void RemoveRow(int row);
    void DeleteAllRows() { clear(); }
    int ListCount() const { return topLevelItemCount(); }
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
    // The row under a point of the list's viewport, -1 for none.
    int RowFromXY(int x, int y) const;

    // ---- events that answer
    std::function<bool(QPainter &g, int row, int column)> CellBackgroundPaint;
    std::function<bool(QPainter &g, int row, int column, int x, int y)> CellTextPaint;
    std::function<bool(const QString &key)> KeyDown;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(QMenu *base, int x, int y)> ConstructContextualMenu;
    std::function<bool(QAction *hit)> ContextualMenuAction;
    std::function<bool(int newPosition, int oldPosition)> DragReorderRows;

signals:
    void Change();
    void CellAction(int row, int column);
    void CellLostFocus(int row, int column);
    void GotFocus();
    void DoubleClick();
    void MouseMove(int x, int y);
    void MouseExit();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class ListBoxDelegate;
    static constexpr int HiddenCellRole = Qt::UserRole + 100;
    void fitColumns();

    QStringList m_widths;
    int m_rowHeight = 18;
    bool m_filling = false;
};
