// The application object itself: an error thrown inside an event handler
// reaches the last-chance handler and the program keeps running. This test
// program makes its own App instead of the shared test main's QApplication.

#include "app/App.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom");
        return QObject::event(e);
    }
};

} // namespace

TEST(AppObjectTest, ErrorsInEventHandlersAreReportedAndTheProgramGoesOn)
{
    ASSERT_NE(App::instance(), nullptr);
    int asked = 0;
    int rolledBack = 0;
    App::askToSendReport = [&](const QString &) { ++asked; return false; };
    App::rollBackOpenWork = [&]() { ++rolledBack; };

    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    bool ranAfterwards = false;
    QTimer::singleShot(50, [&]() {
        ranAfterwards = true;
        QCoreApplication::quit();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ranAfterwards);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rolledBack, 2);
    App::askToSendReport = nullptr;
    App::rollBackOpenWork = nullptr;
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
