// The picture page and the blank page, and their files in the caches folder.

#include "viewer/ViewerPages.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Checks the HTML made for the viewer and the files it is written to, comparing the returned text
// and the bytes on disk with expected values. The first test takes base, the page with an empty
// paragraph, and expects only the body tag and that paragraph to differ. The tests that write
// files each work in a temporary folder of their own, so none depends on what another has left.
// The last one joins naming, type and writing: a database row goes in, and an outcome with a file
// path comes out.
const QString base = QStringLiteral("<html>\n<head>\n"
                                    "<meta http-equiv=\"cache-control\" content=\"no-cache\" />\n"
                                    "<meta http-equiv=\"pragma\" content=\"no-cache\" />\n"
                                    "<meta http-equiv=\"Expires\" content=\"0\" />\n"
                                    "<meta charset=\"UTF-8\" />\n"
                                    "<meta name=\"viewport\" content=\"user-scalable=yes\" />\n"
                                    "</head>\n<body>\n<p></p>\n</body>\n</html>\n");

} // namespace

TEST(ViewerPages, BlankAndPicturePagesInBothAppearances)
{
    // Pins the template before it is used: a slip in base would otherwise look like a wrong answer
    // from htmlFile.
    ASSERT_EQ(base.size(), 276);
    QString light = base;
    light.replace(QStringLiteral("<body>"), QStringLiteral("<body style=\"background-color:#808080\">"));
    EXPECT_EQ(ViewerPages::htmlFile(QString(), false), light);

    // A file name with a quote, "<", "#", "%" and a blank, as its encoded URL.
    const QString url = QUrl::fromLocalFile(QStringLiteral("/tmp/a \"b<c#d%e.jpg")).toString(QUrl::FullyEncoded);
    // base ends in a line feed, so its split gives 13 pieces, the last one empty. Index 8 is the
    // body tag and index 9 the paragraph; the equal sizes asserted below keep baseLines[i] in
    // range.
    const QStringList lines = ViewerPages::htmlFile(url, true).split(QLatin1Char('\n'));
    const QStringList baseLines = base.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), baseLines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 8)
            EXPECT_EQ(lines[i], QStringLiteral("<body style=\"background-color:#202020\">"));
        else if (i == 9)
            EXPECT_EQ(lines[i], QStringLiteral("<p><img src=\"") + url.toHtmlEscaped() + QStringLiteral("\" width=\"100%\"></p>"));
        else
            EXPECT_EQ(lines[i], baseLines[i]) << i;
    }
    // The encoded URL holds %22 and %3C for the quote and the bracket, so a file name cannot end
    // the src attribute early.
    EXPECT_FALSE(url.contains(QLatin1Char('"')));
    EXPECT_FALSE(url.contains(QLatin1Char('<')));
}

// The pages of one file one under the other; a text in place of a picture,
// escaped, its line ends kept.
TEST(ViewerPages, SeveralPicturesAndATextInPlaceOfAPicture)
{
    const QStringList urls{QStringLiteral("file:///c/a.tif.1.png"), QStringLiteral("file:///c/a.tif.2.png")};
    const QStringList lines = ViewerPages::htmlFile(urls, false).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), base.split(QLatin1Char('\n')).size());
    EXPECT_EQ(lines[9], QStringLiteral("<p><img src=\"file:///c/a.tif.1.png\" width=\"100%\"></p>"
                                       "<p><img src=\"file:///c/a.tif.2.png\" width=\"100%\"></p>"));
    // With no picture at all, an empty list and a null string must give the same page.
    EXPECT_EQ(ViewerPages::htmlFile(QStringList(), true), ViewerPages::htmlFile(QString(), true));

    // The no-break spaces must come through as they are, while the tags are escaped and the line
    // feed turns into a br element.
    const QString page = ViewerPages::messageFile(QStringLiteral("<b>«\u00A0x\u00A0»</b>\nnext"), true);
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;«\u00A0x\u00A0»&lt;/b&gt;<br>next</p>"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("<img")));
    EXPECT_TRUE(page.contains(QStringLiteral("background-color:#202020")));
}

// The text shown in place of a page (a page that cannot be read) reads on
// the page's ground at 4.5 : 1 in both appearances (it was white on the
// light ground's mid grey, 3.95 : 1).
TEST(ViewerPages, MessageReadsOnItsGroundInBothAppearances)
{
    // Relative luminance as WCAG defines it: each channel is scaled to 0..1, made linear, then
    // weighted, so black gives 0 and white 1. For #808080 a channel is 128/255 = 0.502, which
    // becomes about 0.216; black text on it would reach (0.216 + 0.05) / 0.05 = 5.3.
    const auto luminance = [](const QString &hex) {
        const unsigned rgb = hex.mid(1).toUInt(nullptr, 16);
        double sum = 0;
        // Shifts 16, 8 and 0 take red, green and blue out of the six hex digits; the weights add
        // up to 1.
        for (const auto &[shift, weight] : {std::pair{16, 0.2126}, std::pair{8, 0.7152}, std::pair{0, 0.0722}}) {
            const double c = ((rgb >> shift) & 0xff) / 255.0;
            sum += weight * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const QRegularExpression ground(QStringLiteral("background-color:(#[0-9a-f]{6})"));
    // The semicolon or blank before "color" keeps the pattern off the tail of "background-color",
    // where a hyphen stands in that place.
    const QRegularExpression ink(QStringLiteral("[; ]color: (#[0-9a-f]{6})"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QString page = ViewerPages::messageFile(QStringLiteral("Cette page n’a pas pu être lue."), dark);
        const QRegularExpressionMatch g = ground.match(page);
        const QRegularExpressionMatch i = ink.match(page);
        // A miss has to stop the test: an empty capture would parse as 0 and be measured as black.
        ASSERT_TRUE(g.hasMatch() && i.hasMatch()) << page.toStdString();
        const double a = luminance(g.captured(1));
        const double b = luminance(i.captured(1));
        // The lighter colour is the numerator whichever of the two it is, so one formula serves
        // dark text on light and light text on dark.
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
            << i.captured(1).toStdString() << " on " << g.captured(1).toStdString();
    }
}

TEST(ViewerPages, PagesAreWrittenAsUtf8ReplacingTheOldText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int code = 0;
    const QString page = QDir(dir.path()).filePath(QStringLiteral("ScanView.html"));
    ASSERT_TRUE(ViewerPages::writeText(page, QStringLiteral("long text"), &code));
    // This text takes two bytes in UTF-8 and the first one nine; a write that did not truncate the
    // file would leave seven old bytes behind it.
    ASSERT_TRUE(ViewerPages::writeText(page, QStringLiteral("é"), &code));
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xC3\xA9"));
}

TEST(ViewerPages, AFileThatCannotBeWrittenGivesItsErrorCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Starts at 0, so the check for a non-zero code below proves that writeText has set it.
    int code = 0;
    // A folder that cannot be written: the write fails with a code.
    const QString locked = QDir(dir.path()).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and search rights without the write right: no new file can be made in the folder.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The superuser can create files in spite of the mode, so a probe that opens ends the test as
    // skipped, not as failed.
    if (QFile f(QDir(locked).filePath(QStringLiteral("probe"))); f.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_FALSE(ViewerPages::writeText(QDir(locked).filePath(QStringLiteral("ScanView.html")), QStringLiteral("x"), &code));
    EXPECT_NE(code, 0);
    // Given back before the temporary folder's destructor removes the tree, since deleting entries
    // inside a folder needs the write right.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ViewerPages, StoredNamesBecomeTheShownFileName)
{
    // stored and shown are read as UTF-8, because a name may carry an accent; extension is read as
    // Latin-1.
    struct Case {
        const char *stored;
        const char *extension;
        const char *shown;
    };
    // What follows the last slash or backslash counts, and the extension is added unless it is
    // there: "../../etc/passwd" leaves "passwd" and gives "passwd.pdf". "dossier/" leaves nothing,
    // so the result is empty and not a bare ".pdf".
    const Case cases[] = {
        {"Facture 2024.pdf", ".pdf", "Facture 2024.pdf"},
        {"FACTURE.PDF", ".pdf", "FACTURE.PDF"},        // the extension in any case
        {"scan", ".pdf", "scan.pdf"},                 // the viewer is chosen by the extension
        {"photo.jpg", ".pdf", "photo.jpg.pdf"},
        {"  Relevé.pdf ", ".pdf", "Relevé.pdf"},
        {"/home/user/Documents/Contrat.pdf", ".pdf", "Contrat.pdf"}, // never a folder
        {"C:\\Scans\\Contrat.pdf", ".pdf", "Contrat.pdf"},
        {"../../etc/passwd", ".pdf", "passwd.pdf"},
        {".hidden.pdf", ".pdf", "hidden.pdf"},
        {"a\tb\nc.pdf", ".pdf", "abc.pdf"},           // no control characters
        {"", ".pdf", ""},
        {"..", ".pdf", ""},
        {"dossier/", ".pdf", ""},
        {"page.png", ".png", "page.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ViewerPages::shownName(QString::fromUtf8(c.stored), QString::fromLatin1(c.extension)),
                  QString::fromUtf8(c.shown))
            << c.stored;
    // A name longer than a file system takes is not used.
    EXPECT_TRUE(ViewerPages::shownName(QString(300, QLatin1Char('a')), QStringLiteral(".pdf")).isEmpty());
}

// A stored page copied out to be shown: under its stored name or a
// numbered one, an empty stored file told apart from a missing page, and a
// folder that cannot take the copy leaves nothing behind.
TEST(ViewerPages, AStoredPageIsCopiedOutUnderItsShownName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    ASSERT_TRUE(db.open(QDir(dir.path()).filePath(QStringLiteral("a.db")), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Scan (ItemID INTEGER, Page INTEGER, Image BLOB, Typ TEXT, FileName TEXT)")));
    // 300009 bytes, so the comparison further down also shows that a page of some size is copied
    // whole.
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n") + QByteArray(300000, 'x');
    const QByteArray jpeg = QByteArrayLiteral("\xFF\xD8\xFF\xE0") + QByteArray(100, 'j');
    // QByteArray("") is empty but not null, unlike QByteArray(). Item 2 therefore has a row whose
    // page holds no bytes.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan VALUES (1,1,?,'application/pdf','Facture.pdf'),"
                                          "(1,2,?,'','../x'),(2,1,?,'application/pdf','Vide.pdf')"),
                           {pdf, jpeg, QByteArray("")}));
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("caches"));
    ASSERT_TRUE(QDir().mkpath(folder));
    using Outcome = ViewerPages::PageCopy::Outcome;
    // A file that cannot be opened reads as empty, which differs from both stored pages, so a
    // missing copy fails the comparison.
    const auto contents = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The stored name is usable here, so the numbered name passed last must not appear in the
    // path.
    const ViewerPages::PageCopy named = ViewerPages::copyStoredPage(db, 1, 1, folder, QStringLiteral("File_7"));
    EXPECT_EQ(named.outcome, Outcome::Copied);
    EXPECT_EQ(named.path, QDir(folder).filePath(QStringLiteral("Facture.pdf")));
    EXPECT_EQ(named.extension, QStringLiteral(".pdf"));
    EXPECT_EQ(contents(named.path), pdf);
    // The type told by the bytes when none is stored; the name kept without
    // its folder part.
    const ViewerPages::PageCopy sniffed = ViewerPages::copyStoredPage(db, 1, 2, folder, QStringLiteral("File_8"));
    EXPECT_EQ(sniffed.outcome, Outcome::Copied);
    EXPECT_EQ(sniffed.extension, QStringLiteral(".jpg"));
    EXPECT_EQ(QFileInfo(sniffed.path).fileName(), QStringLiteral("x.jpg"));
    EXPECT_EQ(contents(sniffed.path), jpeg);

    // Item 2 has a row without bytes and item 3 has no row at all; the two outcomes must stay
    // distinct.
    EXPECT_EQ(ViewerPages::copyStoredPage(db, 2, 1, folder, QStringLiteral("File_9")).outcome, Outcome::Empty);
    EXPECT_EQ(ViewerPages::copyStoredPage(db, 3, 1, folder, QStringLiteral("File_9")).outcome, Outcome::Missing);

    // The same page was copied above, so only the folder, which nobody has made, can cause this
    // failure.
    const ViewerPages::PageCopy nowhere =
        ViewerPages::copyStoredPage(db, 1, 1, QDir(dir.path()).filePath(QStringLiteral("gone")), QStringLiteral("File_9"));
    EXPECT_EQ(nowhere.outcome, Outcome::WriteFailed);
    EXPECT_TRUE(nowhere.path.isEmpty());
    // The copy must not create the folder it was given.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("gone"))));
}
