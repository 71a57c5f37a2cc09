/*
 * Holds a tree of source rows and serves it to Qt views, and also as a flat list numbered from 0.
 * Nodes belong to their parent's child list, and a model index carries a pointer to its node, so
 * an index must not be used after that node is removed. The row-number calls go through flat(),
 * which lists the tree depth first and is rebuilt when m_flatValid is false. Calls that add or
 * remove rows run structureChanged() before they tell the views that the change is complete.
 */
#include "controls/SourceListModel.h"

SourceListModel::SourceListModel(QObject *parent) : QAbstractItemModel(parent) {}

SourceListModel::~SourceListModel() = default;

// An invalid index stands for the hidden root, as Qt has it for top-level parents. Methods that
// read or write a row therefore test the index first, or they would work on the root.
SourceListModel::Node *SourceListModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return const_cast<Node *>(&m_root);
    return static_cast<Node *>(index.internalPointer());
}

// Gives the place among siblings, not the flat row number. It searches the siblings one by one,
// and the root, having no parent, gives -1.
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

// The reverse of nodeOf(): the root becomes the invalid index, and other nodes get an index in
// column 0.
QModelIndex SourceListModel::indexOf(const Node *node) const
{
    if (!node || node == &m_root)
        return QModelIndex();
    return createIndex(rowOf(node), 0, const_cast<Node *>(node));
}

// Qt requires the place to be announced before the list changes. The node is held by pointer, so
// its address, which indexes carry, stays the same when the list grows.
QModelIndex SourceListModel::appendRow(const SourceRow &row, const QModelIndex &parent, bool folder)
{
    Node *p = nodeOf(parent);
    const int at = int(p->children.size());
    beginInsertRows(parent, at, at);
    auto node = std::make_unique<Node>();
    node->row = row;
    node->folder = folder;
    node->parent = p;
    p->children.push_back(std::move(node));
    structureChanged();
    endInsertRows();
    return index(at, 0, parent);
}

// Announces the block once: three rows added after two are reported as 2 to 4. An empty list
// returns early because its range would end before it starts. The folder mark is not set here.
void SourceListModel::appendRows(const QList<SourceRow> &rows, const QModelIndex &parent)
{
    if (rows.isEmpty())
        return;
    Node *p = nodeOf(parent);
    const int at = int(p->children.size());
    beginInsertRows(parent, at, at + int(rows.size()) - 1);
    for (const SourceRow &row : rows) {
        auto node = std::make_unique<Node>();
        node->row = row;
        node->parent = p;
        p->children.push_back(std::move(node));
    }
    structureChanged();
    endInsertRows();
}

// Frees the whole branches below the parent; the parent itself stays.
void SourceListModel::removeChildren(const QModelIndex &parent)
{
    Node *p = nodeOf(parent);
    if (p->children.empty())
        return;
    beginRemoveRows(parent, 0, int(p->children.size()) - 1);
    p->children.clear();
    structureChanged();
    endRemoveRows();
}

void SourceListModel::clear()
{
    beginResetModel();
    m_root.children.clear();
    structureChanged();
    endResetModel();
}

SourceRow SourceListModel::row(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->row : SourceRow();
}

// Replaces the cells only; the folder mark, the children and the place in the tree stay.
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
    // An unchanged text raises no signal, so the view is not repainted for nothing.
    if (node->row.cells[size_t(column)] == text)
        return;
    node->row.cells[size_t(column)] = text;
    // The view paints every cell of a row from column 0: that one changes.
    const QModelIndex shown = this->index(index.row(), 0, index.parent());
    emit dataChanged(shown, shown);
}

bool SourceListModel::isFolder(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index)->folder;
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
    for (const Node *n : flat())
        rows << n->row;
    return rows;
}

// A row comes before its children: A with children B and C, followed by D, is numbered 0, 1, 2, 3.
// The size is read before the node is added and so is the node's own number.
void SourceListModel::flatten(const Node *node) const
{
    for (const auto &child : node->children) {
        m_flatAt.insert(child.get(), int(m_flat.size()));
        m_flat.push_back(child.get());
        flatten(child.get());
    }
}

// Built on demand and kept, so repeated calls by row number do not walk the tree again. The list
// holds plain pointers to nodes and must not be kept across a change of the tree.
const std::vector<const SourceListModel::Node *> &SourceListModel::flat() const
{
    if (!m_flatValid) {
        m_flat.clear();
        m_flatAt.clear();
        flatten(&m_root);
        m_flatValid = true;
    }
    return m_flat;
}

int SourceListModel::ListCount() const
{
    return int(flat().size());
}

QModelIndex SourceListModel::indexOfRow(int row) const
{
    const auto &rows = flat();
    if (row < 0 || row >= int(rows.size()))
        return QModelIndex();
    return indexOf(rows[size_t(row)]);
}

int SourceListModel::rowOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // Called for its effect: it brings m_flatAt up to date before the lookup.
    flat();
    return m_flatAt.value(nodeOf(index), -1);
}

QString SourceListModel::Cell(int row, int column) const
{
    const auto &rows = flat();
    if (row < 0 || row >= int(rows.size()))
        return QString();
    return rows[size_t(row)]->row.cell(column);
}

void SourceListModel::setCell(int row, int column, const QString &text)
{
    setCell(indexOfRow(row), column, text);
}

// Gives the parent's flat number, and -1 both for a top-level row and for a row out of range.
int SourceListModel::parentRow(int row) const
{
    const auto &rows = flat();
    if (row < 0 || row >= int(rows.size()))
        return -1;
    const Node *p = rows[size_t(row)]->parent;
    return p == &m_root ? -1 : m_flatAt.value(p, -1);
}

// Compares whole cells without regard to case and returns the first match in flat order, or -1.
int SourceListModel::firstRowWith(int column, const QString &text) const
{
    const auto &rows = flat();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->row.cell(column).compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QModelIndex SourceListModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (row < 0 || row >= int(p->children.size()) || column < 0 || column >= SourceRow::CellCount)
        return QModelIndex();
    // The cells of a row share one node pointer and differ by column alone.
    return createIndex(row, column, p->children[size_t(row)].get());
}

// A top-level node's parent is the root, which indexOf() turns into the invalid index Qt expects.
QModelIndex SourceListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    return indexOf(nodeOf(child)->parent);
}

// By Qt's convention children hang under column 0, so other columns report none.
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

bool SourceListModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return false;
    const Node *n = nodeOf(parent);
    // An empty folder still says yes, so the view can offer to expand it.
    return n->folder || !n->children.empty();
}

QVariant SourceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return nodeOf(index)->row.cell(index.column());
}

// An invalid index, the empty area of a view, still takes drops. Editing is open only for the
// caption of rows whose menu kind is FL or FTAG, in either case.
Qt::ItemFlags SourceListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    const QString menu = nodeOf(index)->row.cells[SourceRow::MenuKind];
    if (index.column() == SourceRow::Caption
        && (menu.compare(QLatin1String("FL"), Qt::CaseInsensitive) == 0
            || menu.compare(QLatin1String("FTAG"), Qt::CaseInsensitive) == 0))
        f |= Qt::ItemIsEditable;
    return f;
}

// Tests the editable flag itself, since a caller may come without asking flags(). captionEdited
// follows dataChanged and is not raised by setRow() or setCell(), so it marks an edit made through
// the view's route.
bool SourceListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != SourceRow::Caption
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Node *node = nodeOf(index);
    node->row.cells[SourceRow::Caption] = value.toString();
    emit dataChanged(index, index);
    emit captionEdited(index);
    return true;
}
