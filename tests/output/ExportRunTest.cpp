// Export runs over a small archive into temporary folders: where each file
// lands under every layout and scheme, the replace rule, the cancel key,
// an empty selection and folders that cannot be written.

#include "ExportArchive.h"
#include "FatFileSystem.h"
#include "SmallFileSystem.h"

#include "app/KtDate.h"
#include "output/ExportRun.h"
#include "output/ExportTexts.h"
#include "texts/Languages.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinter.h"

#include <unistd.h>

using namespace ExportArchive;

namespace {

class ExportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Page pdf{u"application/pdf"_qs, u"scan.pdf"_qs, pdfBytes()};
        const Page jpeg{u"image/jpeg"_qs, u"photo.jpeg"_qs, jpegBytes()};
        const Page unnamedPdf{u"application/pdf"_qs, u""_qs, pdfBytes() + "third"};
        rows = build(db, archive.filePath(u"Test.vellumrydb"_qs),
                     {{u"IN"_qs, u"Dupont"_qs, u"F 12/3"_qs, u"Maison"_qs, u"05.03.21"_qs, {pdf, jpeg, unnamedPdf}},
                      {u"RE"_qs, u"Dupont"_qs, u"Abo"_qs, u"Auto"_qs, u""_qs, {{u"image/jpeg"_qs, u"a.jpg"_qs, jpegBytes()}}},
                      {u"IN"_qs, u"A/B: C"_qs, u".."_qs, u""_qs, u""_qs, {{u""_qs, u""_qs, pdfBytes()}}},
                      {u"01"_qs, u"Vide"_qs, u"R3"_qs, u"Maison"_qs, u""_qs, {}},
                      {u"RE"_qs, u"Blanc"_qs, u"R4"_qs, u"Auto"_qs, u""_qs, {{u"image/jpeg"_qs, u"x.jpg"_qs, {}}}}});
    }
    ExportRun::Options options(int layout, int scheme, bool replace = true,
                               const QString &pattern = u"#SU_#YYYY-#MM-#DD"_qs) const
    {
        ExportRun::Options o;
        o.choices = {layout, scheme, replace};
        o.pattern = pattern;
        o.headings = ExportIndex::Headings::withCaptions(u"Fournisseur"_qs, u"Libellé"_qs, u"Catégorie"_qs,
                                                        u"Date"_qs, u"Date 2"_qs);
        return o;
    }

    // Hooks that choose folder, record what they are asked and never cancel.
    ExportRun::Hooks hooks(const QString &folder)
    {
        ExportRun::Hooks h;
        h.chooseFolder = [folder] { return folder; };
        h.recordChoices = [this](const QString &c, const QString &p) { recorded << c << p; };
        h.confirmReplace = [this](const QString &name) {
            asked << name;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        h.progress = [this](int value, int maximum) { progress << QStringLiteral("%1/%2").arg(value).arg(maximum); };
        h.error = [this](const QString &m, const QString &e) { errors << m << e; };
        return h;
    }

    FrenchTextsGermanDates texts;
    QTemporaryDir archive;
    Database db;
    QList<ExportRow> rows;
    QStringList recorded, asked, progress, errors;
    QList<bool> answers;
};

} // namespace

TEST_F(ExportRunTest, WhereEachFileLandsUnderEveryLayoutAndScheme)
{
    const struct {
        int layout, scheme;
        QSet<QString> files; // besides the index files; sub-folders end in "/"
    } explicitCases[] = {
        {LayoutBook, SchemeCompany,
         {u"Factures/"_qs, u"Factures/Dupont.pdf"_qs, u"Factures/Dupont.jpg"_qs, u"Factures/Dupont_1.pdf"_qs,
          u"Factures/A_B_ C.pdf"_qs, u"Quittances/"_qs, u"Quittances/Dupont.jpg"_qs, u"Nouveau dossier 01/"_qs}},
        {LayoutReference, SchemeStoredName,
         {u"F 12-3/"_qs, u"F 12-3/scan.pdf"_qs, u"F 12-3/photo.jpeg.jpg"_qs, u"F 12-3/Export.pdf"_qs, u"Abo/"_qs,
          u"Abo/a.jpg"_qs, u"Export/"_qs, u"Export/Export.pdf"_qs, u"R3/"_qs, u"R4/"_qs}},
        {LayoutCompany, SchemeBookName,
         {u"Dupont/"_qs, u"Dupont/Factures.pdf"_qs, u"Dupont/Factures.jpg"_qs, u"Dupont/Factures_1.pdf"_qs,
          u"Dupont/Quittances.jpg"_qs, u"A-B- C/"_qs, u"A-B- C/Factures.pdf"_qs, u"Vide/"_qs, u"Blanc/"_qs}},
        {LayoutAllInOne, SchemePattern,
         {u"Dupont_2021-03-05.pdf"_qs, u"Dupont_2021-03-05.jpg"_qs, u"Dupont_2021-03-05_1.pdf"_qs,
          u"Dupont_YYYY-MM-DD.jpg"_qs, u"A_B_ C_YYYY-MM-DD.pdf"_qs}},
    };
    for (int layout = 0; layout <= 4; ++layout) {
        for (int scheme = 0; scheme <= 4; ++scheme) {
            SCOPED_TRACE(QStringLiteral("layout %1 scheme %2").arg(layout).arg(scheme).toStdString());
            QTemporaryDir target;
            ExportRun run;
            ASSERT_EQ(run.run(&db, rows, options(layout, scheme), hooks(target.path())), ExportRun::End::Done);
            EXPECT_EQ(run.folder(), target.path());

            // What the run says it wrote is exactly what is there, each file
            // holding its page's bytes, in the sub-folder of its document.
            QSet<QString> expected = {ExportIndex::TextFile, ExportIndex::HtmlFile};
            QList<QByteArray> pagesSeen;
            for (const ExportRow &row : std::as_const(rows)) {
                const QString sub = ExportNames::folderName(row, layout);
                if (!sub.isEmpty())
                    expected.insert(sub + u'/');
                const QString names = run.fileNames().value(row.listRow);
                if (names.isEmpty())
                    continue;
                for (const QString &name : names.split(QStringLiteral(", "))) {
                    const QString rel = sub.isEmpty() ? name : sub + u'/' + name;
                    expected.insert(rel);
                    pagesSeen << readFile(QDir(target.path()).filePath(rel));
                }
            }
            EXPECT_EQ(tree(target.path()), expected);
            EXPECT_EQ(pagesSeen, (QList<QByteArray>{pdfBytes(), jpegBytes(), pdfBytes() + "third", jpegBytes(),
                                                    pdfBytes()}));
            EXPECT_FALSE(run.fileNames().contains(3)) << "document without pages";
            EXPECT_FALSE(run.fileNames().contains(4)) << "first page empty";

            for (const auto &c : explicitCases) {
                if (c.layout == layout && c.scheme == scheme) {
                    QSet<QString> files = tree(target.path());
                    files.remove(ExportIndex::TextFile);
                    files.remove(ExportIndex::HtmlFile);
                    EXPECT_EQ(files, c.files);
                }
            }
        }
    }
    EXPECT_EQ(recorded.mid(0, 2), (QStringList{u"0|0|1"_qs, u"#SU_#YYYY-#MM-#DD"_qs}));
    EXPECT_EQ(progress.mid(0, 6), (QStringList{u"0/5"_qs, u"1/5"_qs, u"2/5"_qs, u"3/5"_qs, u"4/5"_qs, u"5/5"_qs}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u' ').toStdString();
}

TEST_F(ExportRunTest, ReplaceRule)
{
    QTemporaryDir target;
    const QString first = QDir(target.path()).filePath(u"Dupont.pdf"_qs);
    ExportRun run;
    ASSERT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), hooks(target.path())), ExportRun::End::Done);
    EXPECT_TRUE(asked.isEmpty()) << "ticked: replaced without a question";
    {
        // Exported files get the permissions of any new file, not those of a private temporary one.
        QFile plain(QDir(archive.path()).filePath(u"plain"_qs));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        EXPECT_EQ(QFileInfo(first).permissions(), QFileInfo(plain.fileName()).permissions());
    }

    // Not ticked, answered Yes for every file: all replaced, index files anew.
    for (const QString &name : tree(target.path()))
        writeFile(QDir(target.path()).filePath(name), "old");
    answers = {true, true, true, true, true};
    ASSERT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany, false), hooks(target.path())),
              ExportRun::End::Done);
    EXPECT_EQ(asked, (QStringList{u"Dupont.pdf"_qs, u"Dupont.jpg"_qs, u"Dupont_1.pdf"_qs, u"Dupont_1.jpg"_qs,
                                  u"A_B_ C.pdf"_qs}));
    EXPECT_EQ(readFile(first), pdfBytes());
    EXPECT_NE(readFile(QDir(target.path()).filePath(ExportIndex::TextFile)), QByteArray("old"));

    // Answered Yes, then Cancel: the first file is replaced, the run stops
    // before the second, and the index files stay as they were.
    for (const QString &name : {u"Dupont.pdf"_qs, u"Dupont.jpg"_qs, ExportIndex::TextFile})
        writeFile(QDir(target.path()).filePath(name), "old");
    asked.clear();
    answers = {true, false};
    EXPECT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany, false), hooks(target.path())),
              ExportRun::End::Stopped);
    EXPECT_EQ(asked, (QStringList{u"Dupont.pdf"_qs, u"Dupont.jpg"_qs}));
    EXPECT_EQ(readFile(first), pdfBytes());
    EXPECT_EQ(readFile(QDir(target.path()).filePath(u"Dupont.jpg"_qs)), QByteArray("old"));
    EXPECT_EQ(readFile(QDir(target.path()).filePath(ExportIndex::TextFile)), QByteArray("old"));
}

TEST_F(ExportRunTest, LinksAtTheNamesAreReplacedNotWrittenThrough)
{
    QTemporaryDir target, elsewhere;
    const QString outsideFile = QDir(elsewhere.path()).filePath(u"precious.txt"_qs);
    writeFile(outsideFile, "keep me");
    const QDir dir(target.path());
    ASSERT_TRUE(QFile::link(outsideFile, dir.filePath(u"Dupont.pdf"_qs)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"gone"_qs), dir.filePath(u"Dupont.jpg"_qs))); // dangling
    ASSERT_TRUE(QFile::link(outsideFile, dir.filePath(ExportIndex::HtmlFile)));

    ExportRun run;
    ASSERT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany, false), hooks(target.path())),
              ExportRun::End::Stopped)
        << "an existing link is asked about like a file";
    answers = {true, true, true};
    asked.clear();
    ASSERT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany, false), hooks(target.path())),
              ExportRun::End::Done);
    EXPECT_EQ(asked, (QStringList{u"Dupont.pdf"_qs, u"Dupont.jpg"_qs}));
    EXPECT_EQ(readFile(outsideFile), QByteArray("keep me"));
    for (const QString &name : {u"Dupont.pdf"_qs, u"Dupont.jpg"_qs, ExportIndex::HtmlFile}) {
        const QFileInfo info(dir.filePath(name));
        EXPECT_FALSE(info.isSymLink()) << name.toStdString();
        EXPECT_TRUE(info.isFile()) << name.toStdString();
    }
    EXPECT_EQ(readFile(dir.filePath(u"Dupont.pdf"_qs)), pdfBytes());
    // A sub-folder that is a link leading out of the chosen folder is not used.
    QTemporaryDir second;
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(second.path()).filePath(u"Factures"_qs)));
    ASSERT_EQ(run.run(&db, rows, options(LayoutBook, SchemeCompany), hooks(second.path())), ExportRun::End::Done);
    EXPECT_EQ(tree(elsewhere.path()), (QSet<QString>{u"precious.txt"_qs}));
    EXPECT_TRUE(run.fileNames().value(0).isEmpty());
    EXPECT_EQ(run.fileNames().value(1), u"Dupont.jpg"_qs);
}

TEST_F(ExportRunTest, ArchiveIsLetGoWheneverEventsRunOrTheUserIsAsked)
{
    // Another connection (a worker's) writes whenever the window gets its
    // turn, while the replace question is shown and while an error is told:
    // with the run holding the archive it would find it locked. Events run
    // at every chance here, so every such moment of the run is met: after a
    // document left part way (its first page empty) too.
    Database other;
    ASSERT_TRUE(other.open(db.path(), Database::Mode::ReadWrite, 0));
    int writes = 0, refused = 0;
    auto write = [&] {
        other.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES ('Worker', 'x')")) ? ++writes : ++refused;
    };
    QTemporaryDir target;
    writeFile(QDir(target.path()).filePath(u"A_B_ C.pdf"_qs), "old");
    ExportRun::Hooks h = hooks(target.path());
    h.yield = write;
    h.confirmReplace = [&](const QString &) {
        write();
        return true;
    };
    h.error = [&](const QString &m, const QString &e) {
        write();
        errors << m << e;
    };
    auto eager = [this](bool replace) {
        ExportRun::Options o = options(LayoutAllInOne, SchemeCompany, replace);
        o.yieldEveryMs = 0;
        return o;
    };
    ExportRun run;
    EXPECT_EQ(run.run(&db, rows, eager(false), h), ExportRun::End::Done);
    EXPECT_GE(writes, 5 + 1) << "each document, the question, the index lines";
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(db.inTransaction());

    // Stopped in the middle of a document's pages: nothing stays open either.
    h.confirmReplace = [](const QString &) { return false; };
    EXPECT_EQ(run.run(&db, rows, eager(false), h), ExportRun::End::Stopped);
    EXPECT_FALSE(db.inTransaction());
    write();
    EXPECT_EQ(refused, 0);

    // A file that cannot be written in the middle of a document's pages (a
    // folder bears the name of the second one): told with the archive let go.
    QTemporaryDir blocked;
    ASSERT_TRUE(QDir(blocked.path()).mkdir(u"Dupont.jpg"_qs));
    h.chooseFolder = [&blocked] { return blocked.path(); };
    EXPECT_EQ(run.run(&db, rows, eager(true), h), ExportRun::End::Failed);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(refused, 0);
}

// A folder on a FAT file system read through FUSE: no files without a
// name, no hard links, no rename that refuses a taken name. Every file is
// written all the same, and a taken name is still asked about.
TEST_F(ExportRunTest, FolderOnAFileSystemWithoutLinks)
{
    QTemporaryDir base;
    const QString folder = QDir(base.path()).filePath(u"card"_qs);
    FatFileSystem fat(folder);
    if (!fat.mounted())
        GTEST_SKIP() << "no FAT file system may be mounted here (mkfs.fat, fusefat)";
    ExportRun run;
    ASSERT_EQ(run.run(&db, rows, options(LayoutBook, SchemeCompany), hooks(folder)), ExportRun::End::Done)
        << errors.join(u' ').toStdString();
    EXPECT_EQ(tree(folder), (QSet<QString>{u"Factures/"_qs, u"Factures/Dupont.pdf"_qs, u"Factures/Dupont.jpg"_qs,
                                           u"Factures/Dupont_1.pdf"_qs, u"Factures/A_B_ C.pdf"_qs, u"Quittances/"_qs,
                                           u"Quittances/Dupont.jpg"_qs, u"Nouveau dossier 01/"_qs,
                                           ExportIndex::TextFile, ExportIndex::HtmlFile}));
    EXPECT_EQ(readFile(QDir(folder).filePath(u"Factures/Dupont_1.pdf"_qs)), pdfBytes() + "third");

    // (Made anew: this FAT driver does not shorten a file opened to be emptied.)
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(u"Factures/Dupont.pdf"_qs)));
    writeFile(QDir(folder).filePath(u"Factures/Dupont.pdf"_qs), "mine");
    EXPECT_EQ(run.run(&db, rows, options(LayoutBook, SchemeCompany, false), hooks(folder)), ExportRun::End::Stopped);
    EXPECT_EQ(asked, QStringList{u"Dupont.pdf"_qs});
    EXPECT_EQ(readFile(QDir(folder).filePath(u"Factures/Dupont.pdf"_qs)), QByteArray("mine"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u' ').toStdString();
}

// Temporary files a killed run left in the folders it wrote are taken away
// by the next run into them; the user's hidden files stay.
TEST_F(ExportRunTest, LeftoversOfAKilledRunAreTakenAwayByTheNext)
{
    QTemporaryDir target;
    const QDir dir(target.path());
    ASSERT_TRUE(dir.mkdir(u"Factures"_qs));
    writeFile(dir.filePath(u".vellumry-export-1x2y.part"_qs), "cut");
    writeFile(dir.filePath(u"Factures/.vellumry-export-3z.part"_qs), "cut");
    writeFile(dir.filePath(u".mine"_qs), "mine");
    ExportRun run;
    ASSERT_EQ(run.run(&db, rows, options(LayoutBook, SchemeCompany), hooks(target.path())), ExportRun::End::Done);
    QSet<QString> hidden;
    for (const QString &path : tree(target.path())) {
        if (QFileInfo(path).fileName().startsWith(u'.'))
            hidden.insert(path);
    }
    EXPECT_EQ(hidden, QSet<QString>{u".mine"_qs});
}

TEST_F(ExportRunTest, CancelKeyStopsBeforeTheNextDocument)
{
    QTemporaryDir target;
    ExportRun::Hooks h = hooks(target.path());
    int tests = 0;
    h.cancelled = [&tests] { return ++tests > 1; };
    ExportRun run;
    EXPECT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), h), ExportRun::End::Stopped);
    EXPECT_EQ(tree(target.path()), (QSet<QString>{u"Dupont.pdf"_qs, u"Dupont.jpg"_qs, u"Dupont_1.pdf"_qs}));
    EXPECT_EQ(recorded.size(), 2) << "the choices are kept once a folder was chosen";
}

TEST_F(ExportRunTest, FolderDialogCancelledOrNothingSelected)
{
    QTemporaryDir target;
    ExportRun run;
    EXPECT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), hooks(QString())), ExportRun::End::Stopped);
    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_EQ(run.folder(), QString());

    ASSERT_EQ(run.run(&db, {}, options(LayoutBook, SchemeCompany), hooks(target.path())), ExportRun::End::Done);
    EXPECT_EQ(tree(target.path()), (QSet<QString>{ExportIndex::TextFile, ExportIndex::HtmlFile}));
    EXPECT_EQ(readFile(QDir(target.path()).filePath(ExportIndex::TextFile)).count('\n'), 1);
    EXPECT_TRUE(run.fileNames().isEmpty());
    EXPECT_EQ(progress.last(), u"0/0"_qs);
}

TEST_F(ExportRunTest, NoArchiveOpenWritesNoFileAndEndsOnTheOptions)
{
    QTemporaryDir target;
    Database closed;
    ExportRun run;
    EXPECT_EQ(run.run(&closed, rows, options(LayoutBook, SchemeCompany), hooks(target.path())),
              ExportRun::End::Stopped);
    EXPECT_FALSE(tree(target.path()).contains(ExportIndex::TextFile));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ExportRunTest, FoldersThatCannotBeWrittenAreTold)
{
    // A file where a sub-folder should be made.
    QTemporaryDir target;
    writeFile(QDir(target.path()).filePath(u"Factures"_qs));
    ExportRun run;
    EXPECT_EQ(run.run(&db, rows, options(LayoutBook, SchemeCompany), hooks(target.path())), ExportRun::End::Failed);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], WinExportTexts::Cons_WriteError());
    EXPECT_TRUE(errors[1].startsWith(QDir(target.path()).filePath(u"Factures\n"_qs))) << errors[1].toStdString();
    EXPECT_GT(errors[1].size(), QDir(target.path()).filePath(u"Factures\n"_qs).size()) << "with the system's reason";
    EXPECT_FALSE(tree(target.path()).contains(ExportIndex::TextFile));

    // A folder that cannot be written (for the superuser, one of the
    // system's own).
    errors.clear();
    QTemporaryDir locked;
    QString folder = locked.path();
    if (geteuid() == 0)
        folder = QStringLiteral("/sys");
    else
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), hooks(folder)), ExportRun::End::Failed);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].startsWith(QDir(folder).filePath(u"Dupont.pdf\n"_qs))) << errors[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(ExportIndex::TextFile)));
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ExportRunTest, FullDiskIsToldAndLeavesNothingHalfWritten)
{
    QTemporaryDir base;
    const QString folder = QDir(base.path()).filePath(u"small"_qs);
    SmallFileSystem disk(folder, "256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system may be mounted here";
    const QString old = QDir(folder).filePath(u"Dupont.jpg"_qs);
    writeFile(old, "old");
    ASSERT_TRUE(SmallFileSystem::fill(folder + u"/filler"_qs));
    ExportRun run;
    EXPECT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), hooks(folder)), ExportRun::End::Failed);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].startsWith(QDir(folder).filePath(u"Dupont.pdf\n"_qs))) << errors[1].toStdString();
    EXPECT_EQ(tree(folder), (QSet<QString>{u"Dupont.jpg"_qs, u"filler"_qs}));

    // With room for one more file (one memory page): the new file is
    // written, the one to replace keeps its content when its replacement
    // does not fit.
    errors.clear();
    const qint64 filled = QFileInfo(folder + u"/filler"_qs).size();
    ASSERT_TRUE(QFile::resize(folder + u"/filler"_qs, filled / 4096 * 4096 - 4096));
    EXPECT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), hooks(folder)), ExportRun::End::Failed);
    EXPECT_EQ(readFile(QDir(folder).filePath(u"Dupont.pdf"_qs)), pdfBytes());
    EXPECT_EQ(readFile(old), QByteArray("old"));
    EXPECT_TRUE(errors.value(1).startsWith(old + u'\n')) << errors.value(1).toStdString();
    EXPECT_EQ(tree(folder), (QSet<QString>{u"Dupont.pdf"_qs, u"Dupont.jpg"_qs, u"filler"_qs}));
}

// A run stopped by a full disk takes away the sub-folders it made and left
// empty; a folder that was there before stays.
TEST_F(ExportRunTest, FullDiskTakesAwayTheEmptySubFoldersItMade)
{
    QTemporaryDir base;
    const QString folder = QDir(base.path()).filePath(u"small"_qs);
    SmallFileSystem disk(folder, "256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system may be mounted here";
    ASSERT_TRUE(QDir(folder).mkdir(u"Before"_qs));
    ASSERT_TRUE(SmallFileSystem::fill(folder + u"/filler"_qs));
    ExportRun run;
    EXPECT_EQ(run.run(&db, rows, options(LayoutBook, SchemeCompany), hooks(folder)), ExportRun::End::Failed);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].startsWith(QDir(folder).filePath(u"Factures/"_qs))) << errors[1].toStdString();
    EXPECT_EQ(tree(folder), (QSet<QString>{u"Before/"_qs, u"filler"_qs}));
}

TEST_F(ExportRunTest, ReadOnlyIndexFileIsLeftAlone)
{
    QTemporaryDir target;
    const QString text = QDir(target.path()).filePath(ExportIndex::TextFile);
    writeFile(text, "mine");
    QFile::setPermissions(text, QFileDevice::ReadOwner);
    ExportRun run;
    ASSERT_EQ(run.run(&db, rows, options(LayoutAllInOne, SchemeCompany), hooks(target.path())), ExportRun::End::Done);
    if (geteuid() != 0) {
        EXPECT_EQ(readFile(text), QByteArray("mine"));
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(target.path()).filePath(ExportIndex::HtmlFile)));
}

// Documents whose texts look like paths, markup or shell commands: under
// every layout and scheme, and with a pattern that tries to climb, every
// file lands inside the chosen folder, and the index shows the texts as
// text, never as markup.
TEST(ExportRunHostile, NothingIsWrittenOutsideTheChosenFolder)
{
    FrenchTextsGermanDates texts;
    QTemporaryDir archive;
    Database db;
    const Page page{u"application/pdf"_qs, u"../../.bashrc"_qs, pdfBytes()};
    const Page picture{u"image/jpeg"_qs, u"/etc/passwd"_qs, jpegBytes()};
    QList<ExportRow> rows =
        build(db, archive.filePath(u"Test.vellumrydb"_qs),
              {{u"IN"_qs, u"../../escape <script>alert(1)</script>"_qs, u"../.."_qs, u"$(touch pwned)/.."_qs,
                u"05.03.21"_qs, {page, picture}},
               {u"RE"_qs, u".."_qs, u"."_qs, u"../x\ny"_qs, u""_qs, {page}},
               {u"IN"_qs, u"%s%n\"'`id`"_qs, u"~/x"_qs, u"a</tags>b"_qs, u""_qs, {picture}}});
    // Book names and currencies come from the archive too.
    rows[0].bookName = u"../../<i>book</i>"_qs;
    rows[1].bookName = u".."_qs;
    rows[2].bookName = u"/"_qs;
    rows[1].currency = u"<b>$(id)</b>"_qs;
    for (int layout = 0; layout <= 4; ++layout) {
        for (int scheme = 0; scheme <= 4; ++scheme) {
            SCOPED_TRACE(QStringLiteral("layout %1 scheme %2").arg(layout).arg(scheme).toStdString());
            QTemporaryDir parent;
            const QString target = QDir(parent.path()).filePath(u"chosen/inner"_qs);
            ASSERT_TRUE(QDir().mkpath(target));
            ExportRun::Options o;
            o.choices = {layout, scheme, true};
            o.pattern = u"../../#SU/../#RF_#TY"_qs;
            o.headings = ExportIndex::Headings::withCaptions(u"F"_qs, u"L"_qs, u"C"_qs, u"D"_qs, u"D2"_qs);
            ExportRun::Hooks h;
            h.chooseFolder = [target] { return target; };
            h.confirmReplace = [](const QString &) { return true; };
            QStringList errors;
            h.error = [&errors](const QString &m, const QString &e) { errors << m << e; };
            ExportRun run;
            ASSERT_EQ(run.run(&db, rows, o, h), ExportRun::End::Done) << errors.join(u' ').toStdString();
            EXPECT_EQ(tree(parent.path()), (QSet<QString>{u"chosen/"_qs, u"chosen/inner/"_qs}) + [&] {
                QSet<QString> inside;
                for (const QString &f : tree(target))
                    inside.insert(u"chosen/inner/"_qs + f);
                return inside;
            }());
            int files = 0;
            for (const QString &f : tree(target))
                files += f.endsWith(u'/') ? 0 : 1;
            EXPECT_EQ(files, 4 + 2) << "four pages and the two index files";
            const QString html = QString::fromUtf8(readFile(QDir(target).filePath(ExportIndex::HtmlFile)));
            EXPECT_FALSE(html.contains(u"<script>"_qs));
            EXPECT_TRUE(html.contains(u"&lt;script&gt;"_qs));
            EXPECT_FALSE(html.contains(u"<i>"_qs) || html.contains(u"<b>$"_qs));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(u"pwned"_qs));
}
