#pragma once
// The two lists of the currency page. The personal list holds one code a
// row in the user's order, the first in bold (the default currency); its
// rows move by dragging within it, text dropped on it from anywhere is
// handed to the owner, and Backspace or Delete go to the owner first. The
// catalogue shows code and description; dragging its rows hands the owner
// the start of the drag.

#include <QTreeWidget>

#include <functional>

class CurrencyPersonalList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CurrencyPersonalList(QWidget *parent = nullptr);

    QStringList codes() const;
    void setCodes(const QStringList &codes);
    void appendCode(const QString &code);
    QList<int> selectedRows() const;

    // A text was dropped on the list (from the catalogue or another program).
    std::function<void(const QString &text)> DropObject;
    // Rows were moved within the list; false lets the list move them.
    std::function<bool()> DragReorderRows;
    // A key pressed in the list; true takes it.
    std::function<bool(int key)> KeyDown;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QStringList mimeTypes() const override;
};

class CurrencyCatalogueList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CurrencyCatalogueList(QWidget *parent = nullptr);

    // The codes of the selected rows, in row order.
    QStringList selectedCodes() const;

    // A drag of rows starts: the owner starts its own drag; true lets the
    // list start one of its own as well.
    std::function<bool()> DragRow;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
