// File names from stored data and free targets for files written out: the
// one rule every writer follows.

#include "QStringPrinter.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/FileNames.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(FileNames, BareNamesStayOneEntryOfTheirFolder)
{
    const struct {
        const char16_t *name;
        const char16_t *bare;
    } cases[] = {
        {u"Invoice.pdf", u"Invoice.pdf"},
        {u"a b 'c\".pdf", u"a b 'c\".pdf"},
        {u"  spaced.pdf ", u"  spaced.pdf "},
        {u"F 12/3", u"F 12_3"},
        {u"../x", u"_._x"},
        {u"a/b\tc", u"a_b_c"},
        {u"C:\\Users\\me", u"C:_Users_me"},
        {u"line\nbreak\u0001.pdf", u"line_break_.pdf"},
        {u"del\u007f\u0085.pdf", u"del__.pdf"},
        {u".profile", u"_profile"},
        {u"..hidden", u"_.hidden"},
        {u"/", u"_"},
        {u".", u""},
        {u"..", u""},
        {u"", u""},
        {u"   ", u""},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(FileNames::bareName(name), QString::fromUtf16(c.bare)) << name.toStdString();
    }
}

TEST(FileNames, LongBareNamesAreCutBetweenCharactersKeepingTheExtension)
{
    const QString longName = FileNames::bareName(QString(300, u'é') + QStringLiteral(".pdf"));
    EXPECT_EQ(longName, QString(98, u'é') + QStringLiteral(".pdf"));
    EXPECT_EQ(FileNames::bareName(QString(300, u'a'), 10), QStringLiteral("aaaaaaaaaa"));
    // A four-byte character is never split.
    EXPECT_EQ(FileNames::bareName(QStringLiteral("a\U0001F600b"), 4), QStringLiteral("a"));
    // An "extension" longer than 16 characters is cut like the rest.
    EXPECT_EQ(FileNames::bareName(QStringLiteral("a.") + QString(20, u'x'), 8), QStringLiteral("a.xxxxxx"));
    EXPECT_EQ(FileNames::bareName(QStringLiteral("abc"), 0), QStringLiteral("a"));
}

namespace {

class FreeTarget : public TempHomeTest
{
protected:
    void SetUp() override { ASSERT_TRUE(AppFolders::ensure()); }
    QString caches(const QString &name) const { return QDir(AppFolders::cachesPath()).filePath(name); }
};

} // namespace

TEST_F(FreeTarget, InsideTheCachesTheFileThereIsReplaced)
{
    const QString drag = caches(QStringLiteral("Tervox Export"));
    writeFile(drag + QStringLiteral("/scan.pdf"), "old");
    writeFile(caches(QStringLiteral("ScanView.html")), "old");
    const struct {
        QString target;
        QString free;
    } cases[] = {
        {drag + QStringLiteral("/scan.pdf"), drag + QStringLiteral("/scan.pdf")},
        {caches(QStringLiteral("ScanView.html")), caches(QStringLiteral("ScanView.html"))},
        {caches(QStringLiteral("new.pdf")), caches(QStringLiteral("new.pdf"))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileNames::freeTarget(c.target), c.free);
        EXPECT_FALSE(QFileInfo::exists(c.free)) << c.free.toStdString();
    }

    // A link there goes itself; what it points to stays.
    const QString mine = home.file(QStringLiteral("mine.pdf"));
    writeFile(mine, "mine");
    ASSERT_TRUE(QFile::link(mine, caches(QStringLiteral("link.pdf"))));
    EXPECT_EQ(FileNames::freeTarget(caches(QStringLiteral("link.pdf"))), caches(QStringLiteral("link.pdf")));
    EXPECT_FALSE(QFileInfo(caches(QStringLiteral("link.pdf"))).isSymLink());
    EXPECT_EQ(readFile(mine), QByteArray("mine"));
}

TEST_F(FreeTarget, WhatCannotGoGivesWayToANumberedNameUpToTheNinth)
{
    // A folder of that name is never deleted to make room: the next
    // numbered name is freed, the name cut at its last ".".
    QDir().mkpath(caches(QStringLiteral("report.final.pdf")));
    writeFile(caches(QStringLiteral("report.final_1.pdf")), "old");
    EXPECT_EQ(FileNames::freeTarget(caches(QStringLiteral("report.final.pdf"))),
              caches(QStringLiteral("report.final_1.pdf")));
    EXPECT_FALSE(QFileInfo::exists(caches(QStringLiteral("report.final_1.pdf"))));
    EXPECT_TRUE(QFileInfo(caches(QStringLiteral("report.final.pdf"))).isDir());

    // A name without an extension is numbered at its end.
    QDir().mkpath(caches(QStringLiteral("notes")));
    EXPECT_EQ(FileNames::freeTarget(caches(QStringLiteral("notes"))), caches(QStringLiteral("notes_1")));

    // When even the ninth cannot be freed it is given all the same.
    QDir().mkpath(caches(QStringLiteral("page.png")));
    for (int n = 1; n <= 9; ++n)
        QDir().mkpath(caches(QStringLiteral("page_%1.png").arg(n)));
    EXPECT_EQ(FileNames::freeTarget(caches(QStringLiteral("page.png"))), caches(QStringLiteral("page_9.png")));
}

TEST_F(FreeTarget, OutsideTheCachesNothingIsDeleted)
{
    const QString mine = home.file(QStringLiteral("mine.pdf"));
    writeFile(mine, "mine");
    writeFile(home.file(QStringLiteral("mine_1.pdf")), "mine too");
    QDir().mkpath(home.file(QStringLiteral("folder.pdf")));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("gone")), home.file(QStringLiteral("dangling.pdf"))));
    // A folder named like the caches is not the caches folder.
    const QString other = home.file(QStringLiteral("elsewhere/Caches"));
    writeFile(other + QStringLiteral("/File.pdf"), "user's");

    const struct {
        QString target;
        QString free;
    } cases[] = {
        {mine, home.file(QStringLiteral("mine_2.pdf"))},
        {home.file(QStringLiteral("folder.pdf")), home.file(QStringLiteral("folder_1.pdf"))},
        {home.file(QStringLiteral("dangling.pdf")), home.file(QStringLiteral("dangling_1.pdf"))},
        {home.file(QStringLiteral("new.pdf")), home.file(QStringLiteral("new.pdf"))},
        {other + QStringLiteral("/File.pdf"), other + QStringLiteral("/File_1.pdf")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileNames::freeTarget(c.target), c.free) << c.target.toStdString();
    EXPECT_EQ(readFile(mine), QByteArray("mine"));
    EXPECT_EQ(readFile(home.file(QStringLiteral("mine_1.pdf"))), QByteArray("mine too"));
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("dangling.pdf"))).isSymLink());
    EXPECT_EQ(readFile(other + QStringLiteral("/File.pdf")), QByteArray("user's"));

    // The caches folder itself a link to another folder: nothing in it is
    // ours to delete.
    QDir(AppFolders::cachesPath()).removeRecursively();
    const QString real = home.file(QStringLiteral("real"));
    writeFile(real + QStringLiteral("/File.pdf"), "user's");
    ASSERT_TRUE(QFile::link(real, AppFolders::cachesPath()));
    EXPECT_EQ(FileNames::freeTarget(caches(QStringLiteral("File.pdf"))), caches(QStringLiteral("File_1.pdf")));
    EXPECT_EQ(readFile(real + QStringLiteral("/File.pdf")), QByteArray("user's"));
}
