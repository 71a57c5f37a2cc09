// Reading a database file ahead while the mirror walks it: reads of the
// buffered span come from memory, and every change that can make the
// buffer differ from the file drops it, so a later read sees the file.
// The file's methods are called directly, as SQLite calls them.

#include "TempHome.h"

#include "databases/ReadAhead.h"
#include "platform/Database.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>

namespace {

constexpr int kPage = 4096;

QByteArray filled(char c)
{
    return QByteArray(kPage, c);
}

class ReadAheadTest : public TempHomeTest
{
public:   // the cases' changes use the file and its writer
    void SetUp() override
    {
        path = home.file(QStringLiteral("ahead.db"));
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA page_size=4096; CREATE TABLE t(v BLOB);"
                                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
                                           "INSERT INTO t SELECT zeroblob(3000) FROM n;")));
        ASSERT_EQ(sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file), SQLITE_OK);
        ASSERT_NE(file, nullptr);
    }

    // The page at the offset as the file's (possibly replaced) methods read it.
    QByteArray page(sqlite3_int64 offset, int *rc = nullptr)
    {
        QByteArray out(kPage, '\0');
        const int result = file->pMethods->xRead(file, out.data(), kPage, offset);
        if (rc)
            *rc = result;
        return out;
    }

    // Another writer's bytes, written past this connection.
    void writeBeside(sqlite3_int64 offset, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QString path;
    Database db;
    sqlite3_file *file = nullptr;
};

} // namespace

// Two reads in a row start the read-ahead; a third, further on, is served
// from the buffer even though the file changed beside it (the test's own
// write stands in for nothing SQLite would allow). That shows the buffer is
// in use, so the cases after it test its drops.
TEST_F(ReadAheadTest, ReadsOfTheBufferedSpanComeFromMemory)
{
    DatabaseMirror::ReadAhead ahead(db);
    ASSERT_TRUE(ahead.isActive());
    const QByteArray before = page(3 * kPage);
    page(0);
    page(kPage);
    writeBeside(3 * kPage, filled('x'));
    EXPECT_EQ(page(3 * kPage), before);
}

// After a write or truncation by this connection, a change of its lock or
// a file control, the next read of the once-buffered span reads the file.
TEST_F(ReadAheadTest, EveryChangeOfTheFileDropsTheBuffer)
{
    struct Case
    {
        const char *what;
        std::function<void(ReadAheadTest &)> change;
        QByteArray expected;   // the page read after the change
        int rc;
    };
    const QList<Case> cases = {
        {"write", [](ReadAheadTest &t) { t.file->pMethods->xWrite(t.file, filled('w').constData(), kPage, 3 * kPage); },
         filled('w'), SQLITE_OK},
        {"truncation", [](ReadAheadTest &t) { t.file->pMethods->xTruncate(t.file, 3 * kPage); }, filled('\0'),
         SQLITE_IOERR_SHORT_READ},
        {"lock taken after another writer",
         [](ReadAheadTest &t) {
             t.writeBeside(3 * kPage, filled('o'));
             t.file->pMethods->xLock(t.file, SQLITE_LOCK_SHARED);
         },
         filled('o'), SQLITE_OK},
        {"lock given up after another writer",
         [](ReadAheadTest &t) {
             t.writeBeside(3 * kPage, filled('u'));
             t.file->pMethods->xUnlock(t.file, SQLITE_LOCK_NONE);
         },
         filled('u'), SQLITE_OK},
        {"file control after another writer",
         [](ReadAheadTest &t) {
             t.writeBeside(3 * kPage, filled('c'));
             int persist = -1;
             t.file->pMethods->xFileControl(t.file, SQLITE_FCNTL_PERSIST_WAL, &persist);
         },
         filled('c'), SQLITE_OK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseMirror::ReadAhead ahead(db);
        ASSERT_TRUE(ahead.isActive());
        page(0);
        page(kPage);
        c.change(*this);
        int rc = -1;
        EXPECT_EQ(page(3 * kPage, &rc), c.expected);
        EXPECT_EQ(rc, c.rc);
        // The next case starts from a whole, unlocked file again.
        file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
        writeBeside(3 * kPage, filled('\0'));
    }
}

// A file in WAL mode keeps its lock while other connections write: it is
// left to SQLite alone, and so is a connection already read ahead.
TEST_F(ReadAheadTest, WalFilesAndSecondShimsAreLeftAlone)
{
    {
        DatabaseMirror::ReadAhead first(db);
        ASSERT_TRUE(first.isActive());
        DatabaseMirror::ReadAhead second(db);
        EXPECT_FALSE(second.isActive());
    }
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
    DatabaseMirror::ReadAhead wal(db);
    EXPECT_FALSE(wal.isActive());
}
