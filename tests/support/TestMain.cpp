// Shared main of the test programs: the Qt application object the code under
// test expects, then GoogleTest.

#include <gtest/gtest.h>

#ifdef VELLUMRY_TEST_GUI
#include "viewer/WebEngineStart.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
#ifdef VELLUMRY_TEST_GUI
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Started as the program starts, the engine without its sandbox and
    // its module the one of this build tree.
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
