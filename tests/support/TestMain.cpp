// Shared main of the test programs: a mount namespace of the process's own,
// the Qt application object the code under test expects, then GoogleTest.

#include "platform/Behind.h"
#include "platform/PdfWorker.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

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
    // Entered before any thread starts, so that every thread of the process
    // (the pool's that run work behind the window included) and every
    // program it starts shares it: a file system a test mounts
    // (SmallFileSystem, FatFileSystem) is seen by all of them, and nothing
    // mounted outlives the process. Where the test may not make one, the
    // tests that mount are skipped.
    if (::unshare(CLONE_NEWNS) == 0)
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
#ifdef VELLUMRY_TEST_GUI
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Started as the program starts, the engine without its sandbox and
    // its module the one of this build tree.
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the program does before its application object goes: work a test
    // left behind the window (a picture drawn or decoded on the pool) ends
    // first, rather than running on while the application is destroyed.
    // The PDF worker's serving task waits for requests until the worker
    // ends, so it is ended first, as the program ends it.
    PdfWorker::shared().stop();
    Behind::waitForAll(60000);
    return result;
}
