#include "app/WinAbout.h"
#include "mainwindow/Main.h"
#include "texts/MainMenu.h"
#include "TempHome.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using MainWindowTest = TempHomeTest;

TEST_F(MainWindowTest, HelpMenuOpensTheAboutWindow)
{
    Main window;
    window.show();
    QAction *about = MainMenu::instance()->entry(QStringLiteral("HelpAbout"));
    ASSERT_NE(about, nullptr);

    QString shown;
    QTimer::singleShot(200, [&shown]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    // The entry acts for the front window; name it, as the offscreen
    // platform has no window manager to activate one.
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("HelpAbout"), &window));
    EXPECT_EQ(shown, QStringLiteral("WinAbout"));
}
