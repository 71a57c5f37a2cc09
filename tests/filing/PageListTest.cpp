// The page list's rules without a window: which import-folder files become
// pages, sorting, the refresh's automatic selection, renaming, forgetting,
// the context menu, the badge and taking import files away.

#include "TempHome.h"
#include "TestFiles.h"

#include "filing/PageList.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace PageList;

namespace {

QStringList names(const QList<FolderFile> &files)
{
    QStringList out;
    for (const FolderFile &f : files)
        out.append(f.name);
    return out;
}

// Files in the user's Trash (XDG_DATA_HOME points into the test's home).
QStringList trashed(const TempHome &home)
{
    return QDir(home.file(QStringLiteral(".local/share/Trash/files"))).entryList(QDir::Files | QDir::System);
}

} // namespace

TEST_F(TempHomeTest, ImportFolderListsOnlyPageFilesByTheirOwnPaths)
{
    const QString folder = home.file(QStringLiteral("import"));
    const QString outside = home.file(QStringLiteral("elsewhere/target.pdf"));
    writeFile(outside, "%PDF-1.4");
    for (const char *name : {"a.jpg", "B.PDF", ".hidden.pdf", ".DS_Store", "notes.txt", "scan two.png", "c.tiff"})
        writeFile(QDir(folder).filePath(QString::fromLatin1(name)), "x");
    QDir(folder).mkdir(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath(QStringLiteral("link.pdf"))));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("gone.pdf")), QDir(folder).filePath(QStringLiteral("dangling.pdf"))));

    bool found = false;
    const QList<FolderFile> files = folderFiles(folder, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(names(files), QStringList({QStringLiteral("B.PDF"), QStringLiteral("a.jpg"), QStringLiteral("c.tiff"),
                                         QStringLiteral("link.pdf"), QStringLiteral("scan two.png")}));
    // A link is listed under its own path, never its target's.
    for (const FolderFile &f : files)
        EXPECT_EQ(QFileInfo(f.path).absolutePath(), QDir(folder).absolutePath()) << qPrintable(f.name);
    EXPECT_EQ(files.at(0).typeName, QStringLiteral("application/pdf"));

    // Start-up takes the PDF files, whatever the case of ".pdf".
    EXPECT_EQ(names(folderPdfFiles(folder)), QStringList({QStringLiteral("B.PDF"), QStringLiteral("link.pdf")}));

    for (const QString &missing : {QString(), home.file(QStringLiteral("nothing")), outside}) {
        EXPECT_TRUE(folderFiles(missing, &found).isEmpty());
        EXPECT_FALSE(found) << qPrintable(missing);
    }
}

TEST(PageList, DatesCountSecondsFrom1904AndSortAsNumbers)
{
    EXPECT_EQ(dateCell(QDateTime(QDate(1904, 1, 1), QTime(0, 0, 5))), QStringLiteral("5"));
    EXPECT_EQ(dateCell(QDateTime(QDate(2024, 1, 1), QTime(0, 0))).size(), 10);
    // Before September 1935 the text has fewer digits: the sort is numeric.
    const QString early = dateCell(QDateTime(QDate(1930, 6, 1), QTime(12, 0)));
    const QString late = dateCell(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    ASSERT_EQ(early.size(), 9);
    const QList<SortKey> rows = {{QStringLiteral("b"), late}, {QStringLiteral("cache"), QString()},
                                 {QStringLiteral("a"), early}};
    EXPECT_EQ(sortOrder(rows, true, false), QList<int>({1, 2, 0}));
    EXPECT_EQ(sortOrder(rows, true, true), QList<int>({0, 2, 1}));

    const QList<SortKey> named = {{QStringLiteral("beta.pdf"), {}}, {QStringLiteral("Alpha.pdf"), {}},
                                  {QStringLiteral("alpha2.pdf"), {}}, {QStringLiteral("Gamma.pdf"), {}}};
    EXPECT_EQ(sortOrder(named, false, false), QList<int>({1, 2, 0, 3}));
    EXPECT_EQ(sortOrder(named, false, true), QList<int>({3, 0, 2, 1}));
}

TEST(PageList, RefreshSelectsByItsRules)
{
    struct Case
    {
        int selected;
        QList<bool> ticked;
        bool editing, manual, firstFile;
        int expected;
    };
    const bool F = false, T = true;
    const Case cases[] = {
        {-1, {}, F, F, T, -1},              // empty list
        {-1, {F, F}, F, F, T, 0},           // neither: row 0
        {-1, {F, T, T}, F, F, T, 1},        // the first ticked row
        {2, {F, F, F}, F, F, T, 2},         // the selected row gets its tick
        {1, {T, F}, F, F, T, -1},           // selected and ticked: left alone
        {-1, {F, F}, F, F, F, -1},          // first-file setting off, two rows
        {-1, {F}, F, F, F, 0},              // ... but one row is taken
        {-1, {F}, F, T, T, -1},             // the user cleared the choice
        {-1, {F, F}, T, F, T, -1},          // a name is being edited
    };
    for (const Case &c : cases)
        EXPECT_EQ(autoSelectRow(c.selected, c.ticked, c.editing, c.manual, c.firstFile), c.expected)
            << c.selected << " " << c.ticked.size();
}

TEST(PageList, RenamedPagesKeepTheirTypeAndStayBareNames)
{
    const QString before = QStringLiteral("Scan 001.pdf");
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("scan"), QStringLiteral("scan.pdf")},
        {QStringLiteral("scan.PDF.old"), QStringLiteral("scan.PDF.old")},
        {QStringLiteral("Invoice March"), QStringLiteral("Invoice March.pdf")},
        {QStringLiteral("  "), before},
        {QString(), before},
        {QStringLiteral(".pdf"), before},
        {QStringLiteral(" .PDF "), before},
        {QStringLiteral("a/b"), before},
        {QStringLiteral("..\\x"), before},
        {QStringLiteral(".hidden"), before},
        {QStringLiteral("line\nbreak"), before},
    };
    for (const auto &[edited, expected] : cases)
        EXPECT_EQ(renamedPage(edited, QStringLiteral(".pdf"), before), expected) << qPrintable(edited);
}

TEST(PageList, LeavingTheFormForgetsAddedAndStalePaths)
{
    const QList<RowKey> rows = {{QStringLiteral("/in/a.pdf"), QStringLiteral("SCAN")},
                                {QStringLiteral("/drop/b.pdf"), QStringLiteral("drag")},
                                {QStringLiteral("/cache/c.pdf"), QStringLiteral("CACHE")}};
    const QStringList registered = {QStringLiteral("/in/old.pdf"), QStringLiteral("/in/a.pdf"),
                                    QStringLiteral("/drop/b.pdf"), QStringLiteral("/cache/c.pdf"),
                                    QStringLiteral("/in/older.pdf")};
    EXPECT_EQ(forgottenPaths(rows, registered, true),
              QStringList({QStringLiteral("/drop/b.pdf"), QStringLiteral("/in/old.pdf"), QStringLiteral("/in/older.pdf")}));
    EXPECT_EQ(forgottenPaths(rows, registered, false), QStringList({QStringLiteral("/drop/b.pdf")}));
    EXPECT_EQ(forgottenPaths({}, registered, true), registered);
}

TEST(PageList, ContextMenuOffersByRowKind)
{
    Languages::setLanguage(QStringLiteral("FR"));
    const auto tags = [](bool selected, const char *source, bool registered, bool alt) {
        QStringList out;
        for (const MenuItem &item : contextMenu(selected, QString::fromLatin1(source), registered, alt))
            out.append(item.tag.isEmpty() ? item.caption : item.tag);
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(tags(false, "SCAN", true, true), QString());
    EXPECT_EQ(tags(true, "SCAN", true, false), QStringLiteral("Rename Delete ShowOCR Analyze - SelectAll SelectNone"));
    EXPECT_EQ(tags(true, "scan", false, true), QStringLiteral("Rename Delete - SelectAll SelectNone"));
    EXPECT_EQ(tags(true, "DRAG", true, true),
              QStringLiteral("Rename Remove ShowOCR ShowKeyWords Analyze - SelectAll SelectNone"));
    EXPECT_EQ(tags(true, "CACHE", false, false), QStringLiteral("Rename Remove - SelectAll SelectNone"));
    const QList<MenuItem> withAlt = contextMenu(true, QStringLiteral("DRAG"), true, true);
    EXPECT_EQ(withAlt.at(3).caption, QStringLiteral("Schow KeyWords"));
    EXPECT_EQ(withAlt.at(0).caption, QStringLiteral("Renommer"));
    Languages::setLanguage(QString());

    // Texts shown: the first 16384 characters; keywords each followed by ", ".
    EXPECT_EQ(shownText(QString(20000, QLatin1Char('x'))).size(), 16384);
    EXPECT_TRUE(keywordText(QStringLiteral("rechnung betrag rechnung kunde")).endsWith(QStringLiteral(", ")));
    EXPECT_FALSE(keywordText(QStringLiteral("rechnung betrag")).contains(QLatin1Char('|')));
}

TEST(PageList, BadgeGrowsLeftFromTheRightEdge)
{
    // One digit: 1.5 × its width stays below 20, so b is 22.
    Badge one = badge(7);
    EXPECT_EQ(one.b, 22);
    EXPECT_EQ(one.outerLeft, 24);
    EXPECT_EQ(one.outerLeft + one.outerWidth, 48);
    EXPECT_EQ(one.innerLeft, 25);
    EXPECT_EQ(one.innerLeft + one.innerWidth, 47);
    EXPECT_EQ(one.textX, 25 + 8);
    Badge three = badge(21);
    EXPECT_EQ(three.b, 33);
    EXPECT_EQ(three.outerLeft + three.outerWidth, 48);
    EXPECT_LT(three.outerLeft, one.outerLeft);
}

TEST_F(TempHomeTest, ImportFilesGoAsOneNameAndOnlyFromTheFolder)
{
    const QString folder = home.file(QStringLiteral("import"));
    const QString outside = home.file(QStringLiteral("keep/target.pdf"));
    writeFile(outside, "keep me");
    const QString link = QDir(folder).filePath(QStringLiteral("link.pdf"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(outside, link));

    // Names the shell would read are names like any other.
    const QStringList odd = {QStringLiteral("say \"hi\".pdf"), QStringLiteral("$(touch pwned).pdf"),
                             QStringLiteral("two  blanks `x`.pdf"), QStringLiteral("line\nbreak.pdf")};
    for (const QString &name : odd) {
        const QString path = QDir(folder).filePath(name);
        writeFile(path, "x");
        EXPECT_EQ(removeImportFile(path, folder, false), QString()) << qPrintable(name);
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(name);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("pwned"))));

    // A link goes itself; its target stays.
    EXPECT_EQ(removeImportFile(link, folder, false), QString());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(outside), QByteArray("keep me"));
    // A file outside the import folder is never touched, nor a missing one.
    EXPECT_EQ(removeImportFile(outside, folder, false), QString());
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(removeImportFile(QDir(folder).filePath(QStringLiteral("gone.pdf")), folder, true), QString());

    // The Trash keeps a file of the same name already there.
    for (int i = 0; i < 2; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("scan $1.pdf"));
        writeFile(path, QByteArray::number(i));
        EXPECT_EQ(removeImportFile(path, folder, true), QString());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_EQ(trashed(home).size(), 2) << qPrintable(trashed(home).join(QLatin1Char(',')));
}
