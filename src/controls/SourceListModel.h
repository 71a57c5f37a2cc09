#pragma once
// The rows of the source list as a tree model for its QTreeView. Each node
// holds one SourceRow; the view shows column 0 only. The rows of the list
// are the nodes in depth-first order: children of a folder are rows only
// while the folder's owner has added them (a collapsed folder removes them).

#include "controls/SourceRow.h"

#include <QAbstractItemModel>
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
    // invalid parent); returns its index.
    QModelIndex appendRow(const SourceRow &row, const QModelIndex &parent = QModelIndex());
    // Removes every child row of the parent (a folder being rebuilt).
    void removeChildren(const QModelIndex &parent);
    void clear();

    SourceRow row(const QModelIndex &index) const;
    void setRow(const QModelIndex &index, const SourceRow &row);
    void setCell(const QModelIndex &index, int column, const QString &text);

    // Every row, depth-first: the order in which the list shows them.
    QList<QModelIndex> rowsInOrder() const;
    QList<SourceRow> sourceRows() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Node
    {
        SourceRow row;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    Node *nodeOf(const QModelIndex &index) const;
    int rowOf(const Node *node) const;
    void collect(const Node *node, QList<QModelIndex> &out) const;

    Node m_root;
};
