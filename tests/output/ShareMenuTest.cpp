// The share button's menu.

#include "output/ShareMenu.h"

#include "../controls/ControlsTestSupport.h"
#include "output/ShareCommands.h"
#include "texts/Languages.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Flattens the menu into one list with "-" for a separator, so that a single comparison covers the
// entries, their order and the dividing line.
QStringList tags(const QMenu &menu)
{
    QStringList out;
    for (const QAction *action : menu.actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : ShareMenu::tagOf(action));
    return out;
}

TEST(ShareMenuTest, MailIsOfferedOnlyWithAMailProgram)
{
    const struct {
        bool systemShare;
        int client;
        QStringList tags;
    } cases[] = {
        {true, -1, {"Email", "-", "ShowDoc", "ShowZip"}},
        {false, 0, {"Email", "-", "ShowDoc", "ShowZip"}},
        {false, 2, {"Email", "-", "ShowDoc", "ShowZip"}},
        {false, -1, {"ShowDoc", "ShowZip"}},
        {false, 3, {"ShowDoc", "ShowZip"}},
    };
    for (const auto &c : cases) {
        QMenu menu;
        // The answer of MailHandOff::offered decides the first entry, which ties the menu to the
        // same client numbers as the mail command. Without mail the separator goes too, so the
        // menu does not begin with a line.
        ShareMenu::build(menu, MailHandOff::offered(c.systemShare, c.client));
        EXPECT_EQ(tags(menu), c.tags) << c.systemShare << " " << c.client;
    }
    EXPECT_EQ(ShareMenu::tagOf(nullptr), QString());
}

TEST(ShareMenuTest, Screenshots)
{
    // The language is set for the process, not for one menu, so the last line of the test sets it
    // back.
    Languages::setLanguage(QStringLiteral("FR"));
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/sharing");
    QDir().mkpath(dir);
    for (const bool dark : {false, true}) {
        // The palette comes before the menu, so the menu is built and drawn under it, and it lasts
        // until the end of this pass.
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        QMenu menu;
        ShareMenu::build(menu, true);
        menu.popup(QPoint(20, 20));
        menu.activateWindow();
        // Lets the pending show and layout events of the popup run before it is grabbed.
        QApplication::processEvents();
        const QImage shot = menu.grab().toImage();
        menu.close();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(dir + (dark ? QStringLiteral("/share-menu-dark.png") : QStringLiteral("/share-menu-light.png"))));
    }
    Languages::setLanguage(QString());
}

} // namespace
