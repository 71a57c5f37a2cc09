#include "controls/ListBox.h"

#include "controls/KeyCodes.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// Paints a cell: the owner's background or the list's, the list's tick box,
// then the owner's text or the list's.
class ListBoxDelegate : public QStyledItemDelegate
{
public:
    explicit ListBoxDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const int row = index.row();
        const int column = index.column();
        const QRect cell = o.rect;

        bool ownBackground = false;
        if (m_list->CellBackgroundPaint) {
            p->save();
            p->translate(cell.topLeft());
            p->setClipRect(QRect(QPoint(0, 0), cell.size()));
            ownBackground = m_list->CellBackgroundPaint(*p, row, column);
            p->restore();
        }
        if (ownBackground) {
            o.backgroundBrush = Qt::NoBrush;
            o.state &= ~QStyle::State_Selected;
        }
        const QString text = o.text;
        o.text.clear();
        const QWidget *widget = o.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &o, p, widget);

        const QRect textRect = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &o, widget) : cell;
        bool ownText = false;
        if (m_list->CellTextPaint) {
            p->save();
            p->translate(cell.topLeft());
            p->setClipRect(QRect(QPoint(0, 0), cell.size()));
            p->setPen(o.palette.color((option.state & QStyle::State_Selected) && !ownBackground ? QPalette::HighlightedText
                                                                                                 : QPalette::Text));
            ownText = m_list->CellTextPaint(*p, row, column, textRect.left() - cell.left(),
                                            textRect.top() - cell.top() + o.fontMetrics.ascent());
            p->restore();
        }
        if (!ownText && style) {
            const QPalette::ColorRole role =
                (option.state & QStyle::State_Selected) && !ownBackground ? QPalette::HighlightedText : QPalette::Text;
            const QString shown = o.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
            style->drawItemText(p, textRect, int(o.displayAlignment), o.palette, true, shown, role);
        }
    }

private:
    ListBox *m_list;
};

ListBox::ListBox(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setMouseTracking(true);
    setItemDelegate(new ListBoxDelegate(this));
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this]() { emit Change(); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this]() { emit DoubleClick(); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!m_filling)
            emit CellAction(indexOfTopLevelItem(item), column);
    });
}

void ListBox::AddRow(const QString &text)
{
    m_filling = true;
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, text);
    // Rows move between rows, never into one another.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    item->setSizeHint(0, QSize(0, m_rowHeight));
    m_filling = false;
}

void ListBox::RemoveRow(int row)
{
    delete takeTopLevelItem(row);
}

int ListBox::ListIndex() const
{
    const QList<QTreeWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : indexOfTopLevelItem(chosen.first());
}

void ListBox::setListIndex(int row)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
}

QString ListBox::Cell(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    if (!item || column < 0)
        return QString();
    if (column < columnCount())
        return item->text(column);
    return item->data(0, HiddenCellRole + column).toString();
}

void ListBox::setCell(int row, int column, const QString &text)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item || column < 0)
        return;
    m_filling = true;
    if (column < columnCount())
        item->setText(column, text);
    else
        item->setData(0, HiddenCellRole + column, text);
    m_filling = false;
}

bool ListBox::CellCheck(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->checkState(column) == Qt::Checked;
}

void ListBox::setCellCheck(int row, int column, bool checked)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    m_filling = true;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(column, checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void ListBox::setColumnWidths(const QString &widths)
{
    m_widths = widths.split(QLatin1Char(','));
    fitColumns();
}

void ListBox::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setSizeHint(0, QSize(0, height));
}

int ListBox::RowFromXY(int x, int y) const
{
    const QModelIndex at = indexAt(QPoint(x, y));
    return at.isValid() ? at.row() : -1;
}

void ListBox::fitColumns()
{
    QHeaderView *head = header();
    head->setStretchLastSection(false);
    for (int c = 0; c < columnCount(); ++c) {
        const QString w = m_widths.value(c).trimmed();
        if (w == QLatin1String("0")) {
            setColumnHidden(c, true);
            continue;
        }
        setColumnHidden(c, false);
        if (w.isEmpty() || w.endsWith(QLatin1Char('*'))) {
            head->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            head->setSectionResizeMode(c, QHeaderView::Interactive);
            setColumnWidth(c, w.toInt());
        }
    }
}

void ListBox::focusInEvent(QFocusEvent *e)
{
    QTreeWidget::focusInEvent(e);
    emit GotFocus();
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    if (KeyDown) {
        const QString key = Keys::text(e->key(), e->text());
        if (!key.isEmpty() && KeyDown(key))
            return;
    }
    QTreeWidget::keyPressEvent(e);
}

void ListBox::mousePressEvent(QMouseEvent *e)
{
    if (CellClick && e->button() == Qt::LeftButton) {
        const QPoint at = e->position().toPoint();
        const QModelIndex index = indexAt(at);
        if (index.isValid()) {
            const QRect cell = visualRect(index);
            if (CellClick(index.row(), index.column(), at.x() - cell.left(), at.y() - cell.top()))
                return;
        }
    }
    QTreeWidget::mousePressEvent(e);
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseMove(at.x(), at.y());
    QTreeWidget::mouseMoveEvent(e);
}

void ListBox::leaveEvent(QEvent *e)
{
    emit MouseExit();
    QTreeWidget::leaveEvent(e);
}

void ListBox::contextMenuEvent(QContextMenuEvent *e)
{
    if (!ConstructContextualMenu)
        return;
    QMenu base(this);
    const QPoint at = viewport()->mapFrom(this, e->pos());
    if (!ConstructContextualMenu(&base, at.x(), at.y()) || base.isEmpty())
        return;
    if (QAction *hit = base.exec(e->globalPos()); hit && ContextualMenuAction)
        ContextualMenuAction(hit);
}

void ListBox::dropEvent(QDropEvent *e)
{
    if (e->source() != this) {
        e->ignore();
        return;
    }
    const int oldPosition = ListIndex();
    int newPosition = RowFromXY(int(e->position().x()), int(e->position().y()));
    if (newPosition < 0)
        newPosition = ListCount();
    if (DragReorderRows && DragReorderRows(newPosition, oldPosition)) {
        e->ignore();
        return;
    }
    QTreeWidget::dropEvent(e);
}

void ListBox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex index = currentIndex();
    QTreeWidget::closeEditor(editor, hint);
    if (index.isValid())
        emit CellLostFocus(index.row(), index.column());
}
