/*
 * Checks the HTML listing of documents line by line against fixed French texts. A test fills a
 * page with sample rows, has it turned into text and splits that at the line feeds, so the
 * expectations are line numbers counted from the fixed layout of 31 head lines and 12 lines per
 * table row. Adding or removing a line in the generated page therefore shifts the numbers in
 * several tests at once. The language is set before each test and reset afterwards, because the
 * expected texts depend on it. The words describing the selection, the database name and the
 * cancelling of a run are checked on their own.
 */
#include "output/ListingPage.h"

#include "QStringPrinter.h"
#include "texts/Languages.h"

#include <gtest/gtest.h>

namespace {

using ListingPage::DocumentRow;
using ListingPage::SourceRow;

class ListingPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected headings, totals and contract texts below are the French ones.
        Languages::setLanguage(QStringLiteral("FR"));
        KtFormat::setSettings(3); // "'" between groups, "." before decimals
    }
    void TearDown() override { Languages::setLanguage(QString()); }

    // Fills just the three cells that the totals and the first column need; the others stay empty
    // unless a test sets them.
    static DocumentRow row(const QString &company, const QString &amount, const QString &currency)
    {
        DocumentRow r;
        r.company = company;
        r.amount = amount;
        r.currency = currency;
        return r;
    }
    // Criteria, date and time are left empty here, so a test that checks the lines showing them
    // must set them itself.
    static ListingPage::Page page(const QList<DocumentRow> &rows)
    {
        ListingPage::Page p;
        p.databaseName = QStringLiteral("Maison");
        p.company = QStringLiteral("Société");
        p.reference = QStringLiteral("Référence");
        p.category = QStringLiteral("Catégorie");
        p.dateCaption = QStringLiteral("Date");
        p.date2Caption = QStringLiteral("Échéance");
        p.rows = rows;
        return p;
    }
    // Splits the page into lines, so that a test can address a line by its number. A missing page
    // is reported as a failure and then treated as empty text, which still gives one empty string
    // to split off, so takeLast has something to take.
    static QStringList lines(const ListingPage::Page &p)
    {
        const std::optional<QString> text = ListingPage::html(p);
        EXPECT_TRUE(text.has_value());
        QStringList out = text.value_or(QString()).split(QLatin1Char('\n'));
        EXPECT_EQ(out.takeLast(), QString()); // every line ends with a line feed
        return out;
    }
};

TEST_F(ListingPageTest, CriteriaNameTheChosenRowsAndTheSearch)
{
    // The third value of a row is its mark. Just "2023" and "Année en cours" carry one; "Factures"
    // has none but shares the B1 of the marked "2023" that follows it.
    const QList<SourceRow> rows = {
        {QStringLiteral("Maison"), QStringLiteral("DB"), QString(), QString()},
        {QStringLiteral("Toutes les données"), QString(), QString(), QStringLiteral("NEW")},
        {QStringLiteral("Factures"), QStringLiteral("B1"), QString(), QStringLiteral("FL")},
        {QStringLiteral("2023"), QStringLiteral("B1"), QStringLiteral("1"), QString()},
        {QStringLiteral("Corbeille"), QStringLiteral("TR"), QString(), QString()},
        {QStringLiteral("Toutes les dates"), QString(), QString(), QString()},
        {QStringLiteral("Année en cours"), QString(), QStringLiteral("2"), QString()},
    };
    // "Factures" is named ahead of its marked entry although it is unmarked itself, while the
    // unmarked "Maison", "Corbeille" and "Toutes les dates" are left out. The search text loses
    // its outer blanks and is put in quotes.
    EXPECT_EQ(ListingPage::criteria(rows, QStringLiteral("  abc ")),
              QStringLiteral("Factures / 2023 / Année en cours / 'abc'"));
    // A search of blanks alone counts as no search: neither quotes nor a further slash are added.
    EXPECT_EQ(ListingPage::criteria(rows, QStringLiteral("   ")), QStringLiteral("Factures / 2023 / Année en cours"));

    // With the mark moved from "2023" to "Corbeille", "Factures" disappears as well, which shows
    // that it was named for its marked entry and not for itself.
    QList<SourceRow> trash = rows;
    trash[3].mark.clear();
    trash[4].mark = QStringLiteral("1");
    EXPECT_EQ(ListingPage::criteria(trash, QString()), QStringLiteral("Corbeille / Année en cours"));

    // Without a mark and without a search the result is empty, with no stray separator.
    QList<SourceRow> none = rows;
    none[3].mark.clear();
    none[6].mark.clear();
    EXPECT_EQ(ListingPage::criteria(none, QString()), QString());
}

TEST_F(ListingPageTest, DatabaseNameIsTheFileNameBeforeItsEnding)
{
    // A name without an ending is returned whole, and an empty one stays empty.
    EXPECT_EQ(ListingPage::databaseName(QStringLiteral("Maison.vellumrydb")), QStringLiteral("Maison"));
    EXPECT_EQ(ListingPage::databaseName(QStringLiteral("Maison")), QStringLiteral("Maison"));
    EXPECT_EQ(ListingPage::databaseName(QString()), QString());
}

TEST_F(ListingPageTest, PageHasItsHeadOneRowPerDocumentAndTheClosingLines)
{
    // Both amounts are in CHF, so one totals row follows: 31 + 24 + 12 + 3 gives 70 lines.
    ListingPage::Page p = page({row(QStringLiteral("A"), QStringLiteral("10.00"), QStringLiteral("CHF")),
                                row(QStringLiteral("B"), QStringLiteral("5.00"), QStringLiteral("CHF"))});
    p.criteria = QStringLiteral("Factures");
    p.date = QStringLiteral("01.02.2034");
    p.time = QStringLiteral("09:30");
    const QStringList l = lines(p);
    // 31 head lines, 12 per document, 12 per currency, 3 closing lines.
    ASSERT_EQ(l.size(), 31 + 2 * 12 + 12 + 3);
    EXPECT_EQ(l.at(0), QStringLiteral("      <!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
    EXPECT_EQ(l.at(15), QStringLiteral("      <h2>Tervox Vellumry :  Maison</h2>"));
    EXPECT_EQ(l.at(16), QStringLiteral("      <p>Liste des documents selon les critères suivants : Factures</p>"));
    EXPECT_EQ(l.at(17), QStringLiteral("      <p>Fichier créé le 01.02.2034 - 09:30</p>"));
    EXPECT_EQ(l.at(20), QStringLiteral("      <th>Société</th>"));
    EXPECT_EQ(l.at(23), QStringLiteral("      <th>Tags</th>"));
    EXPECT_EQ(l.at(27), QStringLiteral("      <th></th>"));
    EXPECT_EQ(l.at(30), QStringLiteral("      </tr>"));
    EXPECT_EQ(l.at(31), QStringLiteral("     <tr>"));
    EXPECT_EQ(l.at(32), QStringLiteral("      <td>A</td>"));
    EXPECT_EQ(l.at(38), QStringLiteral("      <td style=\"text-align: right;\">10.00</td>"));
    EXPECT_EQ(l.at(42), QStringLiteral("    </tr>"));
    EXPECT_EQ(l.mid(l.size() - 3), (QStringList{QStringLiteral("</table>"), QStringLiteral("</body>"),
                                                 QStringLiteral("</html>")}));

    // Without a database the heading ends right after its two blanks.
    p.databaseName.clear();
    EXPECT_EQ(lines(p).at(15), QStringLiteral("      <h2>Tervox Vellumry :  </h2>"));
}

TEST_F(ListingPageTest, TotalsPerCurrencyInTheOrderTheyAppear)
{
    // The currencies appear in the order CHF, EUR, empty, and CHF comes back in the third row, so
    // the totals must be gathered over the whole list and not per run of equal currencies.
    const QList<DocumentRow> rows = {
        row(QStringLiteral("A"), QStringLiteral("1'000.10"), QStringLiteral("CHF")),
        row(QStringLiteral("B"), QStringLiteral("7.05"), QStringLiteral("EUR")),
        row(QStringLiteral("C"), QStringLiteral("0.20"), QStringLiteral("CHF")),
        row(QStringLiteral("D"), QString(), QString()),
        row(QStringLiteral("E"), QStringLiteral("2.00"), QString()),
    };
    const QStringList l = lines(page(rows));
    const qsizetype first = 31 + rows.size() * 12;
    const auto totalRow = [&](int n) { return l.mid(first + n * 12, 12); };
    EXPECT_EQ(totalRow(0).at(0), QStringLiteral("     <tr style=\"background-color:  rgb(232,232,232);\">"));
    EXPECT_EQ(totalRow(0).at(1), QStringLiteral("      <td><b>Trouvé 2 entrées pour un total de</b></td>"));
    // 1'000.10 and 0.20 add up to 1'000.30. The apostrophe is read as a group separator and
    // written again in the sum.
    EXPECT_EQ(totalRow(0).at(7), QStringLiteral("      <td style=\"text-align: right;\"><b>1'000.30</b></td>"));
    EXPECT_EQ(totalRow(0).at(8), QStringLiteral("      <td><b>CHF</b></td>"));
    EXPECT_EQ(totalRow(1).at(1), QStringLiteral("      <td><b>Trouvé 1 entrée pour un total de</b></td>"));
    EXPECT_EQ(totalRow(1).at(7), QStringLiteral("      <td style=\"text-align: right;\"><b>7.05</b></td>"));
    // An empty currency cell is a currency of its own; an empty amount adds 0.
    EXPECT_EQ(totalRow(2).at(1), QStringLiteral("      <td><b>Trouvé 2 entrées pour un total de</b></td>"));
    EXPECT_EQ(totalRow(2).at(7), QStringLiteral("      <td style=\"text-align: right;\"><b>2.00</b></td>"));
    EXPECT_EQ(totalRow(2).at(8), QStringLiteral("      <td><b></b></td>"));
    EXPECT_EQ(l.size(), first + 3 * 12 + 3);
}

TEST_F(ListingPageTest, ContractCellFollowsTheContractDateAndKind)
{
    // The date decides first: when it is empty the cell is empty whatever the kind. A date of one
    // blank is not empty, so its text ends in two blanks, one from the sentence and one from the
    // date. Kind 0 gives an empty cell even with a date.
    const struct {
        const char *date;
        const char *kind;
        const char *cell;
    } cases[] = {
        {"", "2", ""},
        {"31.12.2030", "1", "En cours"},
        {"31.12.2030", "2", "En cours jusqu'au 31.12.2030"},
        {" ", "2", "En cours jusqu'au  "},
        {"31.12.2030", "3", "À résilier avant le 31.12.2030"},
        {"31.12.2030", "4", "Expiré"},
        {"31.12.2030", "0", ""},
    };
    for (const auto &c : cases) {
        DocumentRow r = row(QStringLiteral("A"), QString(), QString());
        r.contractDate = QString::fromUtf8(c.date);
        r.contractKind = QString::fromUtf8(c.kind);
        EXPECT_EQ(lines(page({r})).at(31 + 10), QStringLiteral("      <td>") + QString::fromUtf8(c.cell) + QStringLiteral("</td>"))
            << c.date << "/" << c.kind;
    }
}

TEST_F(ListingPageTest, EveryInsertedTextIsEscaped)
{
    DocumentRow r = row(QStringLiteral("<script>alert(1)</script>"), QString(), QStringLiteral("A&B"));
    r.tags = QStringLiteral("\"quoted\"");
    ListingPage::Page p = page({r});
    p.databaseName = QStringLiteral("<b>");
    p.criteria = QStringLiteral("Factures / 'R&D'");
    p.company = QStringLiteral("<i>Firme</i>");
    // Should no page come back, the empty text would pass the two checks for absence, but the
    // checks for escaped text after them would fail.
    const QString text = ListingPage::html(p).value_or(QString());
    EXPECT_FALSE(text.contains(QLatin1String("<script>")));
    EXPECT_FALSE(text.contains(QLatin1String("<i>")));
    EXPECT_TRUE(text.contains(QLatin1String("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>")));
    EXPECT_TRUE(text.contains(QLatin1String("<h2>Tervox Vellumry :  &lt;b&gt;</h2>")));
    // The quotes around the search text stay as they are; just the ampersand between them is
    // replaced.
    EXPECT_TRUE(text.contains(QLatin1String(" Factures / 'R&amp;D'</p>")));
    // The bold cell belongs to the totals row, so the currency is escaped there too and not just
    // in the document's own row.
    EXPECT_TRUE(text.contains(QLatin1String("<td><b>A&amp;B</b></td>")));
    EXPECT_TRUE(text.contains(QLatin1String("<td>&quot;quoted&quot;</td>")));
}

TEST_F(ListingPageTest, ACancelledRunGivesNoPage)
{
    int asked = 0;
    // Says no the first time and yes the second, so the run is stopped after it has begun. The
    // count of 2 at the end proves that it was not asked again after the yes, and the result is no
    // page at all instead of a cut one.
    const auto cancelled = [&asked]() { return ++asked == 2; };
    EXPECT_FALSE(ListingPage::html(page({row(QStringLiteral("A"), QString(), QString()),
                                         row(QStringLiteral("B"), QString(), QString())}),
                                   cancelled)
                     .has_value());
    EXPECT_EQ(asked, 2);
}

} // namespace
