// The rename bubble: how each way of closing it answers.

#include "app/KtRename.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class KtRenameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(700, 400);
        other = new QLineEdit(&owner);
        other->setGeometry(500, 350, 150, 24);
        bubble = new KtRename(&owner);
        owner.show();
        owner.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // Pops the bubble up and runs the user's part once it is open.
    QString popUp(const std::function<void()> &user, qint64 id = 5, const QString &name = QStringLiteral("Old"),
                  int arrowOffset = 0)
    {
        // A timer of this call only: should the bubble return before its
        // loop ran, the user's part must not fire later, in another test.
        QTimer turn;
        turn.setSingleShot(true);
        QObject::connect(&turn, &QTimer::timeout, [&]() {
            EXPECT_TRUE(bubble->isVisible());
            user();
        });
        turn.start(0);
        const QString answer = bubble->PopUp(id, name, 300, 40, arrowOffset);
        EXPECT_FALSE(turn.isActive()) << "the bubble returned before it was used";
        return answer;
    }

    QWidget owner;
    QLineEdit *other = nullptr;
    KtRename *bubble = nullptr;
};

} // namespace

TEST_F(KtRenameTest, ReturnConfirmsTheTypedName)
{
    QSignalSpy closed(bubble, &KtRename::Closed);
    const QString answer = popUp([&]() {
        bubble->FieldName->clear();
        QTest::keyClicks(bubble->FieldName, QStringLiteral("New name"));
        QTest::keyClick(bubble->FieldName, Qt::Key_Return);
    });
    EXPECT_EQ(answer, QStringLiteral("5|New name"));
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(closed.count(), 1);

    // Enter too; an emptied field answers the id and "|" alone.
    EXPECT_EQ(popUp([&]() {
                  bubble->FieldName->clear();
                  QTest::keyClick(bubble->FieldName, Qt::Key_Enter);
              }, 7),
              QStringLiteral("7|"));
    // Return without a change answers the name unchanged, "|" and all.
    EXPECT_EQ(popUp([&]() { QTest::keyClick(bubble->FieldName, Qt::Key_Return); }, 8, QStringLiteral("a|b")),
              QStringLiteral("8|a|b"));
}

TEST_F(KtRenameTest, EscapeKeepsTheNamePassedInWhateverWasTyped)
{
    const QString answer = popUp([&]() {
        QTest::keyClicks(bubble->FieldName, QStringLiteral("typed"));
        QTest::keyClick(bubble->FieldName, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, QStringLiteral("5|Old"));
}

TEST_F(KtRenameTest, LeavingTheFieldConfirmsAndAClickOutsideCancels)
{
    // The focus moves to another control: what was typed counts.
    EXPECT_EQ(popUp([&]() {
                  bubble->FieldName->setText(QStringLiteral("Moved away"));
                  other->setFocus();
              }),
              QStringLiteral("5|Moved away"));

    // A click on the window's background (the focus stays): unchanged.
    EXPECT_EQ(popUp([&]() {
                  bubble->FieldName->setText(QStringLiteral("ignored"));
                  QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(20, 380));
              }),
              QStringLiteral("5|Old"));

    // A click on the bubble itself does not close it.
    EXPECT_EQ(popUp([&]() {
                  QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(130, 80));
                  QTimer::singleShot(30, bubble, [&]() {
                      EXPECT_TRUE(bubble->isVisible());
                      QTest::keyClick(bubble->FieldName, Qt::Key_Escape);
                  });
              }),
              QStringLiteral("5|Old"));
}

TEST_F(KtRenameTest, AnotherWindowComingToTheFrontKeepsTheNamePassedIn)
{
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    QLineEdit *field = new QLineEdit(&elsewhere);
    field->setFocus();
    EXPECT_EQ(popUp([&]() {
                  bubble->FieldName->setText(QStringLiteral("half typed"));
                  elsewhere.show();
                  QApplication::setActiveWindow(&elsewhere);
              }),
              QStringLiteral("5|Old"));
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(KtRenameTest, PlacesItsArrowOnThePointAndLimitsTheName)
{
    popUp([&]() {
        EXPECT_EQ(bubble->geometry(), QRect(300 - 130, 40, 260, 90));
        EXPECT_EQ(bubble->Label1->text(), QStringLiteral("Renommer ce champ"));
        QTest::keyClick(bubble->FieldName, Qt::Key_Escape);
    });
    popUp([&]() {
        EXPECT_EQ(bubble->x(), 300 - 130 - 20);
        bubble->FieldName->clear();
        QTest::keyClicks(bubble->FieldName, QString(30, QLatin1Char('x')));
        EXPECT_EQ(bubble->FieldName->text().size(), 24);

        // A look at the bubble.
        QImage shot(owner.size(), QImage::Format_ARGB32);
        shot.fill(QColor(200, 200, 200));
        owner.render(&shot);
        QDir().mkpath(QStringLiteral(VELLUMRY_BINARY_DIR "/shots"));
        shot.copy(100, 20, 400, 140).save(QStringLiteral(VELLUMRY_BINARY_DIR "/shots/rename-bubble.png"));
        QTest::keyClick(bubble->FieldName, Qt::Key_Return);
    }, 5, QStringLiteral("Old"), 20);
}
