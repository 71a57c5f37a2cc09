// The folder tree made at start, in a fresh home and with blocked folders.

#include "TempHome.h"
#include "TestFiles.h"
#include "app/WorkingFolders.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using WorkingFoldersTest = TempHomeTest;

} // namespace

// Creates the folder tree on the real file system inside a temporary home and compares the
// returned paths with what is on disk. An empty path in the result is how create() reports a
// folder it could not provide. The tests cover a fresh home, a second run over an existing tree,
// and files that block one folder after another; the last one checks how a path is written for
// display.
TEST_F(WorkingFoldersTest, FreshHomeGetsTheWholeTreeAndASecondRunChangesNothing)
{
    const QString root = home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry");
    const WorkingFolders f = WorkingFolders::create();
    EXPECT_EQ(f.appPath, root);
    EXPECT_EQ(f.cachesPath, root + QStringLiteral("/Caches"));
    EXPECT_EQ(f.dbPath, root + QStringLiteral("/DB"));
    for (const char *sub : {"Caches/Print", "Caches/VellumryFiles", "DB"})
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;

    // Something stored in the tree survives a second start.
    writeFile(root + QStringLiteral("/DB/keep.vellumrydb"));
    const WorkingFolders again = WorkingFolders::create();
    EXPECT_EQ(again.dbPath, f.dbPath);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/DB/keep.vellumrydb")));
}

TEST_F(WorkingFoldersTest, MissingDataFolderOfAFreshAccountIsCreated)
{
    // Takes away the parent folders too, so create() has to make the whole chain and not just its
    // last level.
    QDir(home.file(QStringLiteral(".local"))).removeRecursively();
    const WorkingFolders f = WorkingFolders::create();
    EXPECT_FALSE(f.dbPath.isEmpty());
}

TEST_F(WorkingFoldersTest, AFileWhereAFolderMustBeIsKeptAndReported)
{
    struct Case
    {
        const char *blocked; // relative to the application folder ("" = the folder itself)
        bool app, caches, db;
        bool shared;
    };
    // Each row gives the blocked path, then which of the three returned paths are set, then
    // whether the shared files folder exists. A file at "Caches" leaves appPath set but cachesPath
    // and dbPath empty, so the work stops there. A file at "Caches/Print" leaves the three paths
    // set, so a blocked subfolder does not keep DB from being made.
    const Case cases[] = {
        {"", false, false, false, false},
        {"Caches", true, false, false, false},
        {"Caches/Print", true, true, true, false},       // silent; VellumryFiles not attempted
        {"Caches/VellumryFiles", true, true, true, false}, // silent
        {"DB", true, true, false, true},
    };
    for (const Case &c : cases) {
        // A new home for each case, so the blocking file of the previous one is not in the way.
        // The application path is asked for after it, since it depends on the home.
        TempHome fresh;
        const QString root = AppFolders::appPath();
        const QString blocked = QString::fromLatin1(c.blocked).isEmpty()
                                    ? root
                                    : root + QLatin1Char('/') + QLatin1String(c.blocked);
        // The file has to be in place before create() runs, or the folder would simply be made.
        writeFile(blocked, "not a folder");
        const WorkingFolders f = WorkingFolders::create();
        EXPECT_EQ(!f.appPath.isEmpty(), c.app) << c.blocked;
        EXPECT_EQ(!f.cachesPath.isEmpty(), c.caches) << c.blocked;
        EXPECT_EQ(!f.dbPath.isEmpty(), c.db) << c.blocked;
        // The shared files folder is looked up on disk, because a failure there shows in none of
        // the three paths above.
        EXPECT_EQ(QFileInfo(AppFolders::sharedFilesPath()).isDir(), c.shared) << c.blocked;
        // The file that stood in the way is still there, unchanged.
        QFile kept(blocked);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.blocked;
        EXPECT_EQ(kept.readAll(), QByteArray("not a folder"));
        // The code is compared just where the database folder itself is blocked; ENOTDIR says that
        // something other than a folder stands there.
        if (QLatin1String(c.blocked) == QLatin1String("DB")) {
            EXPECT_EQ(f.dbErrorCode, ENOTDIR);
        }
    }
}

TEST_F(WorkingFoldersTest, DisplayPathWritesTheHomeAsTilde)
{
    // The home part alone is replaced and the rest of the path is kept; a path outside the home
    // comes back unchanged.
    EXPECT_EQ(WorkingFolders::displayPath(QDir::homePath() + QStringLiteral("/a/b")), QStringLiteral("~/a/b"));
    EXPECT_EQ(WorkingFolders::displayPath(QStringLiteral("/elsewhere")), QStringLiteral("/elsewhere"));
}
