/*
 * Checks that the application's folders are created under the user's data home and that nothing
 * already standing there is destroyed. ensure() is tried on an empty home, on a finished tree and
 * with a file in the way, when it must name the path that failed. makeFolder(), which handles a
 * single folder, is then run against each kind of entry that may hold the name.
 */
#include "platform/AppFolders.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using AppFoldersTest = TempHomeTest;

TEST_F(AppFoldersTest, CreatesTheFolderTreeUnderTheDataHome)
{
    const QString root = home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry");
    EXPECT_EQ(AppFolders::appPath(), root);
    QString failed;
    ASSERT_TRUE(AppFolders::ensure(&failed)) << failed.toStdString();
    for (const QString &sub : {QStringLiteral(""), QStringLiteral("/Caches"), QStringLiteral("/Caches/Print"),
                               QStringLiteral("/Caches/VellumryFiles"), QStringLiteral("/DB")})
        EXPECT_TRUE(QFileInfo(root + sub).isDir()) << (root + sub).toStdString();
    EXPECT_EQ(AppFolders::dbPath(), root + QStringLiteral("/DB"));
    EXPECT_EQ(AppFolders::printPath(), root + QStringLiteral("/Caches/Print"));
    // A second call finds everything in place.
    EXPECT_TRUE(AppFolders::ensure());
}

TEST_F(AppFoldersTest, FileStandingWhereAFolderMustBeIsReportedAndKept)
{
    // Only the parent is made, so the name of the caches folder is free for the blocking file.
    ASSERT_TRUE(QDir().mkpath(AppFolders::appPath()));
    QFile blocker(AppFolders::cachesPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("user data");
    blocker.close();

    QString failed;
    EXPECT_FALSE(AppFolders::ensure(&failed));
    EXPECT_EQ(failed, AppFolders::cachesPath());
    EXPECT_EQ(readFile(AppFolders::cachesPath()), QByteArray("user data"));
}

TEST_F(AppFoldersTest, MakeFolderKeepsWhatStandsInTheWayAndTellsWhy)
{
    const QString base = home.file(QStringLiteral("f"));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/there")));
    QFile file(base + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The target is never created, so the link takes the name but leads nowhere.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/nowhere"), base + QStringLiteral("/dangling")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/there"), base + QStringLiteral("/linked")));

    struct Case { const char *name; bool made; int error; };
    // An existing folder, or a link to one, counts as success and leaves error at 0.
    // "missing/child" fails with ENOENT because parents are not created.
    const Case cases[] = {{"new", true, 0},          {"there", true, 0},     {"linked", true, 0},
                          {"file", false, ENOTDIR},  {"dangling", false, ENOTDIR},
                          {"missing/child", false, ENOENT}};
    for (const Case &c : cases) {
        const QString path = base + QLatin1Char('/') + QLatin1String(c.name);
        int error = 0;
        EXPECT_EQ(AppFolders::makeFolder(path, &error), c.made) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(QFileInfo(path).isDir(), c.made) << c.name;
    }
    // isSymLink() looks at the link itself, so this proves that it was not replaced.
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/dangling")).isSymLink());
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/file")).isFile());
}
