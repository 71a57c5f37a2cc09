/*
 * Checks how a folder of output files is emptied and how archives are picked out of a folder by
 * name, working on real files below the fixture's home. The tests that touch the disk build a
 * small tree, run one pass over it and compare what is left. The removal step can be wrapped so
 * that it notes the order of requests and reports failure for chosen names, while the other items
 * are still really deleted.
 */
#include "output/OutputFolders.h"

#include "QStringPrinter.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class OutputFoldersTest : public TempHomeTest
{
protected:
    QString folder(const QString &name)
    {
        const QString path = home.file(name);
        QDir().mkpath(path);
        return path;
    }
    static QStringList entries(const QString &path)
    {
        // Hidden entries are listed too, or a dot file left behind would make a folder look empty.
        // Sorting by name lets the tests compare whole lists.
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // The system's removal, recording the names it was asked to remove and
    // failing for the names given.
    OutputFolders::Removal recording(QStringList *asked, const QStringList &failFor = {})
    {
        OutputFolders::Removal r = OutputFolders::Removal::system();
        // The real callable is copied out before r.remove is replaced, and the lambda keeps that
        // copy because r is local. The list is held by pointer and must outlive the returned
        // object.
        const auto real = r.remove;
        r.remove = [real, asked, failFor](const QFileInfo &item) {
            // The name is noted before the outcome is known, so refused items count as asked too.
            asked->append(item.fileName());
            return failFor.contains(item.fileName()) ? false : real(item);
        };
        return r;
    }
    QString trashed(const QString &name) const
    {
        return home.file(QStringLiteral(".local/share/Trash/files/") + name);
    }
};

TEST_F(OutputFoldersTest, EmptyingRemovesEveryItemLastFirstAndKeepsTheFolder)
{
    const QString print = folder(QStringLiteral("Caches/Print"));
    for (const char *name : {"a.pdf", "b.jpg", ".hidden", "c.png"})
        writeFile(print + QLatin1Char('/') + QLatin1String(name), "x");
    QStringList asked;
    OutputFolders::emptyFolder(print, recording(&asked));
    // This is the exact reverse of the name order, in which the dot file sorts first.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("c.png"), QStringLiteral("b.jpg"), QStringLiteral("a.pdf"),
                                   QStringLiteral(".hidden")}));
    EXPECT_TRUE(QFileInfo(print).isDir());
    EXPECT_TRUE(entries(print).isEmpty());
}

TEST_F(OutputFoldersTest, MissingFolderIsCreatedEmptyAndAFileInItsPlaceIsLeft)
{
    const QString caches = folder(QStringLiteral("Caches"));
    const QString share = caches + QStringLiteral("/VellumryFiles");
    OutputFolders::emptyFolder(share);
    EXPECT_TRUE(QFileInfo(share).isDir());
    EXPECT_TRUE(entries(share).isEmpty());

    const QString blocked = caches + QStringLiteral("/Tervox Export");
    writeFile(blocked, "user data");
    OutputFolders::emptyFolder(blocked);
    EXPECT_EQ(readFile(blocked), QByteArray("user data"));
}

TEST_F(OutputFoldersTest, SubFoldersAreNotEnteredButEmptyOnesGo)
{
    const QString share = folder(QStringLiteral("Caches/VellumryFiles"));
    writeFile(share + QStringLiteral("/full/inner.pdf"), "x");
    QDir().mkpath(share + QStringLiteral("/empty"));
    writeFile(share + QStringLiteral("/Vellumry_2_Files.zip"), "zip");
    OutputFolders::emptyFolder(share);
    // A folder with content stays where it is. It is not moved to the trash either, unlike a file
    // that cannot be deleted.
    EXPECT_EQ(entries(share), QStringList{QStringLiteral("full")});
    EXPECT_EQ(entries(share + QStringLiteral("/full")), QStringList{QStringLiteral("inner.pdf")});
}

TEST_F(OutputFoldersTest, AnItemThatCannotBeDeletedGoesToTheTrashAndThePassGoesOn)
{
    const QString print = folder(QStringLiteral("Caches/Print"));
    // Each file holds its own name, so the content read back from the trash proves which one
    // arrived there.
    for (const char *name : {"a.pdf", "locked.pdf", "z.pdf"})
        writeFile(print + QLatin1Char('/') + QLatin1String(name), name);
    QStringList asked;
    OutputFolders::emptyFolder(print, recording(&asked, {QStringLiteral("locked.pdf")}));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(entries(print).isEmpty());
    EXPECT_EQ(readFile(trashed(QStringLiteral("locked.pdf"))), QByteArray("locked.pdf"));
}

TEST_F(OutputFoldersTest, ZipNames)
{
    // The cases fit a rule that takes the part between the first dot and the next one and ignores
    // case. So notes.zip.txt counts, a.b.zip yields b and does not, and a bare zip has no dot at
    // all.
    const struct {
        const char *name;
        bool zip;
    } cases[] = {
        {"Vellumry_3_Files.zip", true}, {"Vellumry_3_Files_2.zip", true}, {"old.ZIP", true},
        {"notes.zip.txt", true},        {"a.b.zip", false},               {"zip", false},
        {"Vellumry_3_Files.zipx", false}, {"listing.html", false},       {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutputFolders::isZipName(QString::fromUtf8(c.name)), c.zip) << c.name;
}

TEST_F(OutputFoldersTest, ZipStepRemovesOnlyArchivesLyingInTheFolder)
{
    const QString caches = folder(QStringLiteral("Caches"));
    for (const char *name : {"Vellumry_3_Files.zip", "old.ZIP", "notes.zip.txt", "a.b.zip", "listing.html"})
        writeFile(caches + QLatin1Char('/') + QLatin1String(name), "x");
    // The name would match, but the archive lies one level down and must survive.
    writeFile(caches + QStringLiteral("/VellumryFiles/Vellumry_1_Files.zip"), "kept");
    OutputFolders::removeZipFiles(caches);
    // Capitals sort before small letters here, which puts the folder first.
    EXPECT_EQ(entries(caches),
              (QStringList{QStringLiteral("VellumryFiles"), QStringLiteral("a.b.zip"), QStringLiteral("listing.html")}));
    EXPECT_EQ(entries(caches + QStringLiteral("/VellumryFiles")), QStringList{QStringLiteral("Vellumry_1_Files.zip")});
}

} // namespace
