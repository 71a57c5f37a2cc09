// The sign shown in the middle of the web view while a page loads: its
// spinner stands out from its plate whatever the appearance's colours, and
// it follows a change of appearance while it shows.

#include "controls/BusySign.h"
#include "../controls/ControlsTestSupport.h"

#include "controls/KtSpinner.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPalette palette(const QColor &window, const QColor &text)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    return p;
}

} // namespace

TEST(BusySignTest, TheSpinnerStandsOutFromItsPlateInEveryAppearance)
{
    struct Case
    {
        const char *name;
        QPalette palette;
        bool keepsTextColour; // the palette's text colour reads well on its window
    };
    const Case cases[] = {
        {"light", ControlsTest::lightPalette(), true},
        {"dark", ControlsTest::darkPalette(), true},
        {"faint grey text on a mid grey", palette(QColor(110, 110, 110), QColor(150, 150, 150)), false},
        {"pale text on white", palette(Qt::white, QColor(200, 200, 200)), false},
        {"dark text on a dark window", palette(QColor(40, 40, 40), QColor(70, 70, 70)), false},
        {"translucent window colour", palette(QColor(236, 236, 236, 60), QColor(0, 0, 0, 90)), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BusySign::Colours colours = BusySign::colours(c.palette);
        // The plate is the window's own colour, opaque, so the engine's
        // drawing does not show through it.
        const QColor window = c.palette.color(QPalette::Active, QPalette::Window);
        EXPECT_EQ(colours.plate.rgb(), window.rgb());
        EXPECT_EQ(colours.plate.alpha(), 255);
        EXPECT_EQ(colours.ink.alpha(), 255);
        EXPECT_GE(BusySign::contrast(colours.ink, colours.plate), 4.5);
        if (c.keepsTextColour) {
            EXPECT_EQ(colours.ink.rgb(), c.palette.color(QPalette::Active, QPalette::WindowText).rgb());
        }
        // The edge sets the plate off from a ground of its own colour.
        EXPECT_GT(colours.edge.alpha(), 0);
    }
    EXPECT_DOUBLE_EQ(BusySign::contrast(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(BusySign::contrast(Qt::red, Qt::red), 1.0);
}

TEST(BusySignTest, ItStaysInTheMiddleAndFollowsAChangeOfAppearance)
{
    const ControlsTest::ScopedPalette light(ControlsTest::lightPalette());
    QWidget view;
    view.resize(900, 700);
    auto *sign = new BusySign(&view);
    sign->centre();
    sign->ON();
    view.show();
    EXPECT_LE((sign->geometry().center() - view.rect().center()).manhattanLength(), 2);
    EXPECT_GE(sign->spinner()->width(), 32);
    EXPECT_LE((sign->mapTo(&view, sign->spinner()->geometry().center()) - view.rect().center()).manhattanLength(), 2);
    // The view grows (the window is made larger): the sign goes along.
    view.resize(1201, 803);
    EXPECT_LE((sign->geometry().center() - view.rect().center()).manhattanLength(), 2);
    EXPECT_EQ(sign->spinner()->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The appearance turns dark while the sign shows, and back.
    const auto ink = [sign]() { return sign->spinner()->palette().color(QPalette::WindowText); };
    {
        const ControlsTest::ScopedPalette dark(ControlsTest::darkPalette());
        EXPECT_TRUE(QTest::qWaitFor([&]() { return ink() == QColor(230, 230, 230); }, 10000));
        EXPECT_EQ(BusySign::colours(sign->palette()).plate, QColor(40, 40, 40));
    }
    EXPECT_TRUE(QTest::qWaitFor([&]() { return ink() == QColor(Qt::black); }, 10000));
    sign->OFF();
    EXPECT_FALSE(sign->isOn());
}
