// The font configuration loaded on a thread at start-up: every way out of the
// start (the window made, a hand-over to a running copy, an error before the
// window) ends that thread, with or without the toolkit's font database
// filled by it.

#include "app/FontConfigStart.h"

#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FontConfigStartTest, EndsWhetherOrNotTheFontDatabaseWasAskedFor)
{
    struct Case
    {
        const char *name;
        bool begin;
        bool fill;
    };
    for (const Case &c : {Case{"never begun", false, false}, Case{"loaded only", true, false},
                          Case{"loaded and filled", true, true}}) {
        SCOPED_TRACE(c.name);
        FontConfigStart fonts;
        if (c.begin)
            fonts.begin();
        if (c.fill)
            fonts.fillFontDatabase();
        fonts.wait();
        fonts.wait(); // a second wait, as the start-up's error path makes, returns at once
        EXPECT_FALSE(QFontDatabase::families().isEmpty());
    }
    // Ended by its destructor alone, the filling asked or not.
    {
        FontConfigStart fonts;
        fonts.begin();
    }
    {
        FontConfigStart fonts;
        fonts.begin();
        fonts.fillFontDatabase();
    }
}
