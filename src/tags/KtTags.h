#pragma once
// The entry form's tag field: the tags of a document in a framed field, with
// a text field where the next tag is typed. It tells its owner every change
// of the typed text, every key (the owner may take it), the pointer's clicks
// and the wish for its context menu, and asks the owner for its accent
// colour; it reports Resizing when its height changes.

#include <QColor>
#include <QWidget>
#include <functional>

class QLineEdit;

class KtTags : public QWidget
{
    Q_OBJECT
public:
    explicit KtTags(QWidget *parent = nullptr);

    QString newItem;        // the tag being typed
    bool newRefresh = false;
    int WinHeight = 0;      // the height the tags need

    QLineEdit *FieldTag() const { return m_field; }
    // Takes the focus into the typing field / leaves it.
    void SetFocus();
    void ClearFocus();

    // Every key typed; true: taken.
    std::function<bool(const QString &key)> KeyDown;
    // At every paint, with the default accent colour; the owner may set it.
    std::function<void(QColor &colour)> ActiveColor;

signals:
    void Resizing();
    void GotFocus();
    void LostFocus();
    void ContextualMenu();
    void TextChange(const QString &text);
    void MouseClick(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field = nullptr;
};
