// Shared services that work with windows.

#include "app/DesktopOpen.h"
#include "app/KtModule.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "app/MainWindowLink.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDialog>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Exercises the window services on real widgets: placing a window over the main window, message
// dialogs that cover it first, and the search for the user guide. The main window is reached
// through a link that MainWindowLink keeps for the whole program, so it must be unlinked or
// destroyed before a test ends. Dialogs run from a script: answers are queued beforehand and the
// shown dialogs are read back from KtMsgDialog. That script is shared between tests as well, so
// the tests that use it reset it at their end.
TEST(WindowServicesTest, WindowsArePlacedOverAVisibleMainWindowOnly)
{
    QWidget window;
    window.resize(300, 200);
    window.move(7, 9);
    {
        // The block ends the life of the main window, so the dialog part below runs with nothing
        // linked.
        QWidget main;
        MainWindowLink::link(&main, {});
        main.hide();
        KtModule::KtShowWithinMain(&window, false);
        EXPECT_EQ(window.pos(), QPoint(7, 9)); // main window hidden: left where it is

        main.setGeometry(100, 200, 900, 600);
        main.show();
        // The frame margins may not be known until the window system has shown the window, and the
        // frame is read right after this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        KtModule::KtShowWithinMain(&window, false);
        const QRect frame = main.frameGeometry();
        // The expected place comes from placeWithin itself, so this pins which two rectangles are
        // used and not the arithmetic of the placement.
        EXPECT_EQ(window.pos(), KtModule::placeWithin(frame, window.frameGeometry().size()));
        EXPECT_FALSE(window.isVisible());
        MainWindowLink::unlink(&main);
    }

    // With show, a dialog is shown modally and the call returns once it closes.
    QDialog dialog;
    bool wasModal = false;
    // Queued before the blocking call, the timer fires inside the event loop of the dialog.
    // Without its accept() the call below would not return.
    QTimer::singleShot(0, [&]() {
        wasModal = dialog.isVisible() && dialog.isModal();
        dialog.accept();
    });
    KtModule::KtShowWithinMain(&dialog, true);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());

    // No window at all counts as not zoomed, like a window that was never shown.
    EXPECT_FALSE(KtModule::IsZoomed(nullptr));
    EXPECT_FALSE(KtModule::IsZoomed(&window));
}

TEST(WindowServicesTest, DialogsCoverTheLinkedMainWindowFirst)
{
    QList<bool> covered;
    // Starts at -1 so that a hook that never ran can be told from the expected 0.
    qsizetype shownWhenCovered = -1;
    MainWindowLink::Hooks hooks;
    hooks.hideMe = [&](bool show) {
        covered.append(show);
        shownWhenCovered = KtMsgDialog::shownDialogs().size();
    };
    KtMsgDialog::resetScript();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    {
        QWidget main;
        MainWindowLink::link(&main, hooks);
        EXPECT_EQ(MainWindowLink::window(), &main);
        EXPECT_EQ(KtMsgDialog::Ask(QStringLiteral("Sure?"), QString()), QStringLiteral("yes"));
        // One entry also means that the hook is not called a second time when the dialog closes.
        EXPECT_EQ(covered, QList<bool>{true});
        EXPECT_EQ(shownWhenCovered, 0); // covered before anything of the dialog

        // Unlinking another window leaves the link alone.
        QWidget other;
        MainWindowLink::unlink(&other);
        EXPECT_EQ(MainWindowLink::window(), &main);
    }
    // A window destroyed without unlinking is no longer reached.
    EXPECT_EQ(MainWindowLink::window(), nullptr);
    // The hooks of the destroyed window must not be called for this dialog, so covered keeps its
    // single entry.
    KtMsgDialog::Info(QStringLiteral("Done"), QString());
    EXPECT_EQ(covered, QList<bool>{true});
    EXPECT_FALSE(MainWindowLink::addDocuments({QStringLiteral("/tmp/a.pdf")}));
    KtMsgDialog::resetScript();
}

TEST(WindowServicesTest, UserGuideFollowsTheLanguageCode)
{
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("FR")), QStringLiteral("UserGuideFR.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("DE")), QStringLiteral("UserGuideDE.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("EN")), QStringLiteral("UserGuideEN.pdf"));
    // A language without a guide of its own and an empty code both fall back to the English guide.
    EXPECT_EQ(KtModule::UserGuideFile(QStringLiteral("IT")), QStringLiteral("UserGuideEN.pdf"));
    EXPECT_EQ(KtModule::UserGuideFile(QString()), QStringLiteral("UserGuideEN.pdf"));
    // No guide is installed next to the test: the user is told which file
    // is missing and where it was looked for.
    KtMsgDialog::queueAnswers({});
    KtModule::KtUserGuide();
    const QString guide =
        QDir(KtModule::ResourcesPath()).filePath(KtModule::UserGuideFile(Languages::Cons_Lang(QString())));
    // Must stop the test on failure, because at(0) below needs an entry.
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).form, QStringLiteral("Warning"));
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).message, DesktopOpen::notOpenedText(guide));
    // mid(1) drops the first character of the explanation built with an empty reason; the
    // missing-file reason and a line break take its place.
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).explanation,
              DesktopOpen::missingReason() + QLatin1Char('\n')
                  + DesktopOpen::notOpenedExplanation(guide, QString()).mid(1));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().at(0).explanation.contains(QDir::toNativeSeparators(KtModule::ResourcesPath())));
    KtMsgDialog::resetScript();
}
