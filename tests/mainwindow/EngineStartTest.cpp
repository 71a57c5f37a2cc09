// The real program's start with the web engine: the engine's start holds
// the window's thread until its helper process answers, so it runs before
// the window is first shown, with a current archive as with an older one
// (upgraded behind the window with its wait window shown): no window the
// user sees waits on it. The program reports both moments itself
// (VELLUMRY_STARTUP_REPORT) and ends once at rest.

#include "ArchiveFixture.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// The report's lines by their first word, the rest split on spaces.
QMap<QByteArray, QList<QByteArray>> startUp(const QString &report)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELLUMRY_STARTUP_REPORT"), report);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(VELLUMRY_EXE), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    if (!program.waitForFinished(180000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    QMap<QByteArray, QList<QByteArray>> lines;
    QFile f(report);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : f.readAll().split('\n')) {
        QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() > 1)
            lines.insert(words.takeFirst(), words);
    }
    return lines;
}

TEST(EngineStartTest, TheEngineStartsBeforeTheWindowIsShownWithACurrentAndAnOlderArchive)
{
    const struct {
        const char *what;
        ArchiveFixture::Layout layout;
    } cases[] = {{"current archive", ArchiveFixture::Layout::V540}, {"older archive", ArchiveFixture::Layout::V50}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        ASSERT_TRUE(AppFolders::ensure());
        ArchiveFixture::Options options;
        options.documents = 30;
        options.layout = c.layout;
        QString error;
        ASSERT_TRUE(ArchiveFixture::build(QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb")),
                                          options, &error))
            << error.toStdString();
        // A second start: the maintenance pass has run before.
        QFile settings(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>LastOpenDB</key>\n<string>VellumryDB.vellumrydb</string>\n"
                       "<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n"
                       "</dict>\n</plist>\n");
        settings.close();

        const auto report = startUp(home.file(QStringLiteral("startup")));
        ASSERT_TRUE(report.contains("at_rest")) << "the program never came to rest";
        ASSERT_TRUE(report.contains("window_shown"));
        ASSERT_EQ(report.value("engine_started").size(), 2);
        const qint64 shown = report.value("window_shown").at(0).toLongLong();
        const qint64 began = report.value("engine_started").at(0).toLongLong();
        const qint64 ended = report.value("engine_started").at(1).toLongLong();
        EXPECT_GT(began, 0) << "the engine never started";
        EXPECT_LE(began, ended);
        // The engine starts once: ended before the first show, the window's
        // thread never ran it while a window was shown.
        EXPECT_LT(ended, shown) << "the engine's start ended " << (ended - shown) / 1000000
                                << " ms after the window's first show";
    }
}

} // namespace
