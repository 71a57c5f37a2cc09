// Preferences survive the program: options of the general and the scanner
// pages are changed through the preferences window, the program quits and
// starts again, and the window shows every changed value again.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

namespace {

struct Choice {
    int page;          // the preferences page that shows it
    const char *name;  // the control
    bool box;          // a tick box (clicked); otherwise a drop-down (one row down)
};

const Choice choices[] = {
    {0, "CheckInverseSortDirection", true}, {0, "CheckShowDBName", true},
    {0, "CheckUse4Digits", true},           {0, "CheckDisplaySearchList", true},
    {0, "CheckInverseSortDirectionScan", true}, {0, "CheckSelectFirstFile", true},
    {0, "CheckKeepEnteredData", true},      {0, "PopupListSort", false},
    {0, "PopupDoubleClick", false},         {0, "PopupFirstDay", false},
    {0, "PopupListSortScan", false},        {2, "CheckDelFilesInScanFolder", true},
};

bool openPreferences(E2eProgram &program)
{
    if (program.ask(QStringLiteral("menu Preferences...")) != QLatin1String("ok"))
        return false;
    return program
        .waitFor(QStringLiteral("windows"), [](const QString &v) { return v.contains(QLatin1String("WinPrefs|")); },
                 5000)
        .contains(QLatin1String("WinPrefs|"));
}

// Shows a page and waits until its controls show (the window grows to it first).
bool showPage(E2eProgram &program, int page, const QString &control)
{
    if (program.ask(QStringLiteral("click ToolbarMenu#%1").arg(page)) != QLatin1String("ok"))
        return false;
    return program.waitFor(QStringLiteral("prop %1 visible").arg(control),
                           [](const QString &v) { return v == QLatin1String("true"); }, 5000)
        == QLatin1String("true");
}

QString valueOf(E2eProgram &program, const Choice &c)
{
    return c.box ? program.value(QStringLiteral("prop %1 checked").arg(QLatin1String(c.name)))
                 : program.value(QStringLiteral("text %1").arg(QLatin1String(c.name)));
}

// Started, with its archive open: the user guide is listed.
bool started(E2eProgram &program)
{
    return program.start()
        && program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 30000).toInt() > 0;
}

TEST(SettingsTest, ChangedPreferencesSurviveQuitAndStart)
{
    TempHome home;
    std::map<std::string, QString> changed;
    {
        E2eProgram program;
        program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(started(program)) << program.errors().toStdString();
        ASSERT_TRUE(openPreferences(program));
        int page = -1;
        for (const Choice &c : choices) {
            SCOPED_TRACE(c.name);
            if (c.page != page) {
                ASSERT_TRUE(showPage(program, c.page, QLatin1String(c.name)));
                page = c.page;
            }
            const QString before = valueOf(program, c);
            if (c.box) {
                ASSERT_EQ(program.ask(QStringLiteral("click %1").arg(QLatin1String(c.name))), QStringLiteral("ok"));
            } else {
                ASSERT_EQ(program.ask(QStringLiteral("key %1 Down").arg(QLatin1String(c.name))), QStringLiteral("ok"));
                if (valueOf(program, c) == before) {   // the last row: one up
                    ASSERT_EQ(program.ask(QStringLiteral("key %1 Up").arg(QLatin1String(c.name))),
                              QStringLiteral("ok"));
                }
            }
            const QString after = valueOf(program, c);
            EXPECT_NE(after, before);
            changed[c.name] = after;
        }
        program.ask(QStringLiteral("grabtop ")
                    + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("30-preferences.png")));
        ASSERT_EQ(program.ask(QStringLiteral("close WinPrefs")), QStringLiteral("ok"));
        ASSERT_TRUE(program.quit()) << program.errors().toStdString();
    }
    QFile settings(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The settings file holds the changed values.
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains(QByteArray("<key>DelFilesInScanFolder</key>\n  <")
                                 + (changed["CheckDelFilesInScanFolder"] == QLatin1String("true") ? "true" : "false")
                                 + "/>"))
        << written.toStdString();

    E2eProgram again;
    again.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(started(again)) << again.errors().toStdString();
    ASSERT_TRUE(openPreferences(again));
    int page = -1;
    for (const Choice &c : choices) {
        if (c.page != page) {
            ASSERT_TRUE(showPage(again, c.page, QLatin1String(c.name)));
            page = c.page;
        }
        EXPECT_EQ(valueOf(again, c), changed[c.name]) << c.name;
    }
    EXPECT_TRUE(again.quit()) << again.errors().toStdString();
}

} // namespace
