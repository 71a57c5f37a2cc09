/*
 * Checks how the stored files of documents are written to a folder and what names they get. A test
 * adds rows to a fresh archive, then lets one StoredFileWriter write document after document, and
 * compares its paths with what lies in the folder. The writer keeps its counter and its used names
 * from one writeDocument call to the next, so the order of these calls is part of the expected
 * names. The Numbered, Named and Drag schemes are covered in turn, as are the cleaning of stored
 * names and a write that fails half way.
 */
#include "output/StoredFiles.h"
#include "platform/AppFolders.h"

#include "FreshArchive.h"
#include "QStringPrinter.h"
#include "StoredFileRows.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QByteArray &pdf = samplePdf;
const QByteArray &jpeg = sampleJpeg;

// Gives the tests a fresh archive and an existing, empty place to write to. Rows must be added in
// the order the files should have within their document.
class StoredFilesTest : public FreshArchiveTest
{
protected:
    void SetUp() override
    {
        FreshArchiveTest::SetUp();
        // The drag-out folder, where a file left by an earlier command is
        // ours to replace.
        out = AppFolders::cachesPath() + QStringLiteral("/Tervox Export");
        QDir().mkpath(out);
    }
    void addFile(qint64 id, const QByteArray &image, const QString &typ, const QString &name = QString())
    {
        addStoredFile(db, id, image, typ, name);
    }
    // Reduces the written paths to bare file names, in the order of writing. The local list hides
    // the folder member of the same name inside this method.
    QStringList names(const StoredFileWriter &writer) const
    {
        QStringList out;
        for (const QString &p : writer.paths())
            out.append(QFileInfo(p).fileName());
        return out;
    }
    // Lists what is really on disk, sorted by name and without subfolders, to set against the
    // paths the writer reports.
    QStringList folderNames() const { return QDir(out).entryList(QDir::Files, QDir::Name); }

    QString out;
};

TEST_F(StoredFilesTest, OnlyTheFirstFileDecidesWhetherADocumentHasFiles)
{
    // The first file of document 1 is empty, so the document counts as having none and its good
    // second PDF is not written. Document 2 is the reverse case: its first file has content, so
    // its empty second file is written too.
    addFile(1, QByteArray(), QStringLiteral("application/pdf"));
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(2, pdf, QStringLiteral("application/pdf"));
    addFile(2, QByteArray(), QStringLiteral("image/jpeg"));

    StoredFileWriter writer(db, out, StoredFileWriter::Scheme::Numbered);
    EXPECT_EQ(writer.writeDocument(1), StoredFileWriter::Outcome::NoFiles);
    // Document 3 has no rows at all and gives the same outcome as an empty first file.
    EXPECT_EQ(writer.writeDocument(3), StoredFileWriter::Outcome::NoFiles);
    EXPECT_EQ(writer.writeDocument(2), StoredFileWriter::Outcome::Written);
    // Numbering begins at 1 although two documents were asked for before: a document without files
    // uses up no number.
    EXPECT_EQ(names(writer), (QStringList{QStringLiteral("File_000001.pdf"), QStringLiteral("File_000002.jpg")}));
    EXPECT_EQ(readFile(writer.paths().at(0)), pdf);
    EXPECT_TRUE(readFile(writer.paths().at(1)).isEmpty());
}

TEST_F(StoredFilesTest, SharedNamesCountTriesAcrossTheWholeCommand)
{
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    addFile(2, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    addFile(3, pdf, QStringLiteral("application/pdf"), QStringLiteral("a.b.pdf"));
    addFile(3, pdf, QStringLiteral("application/pdf"), QStringLiteral("a.b.pdf"));
    addFile(4, "raw", QStringLiteral("text/plain"));

    // The counter goes up for a file even when its stored name is free. The second scan.pdf is
    // file 2 and becomes scan_000002.pdf, and the unnamed JPEG is file 3. The second a.b.pdf is
    // file 5 and becomes a_000005.pdf, as the name is cut at its first dot. The text file is
    // number 6 and gets no extension.
    StoredFileWriter writer(db, out, StoredFileWriter::Scheme::Named);
    QStringList handed;
    for (qint64 id : {1, 2, 3, 4})
        writer.writeDocument(id, [&handed](const QString &path) { handed.append(path); });
    EXPECT_EQ(names(writer), (QStringList{QStringLiteral("scan.pdf"), QStringLiteral("scan_000002.pdf"),
                                          QStringLiteral("File_000003.jpg"), QStringLiteral("a.b.pdf"),
                                          QStringLiteral("a_000005.pdf"), QStringLiteral("File_000006")}));
    // The callback receives the same paths in the same order as paths() holds them.
    EXPECT_EQ(handed, writer.paths());
}

TEST_F(StoredFilesTest, PrintCopiesAreNumberedPastFilesAlreadyThere)
{
    // This name is taken, so the first PDF moves on to number 2 and the two JPEGs follow with 3
    // and 4. The file already there must keep its content.
    writeFile(out + QStringLiteral("/File_000001.pdf"), "left over");
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(1, jpeg, QStringLiteral("image/jpeg"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    StoredFileWriter writer(db, out, StoredFileWriter::Scheme::Numbered);
    writer.writeDocument(1);
    writer.writeDocument(2);
    EXPECT_EQ(names(writer), (QStringList{QStringLiteral("File_000002.pdf"), QStringLiteral("File_000003.jpg"),
                                          QStringLiteral("File_000004.jpg")}));
    EXPECT_EQ(readFile(out + QStringLiteral("/File_000001.pdf")), QByteArray("left over"));

    // A new run counts from 1 again: a JPEG takes the first number.
    StoredFileWriter next(db, out, StoredFileWriter::Scheme::Numbered);
    next.writeDocument(2);
    // Names are compared with their extension: File_000001.pdf exists, but File_000001.jpg does
    // not, so number 1 is free for this file.
    EXPECT_EQ(names(next), QStringList{QStringLiteral("File_000001.jpg")});
}

TEST_F(StoredFilesTest, NameSearchTakesTheLastNameOnceTheCounterPassesItsLimit)
{
    writeFile(out + QStringLiteral("/a.pdf"), "old");
    // Takes a_000001.pdf up to a_001001.pdf, padded to six digits as the writer does it. Together
    // with a.pdf this leaves no free name within the search.
    for (int n = 1; n <= 1001; ++n)
        writeFile(out + QStringLiteral("/a_%1.pdf").arg(n, 6, 10, QLatin1Char('0')), "old");
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("a.pdf"));
    StoredFileWriter writer(db, out, StoredFileWriter::Scheme::Named);
    ASSERT_EQ(writer.writeDocument(1), StoredFileWriter::Outcome::Written);
    // The search ends at 1001 instead of going on to 1002, and the file there is replaced, which
    // the new content below proves.
    EXPECT_EQ(names(writer), QStringList{QStringLiteral("a_001001.pdf")});
    EXPECT_EQ(readFile(writer.paths().at(0)), pdf);
}

TEST_F(StoredFilesTest, StoredNamesBecomeBareNamesWithTheirTypesExtension)
{
    // The part up to the last slash or backslash is dropped, a leading dot and a line break become
    // underscores, and a name with nothing left comes back empty. An extension that fits the type
    // is kept in any case, as in .PDF, and .jpeg is accepted beside .jpg; otherwise the type's own
    // is added. Spaces are not trimmed: "  spaced.pdf " ends in a space, so its .pdf does not
    // count and a second one follows.
    const struct {
        const char *stored;
        const char *typ;
        const char *safe;
    } cases[] = {
        {"scan.pdf", "application/pdf", "scan.pdf"},
        {"report.final.PDF", "application/pdf", "report.final.PDF"},
        {"photo.jpeg", "image/jpeg", "photo.jpeg"},
        {"README", "image/jpeg", "README.jpg"},
        {"../../.config/autostart/x.desktop", "application/pdf", "x.desktop.pdf"},
        {"C:\\Users\\me\\bill.pdf", "application/pdf", "bill.pdf"},
        {"..", "application/pdf", ""},
        {".bashrc", "application/pdf", "_bashrc.pdf"},
        {"   ", "application/pdf", ""},
        {"  spaced.pdf ", "application/pdf", "  spaced.pdf .pdf"},
        {"line\nbreak.pdf", "application/pdf", "line_break.pdf"},
        {"dir/", "application/pdf", ""},
    };
    for (const auto &c : cases) {
        const StoredFile file{pdf, QString::fromUtf8(c.typ), QString::fromUtf8(c.stored)};
        EXPECT_EQ(StoredFiles::safeName(file), QString::fromUtf8(c.safe)) << c.stored;
    }
    // Long names are cut, keeping the extension.
    const QString longName = StoredFiles::safeName({pdf, QStringLiteral("application/pdf"), QString(300, u'é') + ".pdf"});
    // The limit is in bytes, not characters: 300 times é takes 600 bytes in UTF-8, plus 4 for the
    // extension.
    EXPECT_LE(longName.toUtf8().size(), 200);
    EXPECT_TRUE(longName.endsWith(QLatin1String(".pdf")));
}

TEST_F(StoredFilesTest, DraggedFilesAreNamedByDocumentAndPositionAndNeverShareAName)
{
    addFile(42, pdf, QStringLiteral("application/pdf"), QStringLiteral("cover.pdf"));
    addFile(42, pdf, QStringLiteral("application/pdf"));
    // This file has no type, so its .png has to come from the first bytes of its content.
    addFile(7, "\x89PNG data", QString());
    addFile(1234567, pdf, QStringLiteral("application/pdf"), QStringLiteral("  "));
    addFile(8, pdf, QStringLiteral("application/pdf"), QStringLiteral("cover.pdf"));
    addFile(9, pdf, QStringLiteral("application/pdf"), QStringLiteral("../cover.pdf"));
    writeFile(out + QStringLiteral("/File_000007-1.png"), "left by an earlier drag");

    // Files without a usable name are called after document and position: the second file of 42
    // becomes File_000042-2.pdf, and 1234567 keeps its seven digits. Named files that clash within
    // the run count from 2: the cover.pdf of 8 becomes cover_2.pdf, and ../cover.pdf of 9, cut to
    // its bare name, cover_3.pdf. A file from an earlier run does not count as a clash and is
    // replaced.
    StoredFileWriter writer(db, out, StoredFileWriter::Scheme::Drag);
    for (qint64 id : {42, 7, 1234567, 8, 9})
        writer.writeDocument(id);
    EXPECT_EQ(names(writer),
              (QStringList{QStringLiteral("cover.pdf"), QStringLiteral("File_000042-2.pdf"),
                           QStringLiteral("File_000007-1.png"), QStringLiteral("File_1234567-1.pdf"),
                           QStringLiteral("cover_2.pdf"), QStringLiteral("cover_3.pdf")}));
    // Every file counted is in the folder, and nothing was written beside it.
    EXPECT_EQ(folderNames().size(), writer.paths().size());
    EXPECT_EQ(readFile(out + QStringLiteral("/File_000007-1.png")), QByteArray("\x89PNG data"));
    EXPECT_EQ(writer.currentExtension(), QStringLiteral(".pdf"));
    // The output folder lies directly inside the caches folder, so a "../" left in the name would
    // have put a cover file here.
    EXPECT_TRUE(QDir(AppFolders::cachesPath()).entryList({QStringLiteral("cover*")}).isEmpty());
}

TEST_F(StoredFilesTest, AFullDiskStopsTheWritingAndNamesThePath)
{
    SmallFileSystem small(out, "64k");
    if (!small.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    addFile(1, pdf, QStringLiteral("application/pdf"));
    // At 256 KB this file cannot fit on a 64 KB file system, while the small one before it can.
    // The third file would fit again, which shows that the writer stops at the failure instead of
    // trying the rest.
    addFile(1, QByteArray(256 * 1024, 'x'), QStringLiteral("application/pdf"));
    addFile(1, pdf, QStringLiteral("application/pdf"));
    StoredFileWriter writer(db, out, StoredFileWriter::Scheme::Numbered);
    EXPECT_EQ(writer.writeDocument(1), StoredFileWriter::Outcome::WriteFailed);
    ASSERT_TRUE(writer.error().has_value());
    // The error names the file that failed, the second one, and not the folder.
    EXPECT_EQ(writer.error()->path, QDir::toNativeSeparators(out + QStringLiteral("/File_000002.pdf")));
    EXPECT_FALSE(writer.error()->message.isEmpty());
    EXPECT_EQ(names(writer), QStringList{QStringLiteral("File_000001.pdf")});
    // The folder holds the first file alone, so no partly written second file is left behind.
    EXPECT_EQ(folderNames(), QStringList{QStringLiteral("File_000001.pdf")});
}

} // namespace
