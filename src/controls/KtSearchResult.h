#pragma once
// The suggestion popup: a short list of texts on a panel with rounded lower
// corners and a soft shadow, hanging below the field the user types in. A
// click is a tentative pick, a double click, Space, Return or Enter a
// confirmed one; Escape gives up and hides the popup.

#include <QWidget>
#include <functional>

class QListWidget;

class KtSearchResult : public QWidget
{
    Q_OBJECT
public:
    explicit KtSearchResult(QWidget *parent = nullptr);

    void AddRow(const QString &text);
    // The rows at the end, in one insertion (thousands at once stay quick).
    void AddRows(const QStringList &texts);
    void DeleteAllRows();
    int ListCount() const;
    // The highlighted row, -1 for none.
    int ListIndex() const;
    void setListIndex(int index);
    // The text of a row; empty at or past ListCount.
    QString List(int index) const;
    // Makes `row` the first visible row.
    void setScrollPosition(int row);
    // Empties the list, hides the popup and raises LostFocus.
    void Hide();

    QListWidget *ListSearch() const { return m_list; }

    // While on, the popup is only as high as its rows need (one row at
    // least), up to its full height: the height it had when this was
    // switched on. Off gives the full height back.
    void setFitsRows(bool fit);
    bool fitsRows() const { return m_fitsRows; }
    // The height that shows `rows` whole rows: the rows, and the panel's
    // margin under them.
    static int heightForRows(int rows);

    // Every key the list receives while it has the focus, first; true means
    // the owner handled it.
    std::function<bool(const QString &key)> KeyDown;

signals:
    void ItemSelected(const QString &text, bool confirmed);
    void LostFocus();
    void Tab();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();

    QListWidget *m_list = nullptr;
    bool m_fitsRows = false;
    int m_fullHeight = 0;
};
