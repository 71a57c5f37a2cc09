#pragma once
// The main window as designed: its frame and its 125 controls in creation
// order, each with its kind, its parent, the page of the page panel it lies
// on, its place and size in window coordinates (counted from the top left
// of the window's content, under its own menu bar, also for nested
// controls), the edges it is anchored to, its tab position and its state
// when built. Plain data, so the design is checked without a window; the
// window builds itself from it (Main::CreateControls).

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace MainDesign {

// The frame as designed.
inline constexpr QSize WindowSize{1346, 978};
inline constexpr QSize MinimumSize{1096, 680};
inline constexpr QSize MaximumSize{32000, 32000};
inline constexpr char Title[] = "Tervox Vellumry";

// Pages of the page panel MainPage: the panel value is the page number - 1.
enum Page { NoPage = -1, WindowPage = 0, ListPage = 1, ViewPage = 2, EntryPage = 3 };

// Edges whose distance to the same edge of the parent stays fixed when the
// parent is resized.
enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
using Anchors = int;

struct Control
{
    int number = 0;          // place in creation order, 1 … 125
    QString name;            // registered name, and the accessor's name
    QString kind;            // "canvas", "label", … or the program's class name
    QString parent;          // "window", "MainPage", another control, or "" (not visual)
    int page = NoPage;       // page of MainPage, WindowPage on the window, NoPage not visual
    QRect rect;              // window coordinates
    Anchors anchors = 0;
    int tabIndex = 0;
    bool tabStop = true;     // false: the Tab key passes over it
    bool visible = true;
    bool enabled = true;

    bool isVisual() const { return !parent.isEmpty(); }
};

// The 125 controls in creation order.
const QList<Control> &controls();
// The control of that name; null for a name the design lacks.
const Control *control(const QString &name);

// The place of a control in its parent's coordinates, both given in window
// coordinates.
QRect toParent(const QRect &windowRect, const QRect &parentWindowRect);

// Where an anchored control goes when its parent changes size from
// oldParent to newParent: anchored to both edges of an axis it stretches,
// to the far edge only it moves, otherwise it keeps its place on that axis.
// Sizes never go below 0.
QRect anchored(const QRect &current, Anchors anchors, const QSize &oldParent, const QSize &newParent);

} // namespace MainDesign
