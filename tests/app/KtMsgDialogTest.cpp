// The message dialogs: the answers of the real boxes, and the script that
// lets code asking questions run headless.

#include "app/KtMsgDialog.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Filled by the timer callback in pressIn() before it closes the box, so the checks can run once
// the box is gone. The defaults, no icon and not modal, fail those checks if no box ever opened.
struct Seen
{
    QStringList buttons;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
};

// Runs ask() while a timer presses the button with the given caption in the
// box that opens, and records what the box looked like.
QString pressIn(const std::function<QString()> &ask, const QString &caption, Seen *seen)
{
    // The timer repeats every 20 ms. Without this flag a second tick on the same box would append
    // its captions to seen->buttons again.
    bool pressed = false;
    QTimer timer;
    timer.setInterval(20);
    // ask() blocks inside the box, whose own event loop delivers these timeouts, so the timer has
    // to be started before ask() is called. The captures by reference hold because the timer is
    // local and stopped before the return.
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || pressed)
            return;
        pressed = true;
        seen->text = box->text();
        seen->informative = box->informativeText();
        seen->icon = box->icon();
        seen->modal = box->windowModality() == Qt::ApplicationModal;
        QPushButton *target = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            // A button counts unless it was explicitly hidden, even if the box around it is not on
            // screen yet.
            if (b->isVisible() || !b->isHidden())
                seen->buttons << b->text();
            if (b->text() == caption)
                target = qobject_cast<QPushButton *>(b);
        }
        // A caption that no button carries leaves target null. The box is then closed with a
        // result code of its own, otherwise ask() would never return.
        if (target)
            target->click();
        else
            box->done(-1);
    });
    timer.start();
    const QString answer = ask();
    timer.stop();
    return answer;
}

// The queued answers and the record of shown dialogs are static state of KtMsgDialog. Clearing
// them on both sides of each test lets the tests count dialogs exactly.
class KtMsgDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { KtMsgDialog::resetScript(); }
    void TearDown() override { KtMsgDialog::resetScript(); }
};

} // namespace

TEST_F(KtMsgDialogTest, RealBoxesAnswerByTheButtonThatClosedThem)
{
    struct Case
    {
        std::function<QString()> ask;
        QStringList buttons; // in any order
        QString press;
        QString answer;
        QMessageBox::Icon icon;
    };
    const QString m = QStringLiteral("Message"), e = QStringLiteral("Explication");
    // The answers are fixed words, whatever the caption: "Oui" gives "yes" and "Afficher" gives
    // "display". The last row asks for an empty caption, which matches no button, so pressIn()
    // closes the box with done(-1) and the expected answer is empty.
    const std::vector<Case> cases = {
        {[&] { return KtMsgDialog::Delete(m, e); }, {"Oui", "Annuler"}, "Oui", "yes", QMessageBox::Critical},
        {[&] { return KtMsgDialog::Delete(m, e); }, {"Oui", "Annuler"}, "Annuler", "cancel", QMessageBox::Critical},
        {[&] { return KtMsgDialog::Ask(m, e); }, {"Oui", "Non", "Annuler"}, "Non", "no", QMessageBox::Warning},
        {[&] { return KtMsgDialog::Ask(m, e); }, {"Oui", "Non", "Annuler"}, "Oui", "yes", QMessageBox::Warning},
        {[&] { return KtMsgDialog::AskDuplicate(m, e); }, {"Oui", "Afficher", "Annuler"}, "Afficher", "display", QMessageBox::Warning},
        {[&] { return KtMsgDialog::AskDuplicate(m, e); }, {"Oui", "Afficher", "Annuler"}, "Annuler", "cancel", QMessageBox::Warning},
        {[&] { return KtMsgDialog::Ask2(m, e); }, {"Oui", "Annuler"}, "Annuler", "cancel", QMessageBox::Warning},
        {[&] { return KtMsgDialog::Ask2(m, e); }, {"Oui", "Annuler"}, "", "", QMessageBox::Warning},
    };
    for (const Case &c : cases) {
        Seen seen;
        const QString answer = pressIn(c.ask, c.press, &seen);
        EXPECT_EQ(answer, c.answer) << c.press.toStdString();
        QStringList got = seen.buttons, want = c.buttons;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.answer.toStdString();
        EXPECT_EQ(seen.text, m);
        EXPECT_EQ(seen.informative, e);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_TRUE(seen.modal);
    }
}

TEST_F(KtMsgDialogTest, InformationBoxesShowOneOkButtonAndPlainText)
{
    Seen seen;
    // The tags must come out literally, not as bold text, and the carriage return must become a
    // line feed.
    const QString html = QStringLiteral("<b>not bold</b>\rsecond line");
    pressIn([&] { KtMsgDialog::Error(html, QString()); return QString(); }, QStringLiteral("OK"), &seen);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(seen.text, QStringLiteral("<b>not bold</b>\nsecond line"));
    EXPECT_TRUE(seen.informative.isEmpty());
    EXPECT_EQ(seen.icon, QMessageBox::Warning);

    Seen info;
    pressIn([&] { KtMsgDialog::Info(QStringLiteral("i"), QStringLiteral("x")); return QString(); },
            QStringLiteral("OK"), &info);
    EXPECT_EQ(info.icon, QMessageBox::Information);
    // Boxes that really opened are recorded too, not just scripted ones.
    const auto shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].form, QStringLiteral("Error"));
    EXPECT_EQ(shown[1].form, QStringLiteral("Info"));
}

TEST_F(KtMsgDialogTest, ScriptedAnswersAreGivenInOrderAndOnlyWhenPossible)
{
    // The third answer, "no", is used up by Delete although Delete cannot give it. If it stayed in
    // the queue, AskDuplicate would meet it instead of "display" and one answer would be left at
    // the end.
    KtMsgDialog::queueAnswers({"yes", "no", "no", "display", "cancel"});
    EXPECT_EQ(KtMsgDialog::Ask(QStringLiteral("a"), QString()), "yes");
    EXPECT_EQ(KtMsgDialog::Ask(QStringLiteral("b"), QString()), "no");
    // Delete has no alternate button: it cannot answer "no".
    EXPECT_EQ(KtMsgDialog::Delete(QStringLiteral("c"), QString()), "");
    // Information boxes take no answer from the queue and do not block.
    KtMsgDialog::Error(QStringLiteral("err"), QStringLiteral("why"));
    EXPECT_EQ(KtMsgDialog::AskDuplicate(QStringLiteral("d"), QString()), "display");
    EXPECT_EQ(KtMsgDialog::Ask2(QStringLiteral("e"), QString()), "cancel");
    EXPECT_EQ(KtMsgDialog::pendingAnswers(), 0);
    // An empty queue answers "" instead of waiting for a user.
    EXPECT_EQ(KtMsgDialog::Ask(QStringLiteral("f"), QString()), "");

    const auto shown = KtMsgDialog::shownDialogs();
    // Every call counts, including Error, which takes no answer, and the last Ask, which found the
    // queue empty. Index 2 is therefore Delete, 3 Error, 4 AskDuplicate and 5 Ask2.
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[2].form, "Delete");
    EXPECT_EQ(shown[2].buttons, (QStringList{"Oui", "Annuler"}));
    EXPECT_EQ(shown[3].form, "Error");
    EXPECT_EQ(shown[3].message, "err");
    EXPECT_EQ(shown[3].explanation, "why");
    EXPECT_EQ(shown[3].buttons, QStringList{"OK"});
    EXPECT_EQ(shown[4].buttons, (QStringList{"Oui", "Afficher", "Annuler"}));
    EXPECT_EQ(shown[5].buttons, (QStringList{"Oui", "Annuler"}));
}

TEST_F(KtMsgDialogTest, UnattendedDialogsGoToStandardErrorAndAnswerAtOnce)
{
    // A box that opened all the same is closed, so the test ends either way.
    bool boxOpened = false;
    // The guard can fire only while an event loop runs, which here means that a dialog opened one
    // and waited in it.
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&]() {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxOpened = true;
            box->done(-1);
        }
    });
    guard.start();
    // This answer must stay unused: unattended mode goes before the script, so Ask returns an
    // empty string and one answer is still pending.
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    KtMsgDialog::setUnattended(true);
    testing::internal::CaptureStderr();
    KtMsgDialog::Error(QStringLiteral("Les réglages n’ont pas pu être enregistrés."),
                       QStringLiteral("/data/Configurations.plist\rNo space left on device"));
    const QString answer = KtMsgDialog::Ask(QStringLiteral("Enregistrer les modifications ?"), QString());
    const QString written = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    // Switched back before the first check, so that an ASSERT leaving the test early cannot leave
    // the mode on for later tests.
    KtMsgDialog::setUnattended(false);

    EXPECT_FALSE(boxOpened);
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(KtMsgDialog::pendingAnswers(), 1);
    EXPECT_TRUE(written.contains(QStringLiteral("Les réglages n’ont pas pu être enregistrés.\n"
                                                "/data/Configurations.plist\nNo space left on device")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Enregistrer les modifications ?")));
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 2);
    EXPECT_EQ(KtMsgDialog::shownDialogs()[0].form, QStringLiteral("Error"));
}

TEST_F(KtMsgDialogTest, CaptionsFollowTheInterfaceLanguageExceptOk)
{
    Languages::setLanguage(QStringLiteral("EN"));
    KtMsgDialog::queueAnswers({"no"});
    KtMsgDialog::Ask(QStringLiteral("q"), QString());
    KtMsgDialog::Info(QStringLiteral("i"), QString());
    // The language is shared by all tests, and others here expect French captions, so it is reset
    // before anything is checked. The records still hold English captions, since these were stored
    // when the dialogs were shown.
    Languages::setLanguage(QString());
    const auto shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].buttons, (QStringList{Languages::Cons_Yes("EN"), Languages::Cons_NO("EN"),
                                             Languages::Cons_Cancel("EN")}));
    // The check above would also pass if the language table returned French for "EN"; this one
    // rules that out.
    EXPECT_NE(shown[0].buttons.first(), QStringLiteral("Oui"));
    EXPECT_EQ(shown[0].answer, "no");
    EXPECT_EQ(shown[1].buttons, QStringList{"OK"});
}
