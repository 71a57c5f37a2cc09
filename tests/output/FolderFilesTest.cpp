// Files written by name into a folder, each way of naming alone: a new name
// is given, a taken one never (a file, a link, a dangling link, a folder),
// a replaced one is written whole, and no temporary file stays. Temporary
// files of killed writers are taken away by the next writer, those of live
// ones never.

#include "FatFileSystem.h"
#include "TestFiles.h"

#include "output/FolderFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinter.h"

#include <unistd.h>

namespace {

// The hidden files in a folder.
QStringList hiddenIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::System
                                                              | QDir::NoDotAndDotDot);
}

// Lets folders opened while it lives use only these ways of naming.
struct OnlyNamings
{
    explicit OnlyNamings(unsigned namings) { FolderFiles::setNamings(namings); }
    ~OnlyNamings() { FolderFiles::setNamings(FolderFiles::AllNamings); }
    OnlyNamings(const OnlyNamings &) = delete;
    OnlyNamings &operator=(const OnlyNamings &) = delete;
};

const struct
{
    const char *name;
    unsigned namings;
} kNamings[] = {{"unnamed file", FolderFiles::UnnamedFile},
                {"rename that never replaces", FolderFiles::RenameNoReplace},
                {"hard link", FolderFiles::HardLink},
                {"rename where free", FolderFiles::RenameWhereFree},
                {"all", FolderFiles::AllNamings}};

} // namespace

TEST(FolderFiles, EachWayOfNamingGivesNewNamesAndNeverTakenOnes)
{
    for (const auto &way : kNamings) {
        SCOPED_TRACE(way.name);
        QTemporaryDir target, elsewhere;
        const QDir dir(target.path());
        const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("precious"));
        writeFile(outside, "keep me");
        writeFile(dir.filePath(QStringLiteral("taken")), "mine");
        ASSERT_TRUE(QFile::link(outside, dir.filePath(QStringLiteral("link"))));
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
        ASSERT_TRUE(dir.mkdir(QStringLiteral("folder")));

        OnlyNamings only(way.namings);
        FolderFiles files(target.path());
        ASSERT_TRUE(files.isOpen());
        QString error;
        for (const QByteArray &bytes : {QByteArray("%PDF-1.4 new"), QByteArray()}) {
            const QString name = bytes.isEmpty() ? QStringLiteral("empty") : QStringLiteral("new.pdf");
            EXPECT_EQ(files.writeNew(name, bytes, &error), FolderFiles::Placed::Written) << error.toStdString();
            EXPECT_EQ(readFile(dir.filePath(name)), bytes);
        }
        for (const char *name : {"taken", "link", "dangling", "folder", "new.pdf"}) {
            EXPECT_EQ(files.writeNew(QString::fromLatin1(name), "other", &error), FolderFiles::Placed::Exists)
                << name;
        }
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("taken"))), QByteArray("mine"));
        EXPECT_EQ(readFile(outside), QByteArray("keep me"));
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("dangling"))).isSymLink());
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("new.pdf"))), QByteArray("%PDF-1.4 new"));

        // A new file gets the permissions of any new file.
        const QString plain = QDir(elsewhere.path()).filePath(QStringLiteral("plain"));
        writeFile(plain, "x");
        EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("new.pdf"))).permissions(), QFileInfo(plain).permissions());

        // Replaced: the link itself, never what it points to.
        EXPECT_TRUE(files.replace(QStringLiteral("link"), "replaced", &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("link"))).isSymLink());
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("link"))), QByteArray("replaced"));
        EXPECT_EQ(readFile(outside), QByteArray("keep me"));
        EXPECT_TRUE(files.syncToDisk(&error)) << error.toStdString();
        EXPECT_EQ(hiddenIn(target.path()), QStringList()) << "no temporary file stays";
    }
}

// On a FAT file system read through FUSE only the last way is offered: the
// others are found refused and the files are still written, by name.
TEST(FolderFiles, FileSystemWithoutLinks)
{
    QTemporaryDir base;
    const QString folder = QDir(base.path()).filePath(QStringLiteral("card"));
    FatFileSystem fat(folder);
    if (!fat.mounted())
        GTEST_SKIP() << "no FAT file system may be mounted here (mkfs.fat, fusefat)";
    for (const auto &way : kNamings) {
        SCOPED_TRACE(way.name);
        OnlyNamings only(way.namings);
        FolderFiles files(folder);
        ASSERT_TRUE(files.isOpen());
        const QString name = QString::fromLatin1(way.name).replace(u' ', u'_');
        QString error;
        const FolderFiles::Placed placed = files.writeNew(name, "bytes", &error);
        if (way.namings & FolderFiles::RenameWhereFree) {
            EXPECT_EQ(placed, FolderFiles::Placed::Written) << error.toStdString();
            EXPECT_EQ(readFile(QDir(folder).filePath(name)), QByteArray("bytes"));
            EXPECT_EQ(files.writeNew(name, "other", &error), FolderFiles::Placed::Exists);
            EXPECT_TRUE(files.replace(name, "replaced", &error)) << error.toStdString();
            EXPECT_EQ(readFile(QDir(folder).filePath(name)), QByteArray("replaced"));
        } else {
            EXPECT_EQ(placed, FolderFiles::Placed::Failed) << "not offered here";
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_EQ(hiddenIn(folder), QStringList());
    }
}

TEST(FolderFiles, LeftoversOfKilledWritersAreTakenAwayOnly)
{
    QTemporaryDir target;
    const QDir dir(target.path());
    FolderFiles live(target.path());
    QByteArray temporary;
    QString error;
    const int fd = live.createTemporary(&temporary, &error);
    ASSERT_GE(fd, 0) << error.toStdString();
    const QString written = QString::fromLatin1(temporary);
    // What a killed writer leaves: a temporary file nobody holds.
    writeFile(dir.filePath(QStringLiteral(".vellumry-export-k1ll3d.part")), "cut");
    // Files that only look alike stay.
    const QStringList kept = {written,
                              QStringLiteral(".vellumry-export-notes.txt"),
                              QStringLiteral(".vellumry-export-.part"),
                              QStringLiteral("vellumry-export-x.part"),
                              QStringLiteral(".vellumry-export-folder.part"),
                              QStringLiteral(".vellumry-export-link.part")};
    writeFile(dir.filePath(kept[1]), "mine");
    writeFile(dir.filePath(kept[2]), "mine");
    writeFile(dir.filePath(kept[3]), "mine");
    ASSERT_TRUE(dir.mkdir(kept[4]));
    ASSERT_TRUE(QFile::link(dir.filePath(kept[1]), dir.filePath(kept[5])));

    FolderFiles next(target.path());
    next.removeLeftovers();
    QStringList left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);

    // The live writer goes on and names its file; once its descriptor is
    // closed without a name, the file is a leftover too.
    ASSERT_EQ(::write(fd, "whole", 5), 5);
    EXPECT_TRUE(live.moveInto(temporary, QStringLiteral("index.txt"), &error)) << error.toStdString();
    ::close(fd);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("index.txt"))), QByteArray("whole"));
    const int dropped = live.createTemporary(&temporary, &error);
    ASSERT_GE(dropped, 0);
    ::close(dropped);
    next.removeLeftovers();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(temporary))));
}
