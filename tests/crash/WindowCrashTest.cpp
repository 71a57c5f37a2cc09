// The program itself killed while it files: the test build of the program
// opens a fixture archive and files documents from the import folder
// through its entry page, driven through its control channel; at a random
// moment of a save (or between saves) it is killed with SIGKILL. Then the
// next start must open the archive and list its documents, the archive must
// pass the crash driver's checks (integrity, the documents that were there
// before unchanged, every document the window showed filed still there,
// none half-filed), and every file of the import folder must either be
// there still or be filed.
//
// A few runs here; VELLUMRY_WINDOW_CRASH_RUNS=<n> runs more.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

constexpr int kFiles = 8;

// The settings of a user whose last archive is live.vellumrydb, with an
// import folder whose filed files go.
bool writeLiveSettings(const QString &import)
{
    return writeSettings(QStringLiteral("<key>LastOpenDB</key>\n<string>live.vellumrydb</string>\n"
                                        "<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n"
                                        "<key>ScanPath</key>\n<string>%1</string>\n"
                                        "<key>DelFilesInScanFolder</key>\n<true/>\n")
                             .arg(import.toHtmlEscaped()));
}

// Runs the crash driver; its exit code, and its output in *out.
int driver(const QStringList &arguments, QString *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VELLUMRY_CRASH_DRIVER), arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(2000);
        *out = QStringLiteral("crash_driver did not end");
        return -1;
    }
    *out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The rows of the entry page's page list, "|" between; whether each is ticked.
QList<bool> pageTicks(E2eProgram &program)
{
    QList<bool> ticks;
    for (const QString &row : program.value(QStringLiteral("items ListScan")).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        ticks << row.endsWith(QLatin1String(" [x]"));
    return ticks;
}

struct Counts
{
    int saves = 0;     // saves the window showed done
    int journals = 0;  // runs killed inside a transaction
};

// Files documents until the program is killed. Before each save
// *saving is raised, so that the killer can aim at it. The log gets each
// document the window has shown filed.
void fileUntilKilled(E2eProgram &program, const QString &log, int before, qint64 fileSize, std::atomic<int> *saving,
                     Counts *counts)
{
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::WriteOnly | QIODevice::Append));
    const auto is = [](const char *v) { return [v](const QString &s) { return s == QLatin1String(v); }; };
    for (int step = 1; program.running(); ++step) {
        if (program.value(QStringLiteral("page")) != QLatin1String("2")) {
            if (program.ask(QStringLiteral("click ButtonAdd")) != QLatin1String("ok")
                || program.waitFor(QStringLiteral("page"), is("2"), 10000) != QLatin1String("2"))
                return;
        }
        QList<bool> ticks = pageTicks(program);
        for (int wait = 0; wait < 50 && ticks.isEmpty() && program.running(); ++wait) {
            QThread::msleep(50);
            ticks = pageTicks(program);
        }
        if (ticks.isEmpty())
            return; // everything filed
        if (!ticks.contains(true)) {
            if (program.ask(QStringLiteral("tick ListScan 0")) != QLatin1String("ok"))
                return;
            ticks[0] = true;
        }
        const QString marker = QStringLiteral("crash-%1-p%2-s%3")
                                   .arg(step)
                                   .arg(ticks.count(true))
                                   .arg(fileSize);
        if (program.ask(QStringLiteral("retype FieldCompany Crash company %1").arg(step)) != QLatin1String("ok")
            || program.ask(QStringLiteral("retype FieldReference ") + marker) != QLatin1String("ok")
            || program.ask(QStringLiteral("retype FieldDate 03/02/2024")) != QLatin1String("ok"))
            return;
        saving->store(step);
        if (program.ask(QStringLiteral("click ButtonSave")) != QLatin1String("ok"))
            return;
        const QString count = QString::number(before + step);
        if (program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == count; }, 10000) != count)
            return;
        logFile.write(QStringLiteral("%1 W %2\n").arg(step).arg(marker).toUtf8());
        logFile.flush();
        ++counts->saves;
    }
}

void oneRun(quint32 seed, Counts *counts)
{
    TempHome home;
    ASSERT_TRUE(AppFolders::ensure());
    const QString folder = AppFolders::dbPath();
    const QString archive = QDir(folder).filePath(QStringLiteral("live.vellumrydb"));
    QString out;
    ASSERT_EQ(driver({QStringLiteral("prepare"), QStringLiteral("window"), folder}, &out), 0) << out.toStdString();

    // The import folder: pictures of noise (so that each save writes some
    // megabytes and a kill falls inside its transaction now and then), all
    // of one size.
    const QString import = home.file(QStringLiteral("Scans"));
    ASSERT_TRUE(QDir().mkpath(import));
    QImage noise(1280, 960, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    QStringList names;
    for (int i = 0; i < kFiles; ++i) {
        names << QStringLiteral("scan-%1.png").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (i == 0)
            ASSERT_TRUE(noise.save(QDir(import).filePath(names[0])));
        else
            ASSERT_TRUE(QFile::copy(QDir(import).filePath(names[0]), QDir(import).filePath(names[i])));
    }
    ASSERT_TRUE(writeLiveSettings(import));

    const int before = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0).toInt();
    ASSERT_GT(before, 0);
    {
        E2eProgram program;
        program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(program.start()) << program.errors().toStdString();
        ASSERT_TRUE(program.showsArchive(QStringLiteral("live")))
            << program.errors().toStdString();

        // The killer waits for a chosen save to begin, or for the filing to
        // end, then a random while (about as long as a save takes).
        std::atomic<int> saving{0};
        const int target = 1 + int(random.bounded(kFiles));
        const int delayMs = int(random.bounded(150));
        const qint64 pid = program.processId();
        std::thread killer([&saving, target, delayMs, pid]() {
            for (int waited = 0; saving.load() < target && waited < 60000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            ::kill(pid_t(pid), SIGKILL);
        });
        fileUntilKilled(program, QDir(folder).filePath(QStringLiteral("commits.log")), before,
                        QFileInfo(QDir(import).filePath(names[0])).size(), &saving, counts);
        saving.store(kFiles + 1);
        killer.join();
        // Ended by the kill, not by itself before it.
        EXPECT_EQ(program.waitForEnd(), SIGKILL) << program.errors().toStdString();
        if (!QDir(folder).entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden).isEmpty())
            ++counts->journals;
    }

    // The next start opens the archive and lists its documents.
    {
        E2eProgram program;
        ASSERT_TRUE(program.start()) << program.errors().toStdString();
        EXPECT_TRUE(program.showsArchive(QStringLiteral("live")))
            << program.errors().toStdString();
        const QString live = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
        EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);
        EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    }
    EXPECT_EQ(sqlite(archive, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(driver({QStringLiteral("check"), QStringLiteral("window"), folder}, &out), 0) << out.toStdString();
    // No file of the import folder gone without being filed.
    for (const QString &name : names) {
        if (QFileInfo::exists(QDir(import).filePath(name)))
            continue;
        EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*) > 0 FROM Scan WHERE FileName = '%1'").arg(name)),
                  QStringList{QStringLiteral("1")})
            << name.toStdString() << " left the import folder unfiled";
    }
}

TEST(WindowCrashTest, FilingKilledAtARandomMomentLosesNothingAndOpensAgain)
{
    const int runs = qEnvironmentVariableIsSet("VELLUMRY_WINDOW_CRASH_RUNS")
                         ? qEnvironmentVariableIntValue("VELLUMRY_WINDOW_CRASH_RUNS")
                         : 3;
    Counts counts;
    const quint32 base = QRandomGenerator::global()->generate();
    for (int run = 0; run < runs && !HasFatalFailure(); ++run) {
        SCOPED_TRACE(QStringLiteral("run %1, seed %2").arg(run + 1).arg(base + quint32(run)).toStdString());
        oneRun(base + quint32(run), &counts);
    }
    std::printf("window crash runs=%d saves-shown-done=%d killed-mid-transaction=%d\n", runs, counts.saves,
                counts.journals);
}

} // namespace
