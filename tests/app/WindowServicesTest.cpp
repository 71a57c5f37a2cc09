// Shared services that work with windows.

#include "app/KtModule.h"
#include "mainwindow/Main.h"
#include "texts/Languages.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(WindowServicesTest, WindowsArePlacedOverAVisibleMainWindowOnly)
{
    QWidget window;
    window.resize(300, 200);
    window.move(7, 9);
    {
        Main main;
        main.hide();
        KtModule::KtShowWithinMain(&window, false);
        EXPECT_EQ(window.pos(), QPoint(7, 9)); // main window hidden: left where it is

        main.setGeometry(100, 200, 900, 600);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        KtModule::KtShowWithinMain(&window, false);
        const QRect frame = main.frameGeometry();
        EXPECT_EQ(window.pos(), KtModule::placeWithin(frame, window.frameGeometry().size()));
        EXPECT_FALSE(window.isVisible());
    }

    // With show, a dialog is shown modally and the call returns once it closes.
    QDialog dialog;
    bool wasModal = false;
    QTimer::singleShot(0, [&]() {
        wasModal = dialog.isVisible() && dialog.isModal();
        dialog.accept();
    });
    KtModule::KtShowWithinMain(&dialog, true);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_FALSE(KtModule::IsZoomed(nullptr));
    EXPECT_FALSE(KtModule::IsZoomed(&window));
}

TEST(WindowServicesTest, UserGuideFollowsTheLanguageCode)
{
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("FR")), QStringLiteral("UserGuideFR.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("DE")), QStringLiteral("UserGuideDE.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("EN")), QStringLiteral("UserGuideEN.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("IT")), QStringLiteral("UserGuideEN.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QString()), QStringLiteral("UserGuideEN.pdf"));
    KtModule::KtUserGuide(); // no guide installed next to the test: nothing happens
}
