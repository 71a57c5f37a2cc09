#pragma once
// The rows of the source list as a tree model for its QTreeView. Each node
// holds one SourceRow; the view shows column 0 only. The rows of the list
// are the nodes in depth-first order: children of a folder are rows only
// while the folder's owner has added them (a collapsed folder removes them).
//
// Besides the tree, the model answers by the flat index of a row, counted
// from the top over the rows present (ListCount, Cell): the index of every
// row below a folder changes when the folder's children come or go. A
// folder is a row that can be expanded; it reports children to the view
// even while it holds none, so the view offers to expand it.
//
// The caption of a row whose menu kind is that of a book ("FL") or a tag
// ("FTAG") can be edited in place; the end of an edit stores the new
// caption and raises captionEdited.

#include "controls/SourceRow.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <memory>
#include <vector>

class SourceListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit SourceListModel(QObject *parent = nullptr);
    ~SourceListModel() override;

    // Adds a row at the end of the parent's children (the top level for an
    // invalid parent); returns its index. A folder can be expanded.
    QModelIndex appendRow(const SourceRow &row, const QModelIndex &parent = QModelIndex(), bool folder = false);
    // Adds rows at the end of the parent's children in one insertion.
    void appendRows(const QList<SourceRow> &rows, const QModelIndex &parent);
    // Removes every child of the row (and theirs).
    void removeChildren(const QModelIndex &parent);
    void clear();

    SourceRow row(const QModelIndex &index) const;
    void setRow(const QModelIndex &index, const SourceRow &row);
    void setCell(const QModelIndex &index, int column, const QString &text);
    bool isFolder(const QModelIndex &index) const;

    // Every row, depth-first: the order in which the list shows them.
    QList<QModelIndex> rowsInOrder() const;
    QList<SourceRow> sourceRows() const;

    // ---- by flat index (0 the first row, counting the rows present)
    int ListCount() const;
    QModelIndex indexOfRow(int row) const;     // invalid beyond the rows
    int rowOf(const QModelIndex &index) const; // -1 for none
    QString Cell(int row, int column) const;   // "" beyond the rows
    void setCell(int row, int column, const QString &text);
    // The flat index of the row's parent, -1 for a top-level row.
    int parentRow(int row) const;
    // The first row from the top whose cell holds the text (without regard
    // to case), -1 for none.
    int firstRowWith(int column, const QString &text) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // An in-place edit of a caption ended with a text; the caption holds it.
    void captionEdited(const QModelIndex &index);

private:
    struct Node
    {
        SourceRow row;
        bool folder = false;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    Node *nodeOf(const QModelIndex &index) const;
    int rowOf(const Node *node) const;
    QModelIndex indexOf(const Node *node) const;
    void collect(const Node *node, QList<QModelIndex> &out) const;
    void flatten(const Node *node) const;
    const std::vector<const Node *> &flat() const;
    void structureChanged() { m_flatValid = false; }

    Node m_root;
    // The rows in flat order and each node's place in it, made when asked
    // after the tree's shape changed.
    mutable std::vector<const Node *> m_flat;
    mutable QHash<const Node *, int> m_flatAt;
    mutable bool m_flatValid = false;
};
