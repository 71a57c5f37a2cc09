// The page list's rules without a window: which import-folder files become
// pages, sorting, the refresh's automatic selection, renaming, forgetting,
// the context menu, the badge and taking import files away.

#include "TempHome.h"
#include "TestFiles.h"

#include "filing/FilingTexts.h"
#include "filing/PageList.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace PageList;

namespace {

// Keeps the order of the list, so comparing the result with a QStringList checks the sorting as
// well as the selection.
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
    // QDir::System also lets dangling links be listed. A Trash folder that doesn't exist yet gives
    // an empty list.
    return QDir(home.file(QStringLiteral(".local/share/Trash/files"))).entryList(QDir::Files | QDir::System);
}

} // namespace

TEST_F(TempHomeTest, ImportFolderListsOnlyPageFilesByTheirOwnPaths)
{
    const QString folder = home.file(QStringLiteral("import"));
    const QString outside = home.file(QStringLiteral("elsewhere/target.pdf"));
    writeFile(outside, "%PDF-1.4");
    // The names mix what must be listed with what must not: an upper-case ending and a blank
    // within the name are accepted, while dot files and a text file are left out.
    for (const char *name : {"a.jpg", "B.PDF", ".hidden.pdf", ".DS_Store", "notes.txt", "scan two.png", "c.tiff"})
        writeFile(QDir(folder).filePath(QString::fromLatin1(name)), "x");
    // A directory with a page file's ending must not be taken for a page.
    QDir(folder).mkdir(QStringLiteral("folder.pdf"));
    // Two links, one to an existing file outside the folder and one to nothing. The first counts
    // as a page, the second doesn't.
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath(QStringLiteral("link.pdf"))));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("gone.pdf")), QDir(folder).filePath(QStringLiteral("dangling.pdf"))));

    bool found = false;
    const QList<FolderFile> files = folderFiles(folder, &found);
    EXPECT_TRUE(found);
    // Upper case sorts before lower case here: "B.PDF" comes ahead of "a.jpg" because 'B' is 66
    // and 'a' is 97.
    EXPECT_EQ(names(files), QStringList({QStringLiteral("B.PDF"), QStringLiteral("a.jpg"), QStringLiteral("c.tiff"),
                                         QStringLiteral("link.pdf"), QStringLiteral("scan two.png")}));
    // A link is listed under its own path, never its target's.
    for (const FolderFile &f : files)
        EXPECT_EQ(QFileInfo(f.path).absolutePath(), QDir(folder).absolutePath()) << qPrintable(f.name);
    // B.PDF contains nothing but "x", so its type has to come from the ending, in either case, and
    // not from the content.
    EXPECT_EQ(files.at(0).typeName, QStringLiteral("application/pdf"));

    // Start-up takes the PDF files, whatever the case of ".pdf".
    EXPECT_EQ(names(folderPdfFiles(folder)), QStringList({QStringLiteral("B.PDF"), QStringLiteral("link.pdf")}));

    // An empty path, a path that doesn't exist and a path to a plain file all have to count as a
    // folder not found, which is different from a folder found empty.
    for (const QString &missing : {QString(), home.file(QStringLiteral("nothing")), outside}) {
        EXPECT_TRUE(folderFiles(missing, &found).isEmpty());
        // found was left true by the first call, so the first round also proves that a failing
        // call writes false instead of leaving the flag alone.
        EXPECT_FALSE(found) << qPrintable(missing);
    }
}

// The import-folder warning says which folder could not be read and why,
// naming the program "Vellumry", in the language in use.
TEST_F(TempHomeTest, AnUnreadableImportFolderIsToldWithItsCause)
{
    const QString folder = home.file(QStringLiteral("scans"));
    const QString file = home.file(QStringLiteral("scans.pdf"));
    const QString dangling = home.file(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(file, "%PDF-1.4");
    // The link's target is never created. A link to nothing is expected to report Missing, not
    // NotAFolder, as with a disk that isn't connected.
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("unplugged/disk")), dangling));
    const struct {
        QString path;
        FolderProblem problem;
    } paths[] = {
        {folder, FolderProblem::NoProblem},
        {QString(), FolderProblem::Unset},
        {home.file(QStringLiteral("no such folder")), FolderProblem::Missing},
        {dangling, FolderProblem::Missing},
        {file, FolderProblem::NotAFolder},
    };
    for (const auto &c : paths)
        EXPECT_EQ(folderProblem(c.path), c.problem) << qPrintable(c.path);

    // Permissions bind every user but the superuser.
    if (::geteuid() != 0) {
        const QString locked = home.file(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(locked + QStringLiteral("/inner")));
        // An empty permission set takes away every right, so "inner" had to be created beforehand.
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
        EXPECT_EQ(folderProblem(locked), FolderProblem::NoPermission);
        // "inner" exists but can't be reached through its locked parent. The cause must be given
        // as NoPermission and not as Missing.
        EXPECT_EQ(folderProblem(locked + QStringLiteral("/inner")), FolderProblem::NoPermission);
        // Starts as true so that the false expected below must have been written by folderFiles.
        bool found = true;
        EXPECT_TRUE(folderFiles(locked, &found).isEmpty());
        EXPECT_FALSE(found);
        // Gives the owner access again; without it the folder's contents could not be listed or
        // deleted afterwards.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    Languages::setLanguage(QStringLiteral("FR"));
    // The full wording is pinned down once, in French, including the no-break spaces inside the
    // quotation marks. The loop further down checks only the parts that hold for each language.
    EXPECT_EQ(unreadableFolderText(QStringLiteral("/media/usb/Scans"), FolderProblem::Missing),
              QString::fromUtf8("Vellumry n'a pas pu lire le dossier des documents num\u00e9ris\u00e9s "
                                "\u00ab\u00a0/media/usb/Scans\u00a0\u00bb choisi dans les pr\u00e9f\u00e9rences. "
                                "Ce dossier n'existe pas ou plus. S'il se trouve sur un disque externe ou un partage "
                                "r\u00e9seau, connectez celui-ci ; sinon, choisissez un autre dossier dans les "
                                "pr\u00e9f\u00e9rences."));
    // Each cause in each language, with the path as it is, markers and all.
    const QString odd = QStringLiteral("/home/ann/$$ ## xxx");
    const struct {
        FolderProblem problem;
        // Pointers to the text functions, called with a language, so that each cause can be
        // compared with its own sentence in the language being tested.
        QString (*cause)(const QString &);
    } causes[] = {
        {FolderProblem::Missing, &Languages::Cons_AccessMissing},
        {FolderProblem::NotAFolder, &Languages::Cons_AccessNotFolder},
        {FolderProblem::NoPermission, &Languages::Cons_AccessDenied},
    };
    for (const QString &language : {QStringLiteral("FR"), QStringLiteral("EN"), QStringLiteral("DE")}) {
        Languages::setLanguage(language);
        for (const auto &c : causes) {
            const QString text = unreadableFolderText(odd, c.problem);
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(text.startsWith(QStringLiteral("Vellumry ")));
            // The path holds character runs that look like placeholders. If filling in the text
            // also replaced those inside the path, the path would no longer appear whole and the
            // count would be 0.
            EXPECT_EQ(text.count(odd), 1);
            // The cause is the last part of the message, with nothing added after it.
            EXPECT_TRUE(text.endsWith(c.cause(language)));
            EXPECT_EQ(text.count(QStringLiteral("$$")), 1); // the path's own
            // The word beginnings are compared without regard to case, so "confidentialit" finds
            // the French word whatever its last letter.
            for (const char *word : {"macOS", "privacy", "confidentialit", "Datenschutz"})
                EXPECT_FALSE(text.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
        }
    }
    Languages::setLanguage(QString());
}

TEST(PageList, DatesCountSecondsFrom1904AndSortAsNumbers)
{
    // Five seconds after midnight on 1 January 1904 gives "5", which fixes both the starting point
    // and the unit.
    EXPECT_EQ(dateCell(QDateTime(QDate(1904, 1, 1), QTime(0, 0, 5))), QStringLiteral("5"));
    // From 1904 to 2024 there are 120 years with 30 leap days, so 43830 days of 86400 seconds, or
    // 3786912000: ten digits.
    EXPECT_EQ(dateCell(QDateTime(QDate(2024, 1, 1), QTime(0, 0))).size(), 10);
    // Before September 1935 the text has fewer digits: the sort is numeric.
    const QString early = dateCell(QDateTime(QDate(1930, 6, 1), QTime(12, 0)));
    const QString late = dateCell(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    // June 1930 comes to about 833.6 million, nine digits. Compared as text, its leading 8 would
    // put it after the 3 of the 2024 date, so this pair tells a numeric sort from a textual one.
    ASSERT_EQ(early.size(), 9);
    const QList<SortKey> rows = {{QStringLiteral("b"), late}, {QStringLiteral("cache"), QString()},
                                 {QStringLiteral("a"), early}};
    // The result lists row numbers in their new order. Row 1 has no date and counts as the
    // earliest, then come row 2 (1930) and row 0 (2024). The second argument picks the date over
    // the name, the third reverses the order.
    EXPECT_EQ(sortOrder(rows, true, false), QList<int>({1, 2, 0}));
    EXPECT_EQ(sortOrder(rows, true, true), QList<int>({0, 2, 1}));

    const QList<SortKey> named = {{QStringLiteral("beta.pdf"), {}}, {QStringLiteral("Alpha.pdf"), {}},
                                  {QStringLiteral("alpha2.pdf"), {}}, {QStringLiteral("Gamma.pdf"), {}}};
    // Names are compared without regard to case. Alpha.pdf precedes alpha2.pdf because '.' (46) is
    // lower than '2' (50); beta.pdf and Gamma.pdf follow.
    EXPECT_EQ(sortOrder(named, false, false), QList<int>({1, 2, 0, 3}));
    EXPECT_EQ(sortOrder(named, false, true), QList<int>({3, 0, 2, 1}));
}

TEST(PageList, RefreshSelectsByItsRules)
{
    // One call of autoSelectRow with its answer. ticked has one flag for each row, so its size is
    // also the number of rows.
    struct Case
    {
        // The selected row, or -1 when there is none.
        int selected;
        QList<bool> ticked;
        bool editing, manual, firstFile;
        // The row to select, or -1 when the refresh must leave the selection as it is.
        int expected;
    };
    const bool F = false, T = true;
    // Several cases differ in one input only, which shows what takes precedence. Two unticked rows
    // with nothing selected give row 0, but -1 once editing is set or firstFile is off; a single
    // row is taken even with firstFile off, unless manual is set.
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
    // The first column is what was typed, the second the name the page gets. A missing ending is
    // added, so "scan" becomes "scan.pdf", but "scan.PDF.old" stays as it is although ".pdf" is
    // neither last nor in lower case. Input that is blank, is nothing but the ending, starts with
    // a dot, or has a slash, backslash or line break falls back to the previous name.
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
    // The sources are written in mixed case on purpose of the comparison: "drag" must be
    // recognised just like "DRAG".
    const QList<RowKey> rows = {{QStringLiteral("/in/a.pdf"), QStringLiteral("SCAN")},
                                {QStringLiteral("/drop/b.pdf"), QStringLiteral("drag")},
                                {QStringLiteral("/cache/c.pdf"), QStringLiteral("CACHE")}};
    // Two of the registered paths, old.pdf and older.pdf, have no row in the list and are
    // therefore stale.
    const QStringList registered = {QStringLiteral("/in/old.pdf"), QStringLiteral("/in/a.pdf"),
                                    QStringLiteral("/drop/b.pdf"), QStringLiteral("/cache/c.pdf"),
                                    QStringLiteral("/in/older.pdf")};
    // Dragged rows come first, then the stale paths in the order they were registered. a.pdf and
    // c.pdf are kept because their rows are still there and weren't dragged in.
    EXPECT_EQ(forgottenPaths(rows, registered, true),
              QStringList({QStringLiteral("/drop/b.pdf"), QStringLiteral("/in/old.pdf"), QStringLiteral("/in/older.pdf")}));
    // With the last argument false, stale paths are kept and only the dragged row is forgotten.
    EXPECT_EQ(forgottenPaths(rows, registered, false), QStringList({QStringLiteral("/drop/b.pdf")}));
    // Without rows each registered path is stale, so the whole list comes back in its own order.
    EXPECT_EQ(forgottenPaths({}, registered, true), registered);
}

TEST(PageList, ContextMenuOffersByRowKind)
{
    Languages::setLanguage(QStringLiteral("FR"));
    // Turns a menu into one line of tags. A separator has no tag, so its caption is used, which is
    // why "-" appears in the expected texts.
    const auto tags = [](bool selected, const char *source, bool registered, bool alt) {
        QStringList out;
        for (const MenuItem &item : contextMenu(selected, QString::fromLatin1(source), registered, alt))
            out.append(item.tag.isEmpty() ? item.caption : item.tag);
        return out.join(QLatin1Char(' '));
    };
    // Without a selected row there is no menu at all, whatever the other arguments say.
    EXPECT_EQ(tags(false, "SCAN", true, true), QString());
    EXPECT_EQ(tags(true, "SCAN", true, false), QStringLiteral("Rename Delete ShowOCR Analyze - SelectAll SelectNone"));
    // An unregistered page loses ShowOCR and Analyze, and Alt doesn't bring in ShowKeyWords
    // either. The lower-case source shows that case doesn't matter here.
    EXPECT_EQ(tags(true, "scan", false, true), QStringLiteral("Rename Delete - SelectAll SelectNone"));
    // Only pages from the import folder offer Delete; dragged and cached ones offer Remove in its
    // place. Alt adds ShowKeyWords right after ShowOCR.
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
    // The inner part is b wide, from 25 to 47, and the outer part adds one unit on each side, from
    // 24 to 48.
    EXPECT_EQ(one.b, 22);
    EXPECT_EQ(one.outerLeft, 24);
    EXPECT_EQ(one.outerLeft + one.outerWidth, 48);
    EXPECT_EQ(one.innerLeft, 25);
    EXPECT_EQ(one.innerLeft + one.innerWidth, 47);
    EXPECT_EQ(one.textX, 25 + 8);
    Badge three = badge(21);
    // 1.5 times a text width of 22 gives 33, which is past the limit of 20 and so is used
    // directly.
    EXPECT_EQ(three.b, 33);
    // The right edge stays at 48 for a wider number, so the extra width can only go to the left.
    EXPECT_EQ(three.outerLeft + three.outerWidth, 48);
    EXPECT_LT(three.outerLeft, one.outerLeft);
}

TEST_F(TempHomeTest, ImportFilesGoAsOneNameAndOnlyFromTheFolder)
{
    const QString folder = home.file(QStringLiteral("import"));
    const QString outside = home.file(QStringLiteral("keep/target.pdf"));
    writeFile(outside, "keep me");
    const QString link = QDir(folder).filePath(QStringLiteral("link.pdf"));
    // The folder must exist before the link is made, since QFile::link creates no folders and no
    // file has been written there yet.
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(outside, link));

    // Names the shell would read are names like any other.
    const QStringList odd = {QStringLiteral("say \"hi\".pdf"), QStringLiteral("$(touch pwned).pdf"),
                             QStringLiteral("two  blanks `x`.pdf"), QStringLiteral("line\nbreak.pdf")};
    for (const QString &name : odd) {
        const QString path = QDir(folder).filePath(name);
        writeFile(path, "x");
        // The last argument chooses between deleting (false) and moving to the Trash (true). An
        // empty string means there is no error to report.
        EXPECT_EQ(removeImportFile(path, folder, false), QString()) << qPrintable(name);
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(name);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("pwned"))));

    // A link goes itself; its target stays.
    EXPECT_EQ(removeImportFile(link, folder, false), QString());
    // isSymLink asks about the link itself, not about the file it points to.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(outside), QByteArray("keep me"));
    // A file outside the import folder is never touched, nor a missing one.
    EXPECT_EQ(removeImportFile(outside, folder, false), QString());
    EXPECT_TRUE(QFileInfo::exists(outside));
    // A file that is already gone counts as done, even when the Trash was asked for.
    EXPECT_EQ(removeImportFile(QDir(folder).filePath(QStringLiteral("gone.pdf")), folder, true), QString());

    // The Trash keeps a file of the same name already there.
    for (int i = 0; i < 2; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("scan $1.pdf"));
        // The same path is written twice with different content, 0 and then 1, after the first
        // file has already gone to the Trash.
        writeFile(path, QByteArray::number(i));
        EXPECT_EQ(removeImportFile(path, folder, true), QString());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // Two files mean the second didn't replace the first. The exact count also shows that the
    // files removed earlier with false were deleted without passing through the Trash.
    EXPECT_EQ(trashed(home).size(), 2) << qPrintable(trashed(home).join(QLatin1Char(',')));
}
