// The main window's design as data: its controls, their order, nesting and
// pages, and the arithmetic that places and anchors them.

#include "mainwindow/MainDesign.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace MainDesign;

TEST(MainDesignTable, HoldsTheControlsInCreationOrderUnderUniqueNames)
{
    const QList<Control> &all = controls();
    ASSERT_EQ(all.size(), 125);
    QSet<QString> names;
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].number, i + 1);
        names.insert(all[i].name);
        EXPECT_EQ(control(all[i].name), &all[i]);
    }
    EXPECT_EQ(names.size(), 125);
    EXPECT_EQ(control(QStringLiteral("NoSuchControl")), nullptr);
    // The cover and the floating controls come last, so they lie above all.
    QStringList last;
    for (int i = 120; i < 125; ++i)
        last << all[i].name;
    EXPECT_EQ(last, (QStringList{"CanvasHide", "KtDragInfo1", "KtCalender1", "KtRename1", "KtInfoList1"}));
}

TEST(MainDesignTable, EveryParentIsBuiltBeforeItsChildrenAndPagesMatch)
{
    int perPage[4] = {0, 0, 0, 0};
    int invisible = 0;
    for (const Control &c : controls()) {
        if (!c.isVisual()) {
            ++invisible;
            EXPECT_TRUE(c.kind == "timer" || c.kind == "thread" || c.kind == "KtExtractOCR") << c.name.toStdString();
            continue;
        }
        if (c.name != "MainPage")
            ++perPage[c.page];
        if (c.parent == "window" || c.parent == "MainPage")
            continue;
        const Control *parent = control(c.parent);
        ASSERT_NE(parent, nullptr) << c.name.toStdString();
        EXPECT_LT(parent->number, c.number) << c.name.toStdString();
        EXPECT_EQ(parent->page, c.page) << c.name.toStdString();
        // A child lies on its parent's page and starts inside the parent's
        // left edge.
        EXPECT_GE(c.rect.left(), parent->rect.left()) << c.name.toStdString();
    }
    EXPECT_EQ(invisible, 12);
    EXPECT_EQ(perPage[WindowPage], 36);
    EXPECT_EQ(perPage[ListPage], 1);
    EXPECT_EQ(perPage[ViewPage], 6);
    EXPECT_EQ(perPage[EntryPage], 69);
}

TEST(MainDesignTable, ParentCoordinatesCountFromTheParentsCorner)
{
    // The company field lies in the scrolled canvas at 319, 80.
    EXPECT_EQ(toParent(QRect(428, 244, 350, 22), QRect(319, 80, 468, 524)), QRect(109, 164, 350, 22));
    // A place left of and above its parent stays so.
    EXPECT_EQ(toParent(QRect(-46, 186, 34, 44), QRect(0, 0, 1346, 978)), QRect(-46, 186, 34, 44));
}

TEST(MainDesignTable, AnchorsStretchMoveOrKeepByAxis)
{
    const QRect r(100, 50, 200, 80);
    const QSize before(1000, 800);
    const QSize after(1100, 760); // 100 wider, 40 lower
    struct Case
    {
        Anchors anchors;
        QRect expected;
    } cases[] = {
        {Left | Top, r},                                   // keeps its place
        {Left | Top | Right, QRect(100, 50, 300, 80)},    // stretches across
        {Top | Right, QRect(200, 50, 200, 80)},           // follows the right edge
        {Left | Top | Bottom, QRect(100, 50, 200, 40)},   // stretches down
        {Left | Bottom, QRect(100, 10, 200, 80)},         // follows the bottom edge
        {Right | Bottom, QRect(200, 10, 200, 80)},
        {0, r},                                           // no anchor: stays
    };
    for (const Case &c : cases)
        EXPECT_EQ(anchored(r, c.anchors, before, after), c.expected) << c.anchors;
    // A stretched size never goes below nothing.
    EXPECT_EQ(anchored(r, Left | Right | Top | Bottom, before, QSize(500, 100)), QRect(100, 50, 0, 0));
}
