#pragma once
// The source list's list box: one column, no header, no border, rows 20
// high, every row painted by its owner over its whole width (background,
// then icon, caption and badge, through the list box's CellBackgroundPaint
// and CellTextPaint with the painter at the row's left edge and top and
// clipped to the row), never with the view's own selection look. Folders
// open and close by their disclosure arrow and raise ExpandRow and
// CollapseRow; a double click reaches the owner only (the view opens
// nothing itself); a press of either button raises CellClick, the right
// one as a contextual click; a drag with the mouse selects nothing.

#include "controls/ListBox.h"

#include <QStyledItemDelegate>

class SourceListView : public ListBox
{
    Q_OBJECT
public:
    explicit SourceListView(QWidget *parent = nullptr);

    static constexpr int RowHeight = 20;

    // Whether the mouse press being handled is a contextual click.
    bool IsContextualClick() const { return m_contextual; }
    // Where a drag that entered the list comes from (null when it comes
    // from another program), while it lasts.
    QObject *dragSource() const { return m_dragSource; }

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_contextual = false;
    QObject *m_dragSource = nullptr;
};

// Paints a row through the list box's handlers and its disclosure arrow;
// the editor of an in-place rename sits over the caption.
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
