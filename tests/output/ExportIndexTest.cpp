// The two index files, line by line.

#include "ExportArchive.h"

#include "output/ExportIndex.h"
#include "output/ExportNames.h"
#include "texts/Languages.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include "QStringPrinter.h"

namespace {

// A row that can be told from others by its list row: docRow(3, …) gets the ID 103 and the
// reference "Ref 3". The second date, the warranty and the contract date are empty and the
// contract kind is 0, so those columns come out blank unless a test fills them.
ExportRow docRow(int listRow, const QString &company, const QString &category = QStringLiteral("Maison"))
{
    ExportRow r;
    r.listRow = listRow;
    r.documentId = QString::number(100 + listRow);
    r.bookCode = QStringLiteral("IN");
    r.bookName = QStringLiteral("Factures");
    r.company = company;
    r.reference = QStringLiteral("Ref %1").arg(listRow);
    r.category = category;
    r.date = QStringLiteral("05.03.21");
    r.date2 = QString();
    r.amount = QStringLiteral("1'234.50");
    r.warrantyEnd = QString();
    r.contractDate = QString();
    r.currency = QStringLiteral("CHF");
    r.contractKind = QStringLiteral("0");
    return r;
}

// Puts rows and layout together with fixed captions. File names are left out; a test that needs
// them adds them under the list row. The headings not given here are expected in French, so the
// fixture's language must be set before this is called.
ExportIndex::Input input(QList<ExportRow> rows, int layout)
{
    ExportIndex::Input in;
    in.rows = std::move(rows);
    in.layout = layout;
    in.headings = ExportIndex::Headings::withCaptions(u"Fournisseur"_qs, u"Libellé"_qs, u"Catégorie"_qs,
                                                     u"Date"_qs, u"Date 2"_qs);
    // The time is handed in rather than read from the clock, so the HTML title can be compared
    // word for word.
    in.stamp = QStringLiteral("09.07.24 : 14:05");
    return in;
}

// Keeps the bytes next to the result, so that a cancelled run can be checked for what had already
// been written.
struct Written
{
    ExportIndex::Result result;
    QByteArray bytes;
};

// Runs the text writer into memory. Leaving out the second argument passes an empty function,
// which the writer has to take as "never cancelled".
Written text(const ExportIndex::Input &in, std::function<bool()> cancelled = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const auto r = ExportIndex::writeText(buffer, in, cancelled);
    return {r, buffer.data()};
}

Written html(const ExportIndex::Input &in, std::function<bool()> cancelled = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const auto r = ExportIndex::writeHtml(buffer, in, cancelled);
    return {r, buffer.data()};
}

// Lines ended by "\n" (the last one too).
QStringList lines(const QByteArray &bytes)
{
    // Splitting "a\nb\n" gives "a", "b" and an empty piece. That last piece proves the final line
    // end and is then dropped, so the size is the number of lines.
    QStringList l = QString::fromUtf8(bytes).split(u'\n');
    EXPECT_EQ(l.last(), QString()) << "no line end after the last line";
    l.removeLast();
    return l;
}

// The HTML file split into its head (fourteen lines ended by CR) and the
// lines after it.
std::pair<QStringList, QStringList> htmlParts(const QByteArray &bytes)
{
    const QString all = QString::fromUtf8(bytes);
    QStringList head;
    qsizetype at = 0;
    // Stops early when a CR is missing. The head is then shorter than fourteen lines, so check its
    // size before reading entries by index.
    for (int i = 0; i < 14; ++i) {
        const qsizetype cr = all.indexOf(u'\r', at);
        if (cr < 0)
            break;
        head << all.mid(at, cr - at);
        at = cr + 1;
    }
    return {head, lines(all.mid(at).toUtf8())};
}

// A fresh fixture is made for each test, so the language and date form are set before its body
// runs and put back afterwards, even when it fails.
class ExportIndexTest : public ::testing::Test
{
protected:
    ExportArchive::FrenchTextsGermanDates texts;
};

} // namespace

TEST_F(ExportIndexTest, TwoOfFiveRowsByCompany)
{
    // Rows 1 and 3 of five are selected; row 3 got no file.
    ExportIndex::Input in = input({docRow(1, u"Dupont"_qs), docRow(3, u"A/B: C"_qs)}, LayoutCompany);
    // The names are found by list row, not by position. Key 1 belongs to the first row given; key
    // 2 belongs to no row of the input, so its name must not show up; row 3 has no entry and ends
    // in an empty field.
    in.fileNames.insert(1, QStringLiteral("Dupont.pdf, Dupont_1.pdf"));
    in.fileNames.insert(2, QStringLiteral("not selected.pdf"));

    const Written t = text(in);
    EXPECT_EQ(t.result, ExportIndex::Result::Written);
    EXPECT_FALSE(t.bytes.startsWith("\xEF\xBB\xBF"));
    // The company stays as typed, "A/B: C", while the folder column shows the name cleaned for the
    // disk, "A-B- C". The amount is the currency, two spaces and the number. The text file begins
    // with the book code, a column the HTML table leaves out.
    EXPECT_EQ(lines(t.bytes),
              (QStringList{u"Type de documents\tFournisseur\tLibellé\tCatégorie\tDate\tDate 2\tMontant\t"
                           u"Fin de garantie\tContrats\tDossier d'exportation\tNom du fichier exporté"_qs,
                           u"IN\tDupont\tRef 1\tMaison\t05.03.21\t\tCHF  1'234.50\t\t\tDupont\t"
                           u"Dupont.pdf, Dupont_1.pdf"_qs,
                           u"IN\tA/B: C\tRef 3\tMaison\t05.03.21\t\tCHF  1'234.50\t\t\tA-B- C\t"_qs}));

    const Written h = html(in);
    EXPECT_EQ(h.result, ExportIndex::Result::Written);
    const auto [head, body] = htmlParts(h.bytes);
    ASSERT_EQ(head.size(), 14);
    EXPECT_EQ(head[0], u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""_qs);
    EXPECT_EQ(head[1], u"       \"http://www.w3.org/TR/html4/strict.dtd\">"_qs);
    EXPECT_EQ(head[4], u"<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"_qs);
    EXPECT_EQ(head[8], QString());
    EXPECT_EQ(head[9], u"<h1>Tervox Vellumry export: 09.07.24 : 14:05</h1>"_qs);
    EXPECT_EQ(head[11], u"<table border=\"1\" rules=\"groups\" width=\"100%\">"_qs);
    EXPECT_EQ(head[12], u"  <thead>"_qs);
    EXPECT_EQ(head[13], u"    <tr>"_qs);
    // 10 heading cells, 3 lines up to the table body, 11 lines for each of the two rows (the row
    // tag and 10 cells) and 5 closing lines: 10 + 3 + 22 + 5 = 40. The first row therefore starts
    // at 13 and the second at 24.
    ASSERT_EQ(body.size(), 40);
    EXPECT_EQ(body[0], u"      <td><b>Fournisseur</b></td>"_qs);
    EXPECT_EQ(body[9], u"      <td><b>Nom du fichier exporté</b></td>"_qs);
    EXPECT_EQ(body.mid(10, 3), (QStringList{u"    </tr>"_qs, u"  </thead>"_qs, u"<tbody>"_qs}));
    EXPECT_EQ(body.mid(13, 11),
              (QStringList{u"     <tr>"_qs, u"      <td>Dupont</td>"_qs, u"      <td>Ref 1</td>"_qs,
                           u"      <td>Maison</td>"_qs, u"      <td>05.03.21</td>"_qs, u"      <td></td>"_qs,
                           u"      <td>CHF  1'234.50</td>"_qs, u"      <td></td>"_qs, u"      <td></td>"_qs,
                           u"      <td>Dupont</td>"_qs, u"      <td>Dupont.pdf, Dupont_1.pdf</td>"_qs}));
    EXPECT_EQ(body[24], u"     <tr>"_qs) << "no end tag between two rows";
    EXPECT_EQ(body[33], u"      <td>A-B- C</td>"_qs);
    EXPECT_EQ(body[34], u"      <td></td>"_qs);
    EXPECT_EQ(body.mid(35), (QStringList{u"    </tr>"_qs, u"  </tbody>"_qs, u"</table>"_qs, u"</body>"_qs,
                                         u"</html>"_qs}));
}

TEST_F(ExportIndexTest, AllInOneFolderAndContractsWithoutDate)
{
    // The contract date is a single blank, not an empty string. It still counts as a date and is
    // put into the text, which gives the two spaces at the end of "jusqu'au  ".
    ExportRow two = docRow(0, u"Swisscom"_qs);
    two.contractKind = QStringLiteral("2");
    two.contractDate = QStringLiteral(" ");
    ExportRow three = docRow(1, u"Sunrise"_qs);
    three.contractKind = QStringLiteral("3");
    three.contractDate = QStringLiteral("31.12.25");
    // Without a currency its two separating spaces stay in front of the amount.
    three.currency = QString();
    const ExportIndex::Input in = input({two, three}, LayoutAllInOne);

    const QStringList t = lines(text(in).bytes);
    ASSERT_EQ(t.size(), 3);
    const QStringList f1 = t[1].split(u'\t'), f2 = t[2].split(u'\t');
    ASSERT_EQ(f1.size(), 11);
    EXPECT_EQ(f1[8], u"En cours jusqu'au  "_qs);
    // With everything in one folder there is no sub-folder to name: the text file leaves the field
    // empty, the HTML table shows "/".
    EXPECT_EQ(f1[9], QString());
    EXPECT_EQ(f2[6], u"  1'234.50"_qs);
    EXPECT_EQ(f2[8], u"À résilier avant le 31.12.25"_qs);

    const QStringList body = htmlParts(html(in).bytes).second;
    // 13 is the row tag, so the cell at 13 + n is the text file's field n: the tag takes the place
    // of the missing book code.
    EXPECT_EQ(body[13 + 8], u"      <td>En cours jusqu'au  </td>"_qs);
    EXPECT_EQ(body[13 + 9], u"      <td>/</td>"_qs);
    EXPECT_EQ(body[24 + 9], u"      <td>/</td>"_qs);
}

TEST_F(ExportIndexTest, DataNeitherBreaksTheTableNorBecomesMarkup)
{
    // The category holds a tab, a CR and an LF, which would split a field or a line. Each becomes
    // one space in the text, so "a\tb\r\nc" reads "a b  c", and an underscore in the folder name.
    ExportRow r = docRow(0, u"<b>Müller</b> & \"Fils\""_qs, u"a\tb\r\nc"_qs);
    ExportIndex::Input in = input({r}, LayoutCategory);
    // Headings go through the same escaping as the data, so a caption is tried with markup too.
    in.headings.date2 = QStringLiteral("<script>x</script>");
    in.fileNames.insert(0, QStringLiteral("a&b.pdf"));

    const QStringList t = lines(text(in).bytes);
    ASSERT_EQ(t.size(), 2);
    const QStringList fields = t[1].split(u'\t');
    // Still eleven fields: the tab inside the category has not opened another column.
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields[3], u"a b  c"_qs);
    EXPECT_EQ(fields[9], u"a_b__c"_qs) << "the name of the sub-folder as made";

    const QString all = QString::fromUtf8(html(in).bytes);
    EXPECT_FALSE(all.contains(u"<b>Müller"));
    EXPECT_FALSE(all.contains(u"<script>"));
    EXPECT_TRUE(all.contains(u"      <td>&lt;b&gt;Müller&lt;/b&gt; &amp; &quot;Fils&quot;</td>\n"));
    EXPECT_TRUE(all.contains(u"      <td><b>&lt;script&gt;x&lt;/script&gt;</b></td>\n"));
    EXPECT_TRUE(all.contains(u"      <td>a&amp;b.pdf</td>\n"));
}

TEST_F(ExportIndexTest, NoRowsAndCancelledWriting)
{
    const ExportIndex::Input none = input({}, LayoutBook);
    // Without rows the heading line is still written.
    EXPECT_EQ(lines(text(none).bytes).size(), 1);
    const QStringList body = htmlParts(html(none).bytes).second;
    EXPECT_EQ(body.mid(12), (QStringList{u"<tbody>"_qs, u"    </tr>"_qs, u"  </tbody>"_qs, u"</table>"_qs,
                                         u"</body>"_qs, u"</html>"_qs}));

    // The cancel key is seen before the third of four rows.
    const ExportIndex::Input four =
        input({docRow(0, u"a"_qs), docRow(1, u"b"_qs), docRow(2, u"c"_qs), docRow(3, u"d"_qs)}, LayoutBook);
    // Each call hands out a new counter starting at 0, so the text and the HTML run are cancelled
    // at the same place. It answers false, false, then true.
    auto afterTwo = [] {
        return [n = 0]() mutable { return ++n > 2; };
    };
    const Written t = text(four, afterTwo());
    EXPECT_EQ(t.result, ExportIndex::Result::Cancelled);
    // The heading and two rows; the third row is not begun.
    EXPECT_EQ(lines(t.bytes).size(), 3);
    const Written h = html(four, afterTwo());
    EXPECT_EQ(h.result, ExportIndex::Result::Cancelled);
    const QStringList cut = htmlParts(h.bytes).second;
    // 13 lines before the rows and two rows of 11. The closing lines are missing, so a cancelled
    // HTML file ends after the second row's last cell.
    EXPECT_EQ(cut.size(), 13 + 2 * 11);
    EXPECT_EQ(cut.last(), u"      <td></td>"_qs);
}

TEST_F(ExportIndexTest, FailingDeviceIsReported)
{
    // A buffer opened for reading only refuses every write, which stands in for a full or lost
    // disk. The result must be Failed, apart from Cancelled.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    const ExportIndex::Input in = input({docRow(0, u"a"_qs)}, LayoutBook);
    EXPECT_EQ(ExportIndex::writeText(readOnly, in, {}), ExportIndex::Result::Failed);
    EXPECT_EQ(ExportIndex::writeHtml(readOnly, in, {}), ExportIndex::Result::Failed);
}
