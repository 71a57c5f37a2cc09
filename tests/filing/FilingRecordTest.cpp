// Filing without a window: the Item row from the form, page and copy-back
// names, document IDs, cached pages, and the archive reads of filing.

#include "FreshArchive.h"
#include "TempHome.h"

#include "filing/FilingRecord.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace FilingRecord;

namespace {

// Makes the three states of a column tell apart in a check: a stored value comes back as it is, an
// SQL null as a null QVariant, and a column that is left alone as the text <kept>. That text is
// not null, so an isNull() check fails for a column that was left out.
QVariant col(const Column &c)
{
    return c ? *c : QVariant(QStringLiteral("<kept>"));
}

// The company holds a CR and LF pair and the category a lone LF, so a row built from this form
// shows how line breaks are cleaned. Warranty, contract and second date stay at the defaults of
// Form until a test sets them.
Form baseForm()
{
    Form f;
    f.docType = QStringLiteral("AB");
    f.company = QStringLiteral("Acme\r\nSA");
    f.reference = QStringLiteral("R-1");
    f.category = QStringLiteral("Cat\n");
    f.invoiceDate = QDate(2023, 3, 15);
    f.amount = 12.5;
    f.currency = QStringLiteral("EUR");
    return f;
}

// WriteOnly empties a file that already exists. The data is on disk when the helper returns,
// because QFile closes in its destructor. A failed ASSERT leaves this helper, not the test that
// called it.
void touch(const QString &path, const QByteArray &data = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(FilingRecord, ItemRowOfNewAndEditedDocuments)
{
    const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));
    Form f = baseForm();
    f.warranty = true;
    f.warrantyText = QStringLiteral("24 mois");
    f.contractKind = 1;
    f.contractDate = QDate(2024, 1, 1);
    ItemRow r = itemRow(f, now, false);
    EXPECT_EQ(r.saveDate, QStringLiteral("2024-05-06 07:08:09"));
    EXPECT_EQ(r.name, QStringLiteral("Acme  SA"));   // CR and LF each a blank
    EXPECT_EQ(r.category, QStringLiteral("Cat "));
    EXPECT_EQ(col(r.itemDate), QVariant(QStringLiteral("2023-03-15")));
    // No second date was set, and a new document writes that as null. A column left out would give
    // <kept> here and fail.
    EXPECT_TRUE(col(r.itemDate2).isNull());
    // The form holds the typed text "24 mois"; the row carries its number.
    EXPECT_EQ(r.warrantyTime, 24);
    // Counted from the invoice date, not from the day of saving: 15 March 2023 plus 24 months is
    // 15 March 2025.
    EXPECT_EQ(col(r.wrDate), QVariant(QStringLiteral("2025-03-15")));
    EXPECT_TRUE(r.contractDate.isNull());   // kind 1 carries no date

    f.contractKind = 4;
    EXPECT_EQ(itemRow(f, now, false).contractDate, QVariant(QStringLiteral("2024-01-01")));

    // Warranty without a date: time kept, no end; box clear: 0 and no end.
    f.invoiceDate.reset();
    r = itemRow(f, now, false);
    EXPECT_EQ(r.warrantyTime, 24);
    EXPECT_TRUE(col(r.wrDate).isNull());
    EXPECT_TRUE(col(r.itemDate).isNull());
    f.warranty = false;
    r = itemRow(f, now, false);
    EXPECT_EQ(r.warrantyTime, 0);
    EXPECT_TRUE(col(r.wrDate).isNull());

    // Edited: an empty date and a cleared box keep what is stored; a ticked
    // box without a date clears the end.
    r = itemRow(f, now, true);
    // No value at all, unlike the null that a new document gets for the same empty date. Writing
    // null here would wipe the stored date of the edited document.
    EXPECT_FALSE(r.itemDate.has_value());
    EXPECT_FALSE(r.wrDate.has_value());
    f.warranty = true;
    r = itemRow(f, now, true);
    // Has to stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(r.wrDate.has_value());
    EXPECT_TRUE(r.wrDate->isNull());
}

TEST(FilingRecord, WarrantyEndKeepsTheDayOrTakesTheMonthsLast)
{
    EXPECT_EQ(warrantyEnd(QDate(2023, 3, 15), 24), QDate(2025, 3, 15));
    EXPECT_EQ(warrantyEnd(QDate(2023, 3, 15), 0), QDate(2023, 3, 15));
    // Three months after 30 November 2023 is February 2024, which has no 30th, so the end falls on
    // the 29th of that leap year. The next case does the same in a common year: 31 January plus
    // one month gives 28 February.
    EXPECT_EQ(warrantyEnd(QDate(2023, 11, 30), 3), QDate(2024, 2, 29));
    EXPECT_EQ(warrantyEnd(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
}

TEST(FilingRecord, Names)
{
    // A name of blanks counts as none and gives way to the source's name. One with any text in it
    // is kept as typed, outer blanks included.
    EXPECT_EQ(storedFileName(QStringLiteral("  "), QStringLiteral("scan.pdf")), QStringLiteral("scan.pdf"));
    EXPECT_EQ(storedFileName(QStringLiteral(" x "), QStringLiteral("scan.pdf")), QStringLiteral(" x "));

    // bareName answers a refused name with an empty string, so the flag is compared with
    // emptiness. Quotes and inner blanks pass; separators of either kind, a leading dot, a line
    // break and the empty name do not.
    const struct { const char *name; bool kept; } names[] = {
        {"Invoice.pdf", true}, {"a b 'c\".pdf", true}, {"../x.pdf", false}, {"/etc/x", false}, {"a\\b", false},
        {".hidden", false}, {"..", false}, {"", false}, {"a\nb", false}};
    for (const auto &c : names)
        EXPECT_EQ(bareName(QString::fromUtf8(c.name)).isEmpty(), !c.kept) << c.name;
    // Built from parts because a char array as in the table above would end at the zero character.
    EXPECT_TRUE(bareName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")).isEmpty());
}

class FilingFilesTest : public TempHomeTest
{
};

TEST_F(FilingFilesTest, CopyBackTakesTheFirstFreeNumberedName)
{
    QDir root(home.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("import")) && root.mkpath(QStringLiteral("cache")));
    const QString import = root.filePath(QStringLiteral("import"));
    const QString page = root.filePath(QStringLiteral("cache/File_1-1.pdf"));
    touch(page, "page");
    // Both the plain name and number 01 are taken, so the copy has to land on 02.
    touch(import + QStringLiteral("/Invoice.pdf"), "old");
    touch(import + QStringLiteral("/01_Invoice.pdf"), "old");

    EXPECT_EQ(copyBack(page, import, QStringLiteral("Invoice.pdf")), import + QStringLiteral("/02_Invoice.pdf"));
    QFile copy(import + QStringLiteral("/02_Invoice.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("page"));
    // The file that already had the wanted name must still hold its own bytes after the copy.
    QFile old(import + QStringLiteral("/Invoice.pdf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));

    // Every name taken: no copy, and nothing replaced.
    for (int n = 3; n <= 99; ++n)
        touch(import + QStringLiteral("/%1_Invoice.pdf").arg(n, 2, 10, QLatin1Char('0')), "old");
    // With 01 and 02 from before and 03 to 99 from the loop, no two-digit number is left. The
    // empty result is how copyBack reports that it made no copy.
    EXPECT_TRUE(copyBack(page, import, QStringLiteral("Invoice.pdf")).isEmpty());

    // A name from data never leaves the folder.
    EXPECT_TRUE(copyBack(page, import, QStringLiteral("../escaped.pdf")).isEmpty());
    // Seen from the import folder, "../escaped.pdf" would land in the root, so that is where a
    // stray copy would show.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("escaped.pdf"))));
    EXPECT_TRUE(copyBack(page, root.filePath(QStringLiteral("missing")), QStringLiteral("a.pdf")).isEmpty());
}

TEST_F(FilingFilesTest, CachedPagesAreOwnerOnlyAndNeverReplaced)
{
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Caches"));
    QString error;
    // Document 42 and page 3 give File_42-3, followed by the suffix, which brings its own dot.
    const QString first = writeCacheFile(folder, 42, 3, QStringLiteral(".pdf"), "abc", &error);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("File_42-3.pdf"));
    // The mask picks the bits that must be clear; the owner's bits are not compared. The folder is
    // checked in the same way for reading and entering by others.
    EXPECT_EQ(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    // Same document and page again: the second call must find another name, and the first file
    // must keep "abc".
    const QString second = writeCacheFile(folder, 42, 3, QStringLiteral(".pdf"), "def", &error);
    EXPECT_NE(second, first);
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("abc"));
}

class FilingReadsTest : public FreshArchiveTest
{
protected:
    // The bound values follow the column order after Typ, which is fixed in the statement: nine
    // placeholders for nine values. The row ID has to be read before another insert changes it.
    // Currency, contract type and warranty are odd on purpose so that loadItem can be seen to
    // bring them back.
    qint64 add(const QString &name, const QString &info, const QVariant &date, double amount, bool trashed = false)
    {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Typ, Name, Info, ItemDate, Amount, ToDel, Currency, "
                                              "ContractTyp, Warranty, WarrantyTime) VALUES ('AB',?,?,?,?,?,?,?,?,?)"),
                               {name, info, date, amount, trashed, QStringLiteral("XYZ"), 7, true, 18}));
        return db.lastInsertRowId();
    }
};

TEST_F(FilingReadsTest, SameDataMatchesLiterallyAndToTheCent)
{
    // The quote would end an SQL string put together by hand, and % and _ are wildcards to LIKE.
    // As a pattern this name would also match the row ending in "x" below, which must not be
    // found.
    const qint64 a = add(QStringLiteral("L'Atelier 100%_"), QStringLiteral("A'1"), QStringLiteral("2024-02-03"), 1234.5);
    // A document in the trash still counts as having the same data, so it is expected in the
    // results too.
    const qint64 trashed = add(QStringLiteral("L'Atelier 100%_"), QStringLiteral("A'1"), QStringLiteral("2024-02-03"),
                               1234.5, true);
    add(QStringLiteral("L'Atelier 100%x"), QStringLiteral("A'1"), QStringLiteral("2024-02-03"), 1234.5);
    // Differs by its date alone: left out while a date is given, and the third hit once the date
    // is not compared.
    add(QStringLiteral("L'Atelier 100%_"), QStringLiteral("A'1"), QStringLiteral("2024-02-04"), 1234.5);

    const QString company = QStringLiteral("L'Atelier 100%_");
    EXPECT_EQ(sameData(db, company, QStringLiteral("A'1"), QDate(2024, 2, 3), 1234.5), (QList<qint64>{a, trashed}));
    // 1234.499 is a tenth of a cent away from the stored 1234.5 and still matches, while 1234.56
    // is six cents away and does not.
    EXPECT_EQ(sameData(db, company, QStringLiteral("A'1"), QDate(2024, 2, 3), 1234.499), (QList<qint64>{a, trashed}));
    EXPECT_TRUE(sameData(db, company, QStringLiteral("A'1"), QDate(2024, 2, 3), 1234.56).isEmpty());
    // Without a date, the date is not compared.
    EXPECT_EQ(sameData(db, company, QStringLiteral("A'1"), std::nullopt, 1234.5).size(), 3);
}

TEST_F(FilingReadsTest, SameTextAndLoadingAStoredDocument)
{
    const qint64 id = add(QStringLiteral("Co"), QStringLiteral("Ref"), QStringLiteral("2024-02-03"), -12);
    const QString text(200, QLatin1Char('a'));
    // Two index rows belong to the same document, and a match in one of them is enough. The longer
    // text checked below shows that a stored beginning does not count as a match.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR) VALUES (?,?), (?,?)"),
                           {id, text, id, QStringLiteral("other")}));
    EXPECT_EQ(sameText(db, text), QList<qint64>{id});
    EXPECT_TRUE(sameText(db, text + QLatin1Char('b')).isEmpty());

    const auto item = loadItem(db, id);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->currency, QStringLiteral("XYZ"));
    EXPECT_EQ(item->contractTyp, 7);
    EXPECT_DOUBLE_EQ(item->amount, -12);
    // Inserted as the number 18 but handed over as text.
    EXPECT_EQ(item->warrantyTime, QStringLiteral("18"));
    // The archive holds this one document, so the next ID is free, and a missing row gives an
    // empty optional.
    EXPECT_FALSE(loadItem(db, id + 1).has_value());

    // Pages in page order, an empty first page included.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ, FileName) VALUES "
                                          "(?,2,?,'image/png','b.png'), (?,1,?,'',NULL)"),
                           {id, QByteArray("PNG"), id, QByteArray()}));
    QList<StoredPage> pages;
    // Page 2 was inserted first, so the order checked below comes from the reading and not from
    // the insert.
    ASSERT_TRUE(loadPages(db, id, &pages));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].page, 1);
    EXPECT_TRUE(pages[0].image.isEmpty());
    EXPECT_EQ(pages[1].fileName, QStringLiteral("b.png"));
    EXPECT_EQ(pages[1].image, QByteArray("PNG"));
}
