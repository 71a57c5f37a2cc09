#pragma once
// The floating label that follows the pointer while documents are dragged
// over the source list: a small dark rounded panel with a bold name and a
// text, hidden until InfoText shows it.

#include <QWidget>

class KtDragInfo : public QWidget
{
    Q_OBJECT
public:
    explicit KtDragInfo(QWidget *parent = nullptr);

    // Shows the label with its top left at x, y of its parent.
    void InfoText(const QString &name, const QString &text, int x, int y);
    void Hide() { hide(); }

    QString name() const { return m_name; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    QString m_text;
};
