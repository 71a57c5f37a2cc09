// Files read into the page cache ahead of their use: only what is missing
// is read, and files that cannot be read are passed over.

#include "platform/PageCache.h"

#include "QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// How many of the file's pages are in the page cache, of how many.
std::pair<size_t, size_t> residentPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {0, 0};
    const size_t size = static_cast<size_t>(file.size());
    const long page = ::sysconf(_SC_PAGESIZE);
    void *map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.handle(), 0);
    std::vector<unsigned char> pages((size + page - 1) / page);
    size_t resident = 0;
    if (map != MAP_FAILED && ::mincore(map, size, pages.data()) == 0)
        for (unsigned char p : pages)
            resident += p & 1;
    if (map != MAP_FAILED)
        ::munmap(map, size);
    return {resident, pages.size()};
}

} // namespace

TEST(PageCache, ReadsOnlyWhatIsNotInMemory)
{
    // On the build's disk, where the system can drop a file's pages (a
    // file system in memory keeps them).
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/pagecache-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    const qint64 size = 3 * 1024 * 1024 + 123;   // not a whole number of pages
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block(64 * 1024, 'v');
        for (qint64 written = 0; written < size; written += block.size())
            ASSERT_EQ(file.write(block.constData(), std::min<qint64>(block.size(), size - written)),
                      std::min<qint64>(block.size(), size - written));
        ASSERT_TRUE(file.flush());
        ::fdatasync(file.handle());
        ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    }
    const auto [before, pages] = residentPages(path);
    if (before == pages)
        GTEST_SKIP() << "this file system keeps the file in memory";

    // Stopped before its first step: nothing is read.
    const std::atomic<bool> stop = true;
    EXPECT_EQ(PageCache::warm(path, &stop), 0);
    EXPECT_EQ(residentPages(path).first, before);

    const qint64 read = PageCache::warm(path);
    EXPECT_GT(read, 0);
    EXPECT_LE(read, size);
    EXPECT_EQ(residentPages(path).first, pages);
    // All there now: nothing more is read.
    EXPECT_EQ(PageCache::warm(path), 0);

    // What cannot be read is passed over.
    EXPECT_EQ(PageCache::warm(dir.filePath(QStringLiteral("missing.bin"))), 0);
    EXPECT_EQ(PageCache::warm(dir.path()), 0);
    QFile empty(dir.filePath(QStringLiteral("empty.bin")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(PageCache::warm(empty.fileName()), 0);
}

TEST(PageCache, LoadedLibrariesAreTheFilesOfThisProcess)
{
    const QStringList libraries = PageCache::loadedLibraries();
    ASSERT_FALSE(libraries.isEmpty());
    bool core = false;
    for (const QString &library : libraries) {
        EXPECT_TRUE(QFileInfo(library).isAbsolute()) << library.toStdString();
        EXPECT_TRUE(QFileInfo::exists(library)) << library.toStdString();
        core = core || QFileInfo(library).fileName().startsWith(QStringLiteral("libQt6Core"));
    }
    EXPECT_TRUE(core) << libraries.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(libraries.size(), QSet<QString>(libraries.begin(), libraries.end()).size());
}
