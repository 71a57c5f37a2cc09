// Organising an archive: a document moved to the trash, recovered, moved
// there again and deleted for good, two more trashed and the trash emptied;
// after each step the source list's counts match a count of the same
// conditions in the archive.

#include "ArchiveFixture.h"
#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The source list's rows: caption, kind, mark, condition, count, ...
QList<QStringList> sourceRows(E2eProgram &program)
{
    QList<QStringList> rows;
    for (const QString &row : program.value(QStringLiteral("items ListDB")).split(QLatin1Char('|')))
        rows << row.split(QLatin1Char('/'));
    return rows;
}

int sourceRow(E2eProgram &program, const QString &kind)
{
    const QList<QStringList> rows = sourceRows(program);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].value(1) == kind)
            return i;
    return -1;
}

// Every count the source list shows for a book or a whole-archive node
// against the sqlite3 shell's count of the same condition; "" when all agree.
QString countsDiffer(E2eProgram &program, const QString &archive)
{
    QString out;
    for (const QStringList &row : sourceRows(program)) {
        QString condition = row.value(3);
        if (condition.isEmpty() || row.value(4).isEmpty())
            continue;
        if (condition.endsWith(QLatin1String("Typ=?")))
            condition.replace(QLatin1String("Typ=?"), QStringLiteral("Typ='%1'").arg(row.value(1)));
        if (condition.contains(QLatin1Char('?')))
            continue;
        const QString counted =
            sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE ") + condition).value(0);
        if (counted != row.value(4))
            out += QStringLiteral("%1 shows %2, counted %3; ").arg(row.value(0), row.value(4), counted);
    }
    return out;
}

TEST(OrganisingTest, TrashRecoverAndDeleteKeepTheSourceListCountsTrue)
{
    TempHome home;
    ASSERT_TRUE(AppFolders::ensure());
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ArchiveFixture::Options options;
    options.documents = 30;
    options.textChars = 200;
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(archive, options, &error)) << error.toStdString();
    ASSERT_TRUE(writeLastOpenSettings());

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program
                    .waitFor(QStringLiteral("title"),
                             [](const QString &t) { return t.endsWith(QLatin1String(": VellumryDB")); }, 30000)
                    .endsWith(QLatin1String(": VellumryDB")))
        << program.errors().toStdString();
    const auto count = [&](const QString &where) {
        return sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE ") + where).value(0).toInt();
    };
    const int live = count(QStringLiteral("NOT ToDel"));
    const QString liveText = QString::number(live);
    const auto is = [](const QString &want) { return [want](const QString &v) { return v == want; }; };
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == liveText; }, 10000),
              liveText);
    EXPECT_EQ(countsDiffer(program, archive), QString());
    program.shot(QStringLiteral("20-organising-start"));

    // The first document to the trash, confirmed.
    const int all = count(QStringLiteral("1"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    const auto confirm = [&]() {
        const QString dialog =
            program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000);
        EXPECT_FALSE(dialog.isEmpty()) << "no question asked";
        program.shot(QStringLiteral("21-confirm"));
        EXPECT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok")) << dialog.toStdString();
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);
    };
    confirm();
    const QString fewer = QString::number(live - 1);
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(fewer), 10000), fewer);
    EXPECT_EQ(count(QStringLiteral("ToDel")), 1);
    program.waitFor(QStringLiteral("ping"), [&](const QString &) { return countsDiffer(program, archive).isEmpty(); },
                    5000);
    EXPECT_EQ(countsDiffer(program, archive), QString());

    // The trash shows it; recovered from the list's menu, it leaves the trash.
    const int trash = sourceRow(program, QStringLiteral("TR"));
    ASSERT_GE(trash, 0);
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(trash)), QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("1")), 10000), QStringLiteral("1"));
    program.shot(QStringLiteral("22-trash"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("rclickrow 0")), QStringLiteral("ok"));
    const QString entries =
        program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_TRUE(entries.split(QLatin1Char('|')).contains(QStringLiteral("Put Back"))) << entries.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Put Back")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("0")), 10000), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("ToDel")), 0);
    EXPECT_EQ(countsDiffer(program, archive), QString());

    // Back to all documents: trashed again, then deleted for good from the trash.
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(sourceRow(program, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(liveText), 10000), liveText);
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    confirm();
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(fewer), 10000), fewer);
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(trash)), QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("1")), 10000), QStringLiteral("1"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    confirm();
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("0")), 10000), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("1")), all - 1);
    EXPECT_EQ(count(QStringLiteral("ToDel")), 0);
    // Its pages and its text went with it.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID NOT IN (SELECT ID FROM Item)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(sqlite(archive,
                     QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID NOT IN (SELECT ID FROM Item)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(countsDiffer(program, archive), QString());
    program.shot(QStringLiteral("23-deleted"));

    // Two more to the trash, selected one after the other; the trash emptied
    // from the File menu.
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(sourceRow(program, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    const QString remaining = QString::number(live - 1);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(remaining), 10000), remaining);
    for (int n = 0; n < 2; ++n) {
        ASSERT_EQ(program.ask(QStringLiteral("clickrow %1").arg(n + 3)), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
        confirm();
        const QString left = QString::number(live - 2 - n);
        ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(left), 10000), left);
    }
    EXPECT_EQ(count(QStringLiteral("ToDel")), 2);
    ASSERT_EQ(program.ask(QStringLiteral("menu Empty Trash")), QStringLiteral("ok"));
    confirm();
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"),
                              [&](const QString &) { return count(QStringLiteral("ToDel")) == 0; }, 10000)
                  .isEmpty(),
              false);
    EXPECT_EQ(count(QStringLiteral("ToDel")), 0);
    EXPECT_EQ(count(QStringLiteral("1")), all - 3);
    program.waitFor(QStringLiteral("ping"), [&](const QString &) { return countsDiffer(program, archive).isEmpty(); },
                    5000);
    EXPECT_EQ(countsDiffer(program, archive), QString());

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

} // namespace
