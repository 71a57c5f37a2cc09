// The cancel key while work runs behind the window: it gives the work up
// unless a menu, a drop-down list or a popup panel of the window is open,
// which takes Escape to close.

#include "app/PopupPanel.h"
#include "output/CancelKeyWatch.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPromise>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

TEST(CancelKeyWatchTest, CancelsOnlyWhenNoMenuOrPopupTakesTheKey)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto *panel = new QLineEdit(&window);   // a popup panel of the window, hidden until opened
    PopupPanel::mark(panel);
    layout->addWidget(field);
    layout->addWidget(combo);
    layout->addWidget(panel);
    panel->hide();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu menu(&window);
    menu.addAction(QStringLiteral("One"));
    menu.addAction(QStringLiteral("Two"));

    struct Case
    {
        const char *name;
        std::function<QWidget *()> open;   // what is open; the control given the key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool cancels;
    };
    const Case cases[] = {
        {"nothing open, Escape", [&] { return field; }, Qt::Key_Escape, {}, true},
        {"nothing open, Ctrl+.", [&] { return field; }, Qt::Key_Period, Qt::ControlModifier, true},
        {"a context menu", [&] {
             menu.popup(window.mapToGlobal(QPoint(10, 10)));
             EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
             return static_cast<QWidget *>(&menu);
         }, Qt::Key_Escape, {}, false},
        {"a drop-down list", [&] {
             combo->showPopup();
             EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
             return QApplication::activePopupWidget()->focusWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                                     : QApplication::activePopupWidget();
         }, Qt::Key_Escape, {}, false},
        {"a popup panel shown", [&] {
             panel->show();
             return panel;
         }, Qt::Key_Escape, {}, false},
        {"a popup panel hidden again", [&] {
             panel->hide();
             return field;
         }, Qt::Key_Escape, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int cancelled = 0;
        CancelKeyWatch watch([&] { ++cancelled; });
        QWidget *to = c.open();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, c.key, c.modifiers);
        EXPECT_EQ(cancelled, c.cancels ? 1 : 0);
        // A menu or list the key was meant for has closed.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }
}

// Once the work has ended the key is the widgets' again, also in a message
// window that reports the work before the watch is deleted (its deletion
// waits for the message window's own loop to end).
TEST(CancelKeyWatchTest, LetsTheKeyGoOnceTheWorkHasEnded)
{
    QWidget window;
    window.show();
    QPromise<void> promise;
    QFuture<void> work = promise.future();
    promise.start();
    CancelKeyWatch::until(work);
    QDialog report(&window);
    bool reported = false;
    Behind::ended(work, &window, [&](const QFuture<void> &) {
        QTimer::singleShot(0, &report, [&] { QTest::keyClick(&report, Qt::Key_Escape); });
        // Should the key be kept from it, the report closes at last by itself.
        QTimer::singleShot(20000, &report, [&] { report.done(2); });
        report.exec();
        reported = true;
    });
    promise.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported; }, 30000));
    EXPECT_EQ(report.result(), QDialog::Rejected) << "Escape did not reach the report";
    EXPECT_FALSE(work.isCanceled());
}
