#pragma once
// The label that follows the pointer while documents are dragged over a row
// of the source list that would take them: a plain text followed by a name
// in bold, on a rounded panel that stands out from the appearance (dark with
// light letters in the light appearance, white with black letters in the
// dark one). It never takes the focus nor the mouse; InfoText shows and
// places it, Hide hides it and keeps its texts.

#include <QRect>
#include <QWidget>

class KtDragInfo : public QWidget
{
    Q_OBJECT
public:
    explicit KtDragInfo(QWidget *parent = nullptr);

    // Stores both texts, sizes the label to them and shows it beside the
    // pointer at x, y (relative to the source list), repainted at once.
    void InfoText(const QString &text, const QString &name, int x, int y);
    // The plain text immediately followed by the name.
    QString InfoText() const { return myInfoText + myInfoName; }
    void Hide() { hide(); }

    QString myInfoText;
    QString myInfoName;

    // The label's frame in its parent for texts of these measures (the plain
    // text's width, the bold name's width, the height of both wrapped at
    // 640) with the pointer at x, y: 20 wider and 10 higher than the texts,
    // its left edge 10 left of x and its top 96 below y.
    static QRect frameFor(double textWidth, double nameWidth, double height, int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
};
