#include "platform/AppFolders.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    ASSERT_TRUE(QDir().mkpath(AppFolders::appPath()));
    QFile blocker(AppFolders::cachesPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("user data");
    blocker.close();

    QString failed;
    EXPECT_FALSE(AppFolders::ensure(&failed));
    EXPECT_EQ(failed, AppFolders::cachesPath());
    QFile check(AppFolders::cachesPath());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("user data"));
}
