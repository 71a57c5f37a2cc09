#include "controls/SourceListModel.h"

SourceListModel::SourceListModel(QObject *parent) : QAbstractItemModel(parent) {}

SourceListModel::~SourceListModel() = default;

SourceListModel::Node *SourceListModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return const_cast<Node *>(&m_root);
    return static_cast<Node *>(index.internalPointer());
}

int SourceListModel::rowOf(const Node *node) const
{
    if (!node || !node->parent)
        return -1;
    const auto &siblings = node->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == node)
            return int(i);
    }
    return -1;
}

QModelIndex SourceListModel::appendRow(const SourceRow &row, const QModelIndex &parent)
{
    Node *p = nodeOf(parent);
    const int at = int(p->children.size());
    beginInsertRows(parent, at, at);
    auto node = std::make_unique<Node>();
    node->row = row;
    node->parent = p;
    p->children.push_back(std::move(node));
    endInsertRows();
    return index(at, 0, parent);
}

void SourceListModel::removeChildren(const QModelIndex &parent)
{
    Node *p = nodeOf(parent);
    if (p->children.empty())
        return;
    beginRemoveRows(parent, 0, int(p->children.size()) - 1);
    p->children.clear();
    endRemoveRows();
}

void SourceListModel::clear()
{
    beginResetModel();
    m_root.children.clear();
    endResetModel();
}

SourceRow SourceListModel::row(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->row : SourceRow();
}

void SourceListModel::setRow(const QModelIndex &index, const SourceRow &row)
{
    if (!index.isValid())
        return;
    nodeOf(index)->row = row;
    emit dataChanged(this->index(index.row(), 0, index.parent()),
                     this->index(index.row(), SourceRow::CellCount - 1, index.parent()));
}

void SourceListModel::setCell(const QModelIndex &index, int column, const QString &text)
{
    if (!index.isValid() || column < 0 || column >= SourceRow::CellCount)
        return;
    Node *node = nodeOf(index);
    if (node->row.cells[size_t(column)] == text)
        return;
    node->row.cells[size_t(column)] = text;
    const QModelIndex cell = this->index(index.row(), column, index.parent());
    emit dataChanged(cell, cell);
}

void SourceListModel::collect(const Node *node, QList<QModelIndex> &out) const
{
    for (const auto &child : node->children) {
        out << createIndex(rowOf(child.get()), 0, child.get());
        collect(child.get(), out);
    }
}

QList<QModelIndex> SourceListModel::rowsInOrder() const
{
    QList<QModelIndex> out;
    collect(&m_root, out);
    return out;
}

QList<SourceRow> SourceListModel::sourceRows() const
{
    QList<SourceRow> rows;
    for (const QModelIndex &i : rowsInOrder())
        rows << nodeOf(i)->row;
    return rows;
}

QModelIndex SourceListModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (row < 0 || row >= int(p->children.size()) || column < 0 || column >= SourceRow::CellCount)
        return QModelIndex();
    return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex SourceListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    const Node *p = nodeOf(child)->parent;
    if (!p || p == &m_root)
        return QModelIndex();
    return createIndex(rowOf(p), 0, const_cast<Node *>(p));
}

int SourceListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int SourceListModel::columnCount(const QModelIndex &) const
{
    return SourceRow::CellCount;
}

QVariant SourceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return nodeOf(index)->row.cell(index.column());
}
