#pragma once
// The currency bubble's geometry and content, without a window: where
// PopUp puts the bubble, the outline of its body and arrow, its rows, and
// the text the currency icon hands it.

#include "doclist/ListTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace InfoBubble {

inline constexpr int Width = 300;           // as designed
inline constexpr int DesignHeight = 160;
inline constexpr int MaxHeight = 420;
inline constexpr int CloseDelayMs = 450;
inline constexpr int CanvasLeft = 20;       // the rows' canvas inside the bubble
inline constexpr int CanvasTop = 16;
inline constexpr int CanvasRightGap = 20;
inline constexpr int CanvasBottomGap = 24;

// The lines of a text joined by the end-of-line sequence.
QStringList lines(const QString &info);
// 20 points per line plus 80, at most 420.
int heightFor(const QString &info);
// Room kept between a row's label and its amount.
inline constexpr int RowGap = 16;
// The bubble's width for its texts: as designed, or wider so that the
// title (bold) and each row (label, gap, amount) fit on one line of the
// rows' canvas. The widths are those of the texts in the canvas's font.
int widthFor(int titleWidth, const QList<int> &rowWidths);

// The bubble's frame for PopUp(x, y, arrowPos): its arrow marks x and its
// lower edge lies on y.
QRect popUpFrame(const QString &info, int x, int y, int arrowPos, int width = Width);

// The outline of a bubble of size w x h: the body's right edge R, the
// body's baseline B, the arrow's centre X, and the six points of the arrow
// from right to left. Corners are quarter circles of radius 8 centred at
// (18, 12), (R - 8, 12), (R - 8, B - 14) and (18, B - 14).
struct Outline
{
    int right = 0;
    int bottom = 0;
    int arrowX = 0;
    QList<QPoint> arrow;
};
Outline outline(int w, int h, int arrowPos);

// One row of the bubble: "Total en EUR :" and the amount; even rows (the
// second, fourth, …) are striped.
struct Row
{
    QString label;
    QString amount;
    bool striped = false;
};
// totalTemplate is the "Total en USD" text whose first "USD" becomes the
// currency code. A line without "|" shows the whole line as its code and no
// amount.
QList<Row> rows(const QString &info, const QString &totalTemplate);

// The icon's text: one line "CODE|amount" per currency, amounts written
// with two decimals and grouped thousands, no line end after the last.
QString infoText(const CurrencyTotals &totals);

} // namespace InfoBubble
