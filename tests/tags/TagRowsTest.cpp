// The rows of the tag window and the filter row of the source list after a
// tag change, without a window.

#include "tags/TagRows.h"
#include "tags/TagWindowRows.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

QString states(const TagWindowRows &rows)
{
    QString s;
    for (const auto &r : rows.rows())
        s += r.on ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

TEST(TagWindowRowsTest, RowsAreOnForExactlyTheTagsTheSelectionHolds)
{
    const QStringList list{"A", "B", "Car", "Carpet", "pet", "Tax", "Taxes"};
    const struct
    {
        const char *what;
        QStringList selectionTags;
        const char *states;
    } cases[] = {
        {"no tags", {}, "0000000"},
        {"A and B", {"A", "B"}, "1100000"},
        {"Carpet alone", {"Carpet"}, "0001000"},
        {"A and Carpet", {"A", "Carpet"}, "1001000"},
        {"case and blanks", {" tax "}, "0000010"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QSet<QString> keys;
        for (const QString &t : c.selectionTags)
            keys += TagText::keys(t);
        TagWindowRows rows;
        rows.refresh(list, keys);
        EXPECT_EQ(rows.count(), list.size());
        EXPECT_EQ(states(rows), QString::fromLatin1(c.states));
    }
}

TEST(TagWindowRowsTest, SwitchingAndApplying)
{
    TagWindowRows rows;
    rows.refresh({"A", "B", "C"}, {"a", "b"});
    EXPECT_EQ(rows.applyText(), QStringLiteral("A</tags>B"));
    EXPECT_TRUE(rows.toggle(1));
    EXPECT_TRUE(rows.toggle(2));
    EXPECT_FALSE(rows.toggle(3));
    EXPECT_FALSE(rows.toggle(-1));
    EXPECT_EQ(states(rows), QStringLiteral("101"));
    EXPECT_EQ(rows.applyText(), QStringLiteral("A</tags>C"));
    rows.toggle(0);
    rows.toggle(2);
    EXPECT_EQ(rows.applyText(), QString());

    // Two added rows "Taxes" and "taxes", both on: stored once, first form.
    const int first = rows.add();
    EXPECT_EQ(rows.endEdit(first, QStringLiteral("  Taxes "), {"A", "B", "C"}), TagWindowRows::EditEnd::Kept);
    const int second = rows.add();
    EXPECT_EQ(rows.endEdit(second, QStringLiteral("taxes"), {"A", "B", "C"}), TagWindowRows::EditEnd::Kept);
    EXPECT_EQ(rows.applyText(), QStringLiteral("Taxes"));

    // A refresh drops added rows and switched states.
    rows.refresh({"A", "B", "C"}, {"c"});
    EXPECT_EQ(states(rows), QStringLiteral("001"));
}

TEST(TagWindowRowsTest, ApplyGivesTheListsTagsWholeAndCleansOnlyTypedNames)
{
    // The tag list shows a stored tag longer than can be typed: ticked, it
    // is written back whole; a long name typed in the window is cut.
    const QString longTag = QStringLiteral("Contrat-assurance-habitation-2023-renouvellement");
    const QStringList list{longTag, "Maison"};
    TagWindowRows rows;
    rows.refresh(list, TagText::keys(longTag));
    EXPECT_EQ(rows.applyText(), longTag);
    rows.toggle(1);
    const int added = rows.add();
    EXPECT_EQ(rows.endEdit(added, QString(40, QLatin1Char('n')), list), TagWindowRows::EditEnd::Kept);
    EXPECT_EQ(rows.applyText(), longTag + QStringLiteral("</tags>Maison</tags>") + QString(32, QLatin1Char('n')));
    // A name set on a row of the list is a typed name and is cleaned.
    rows.setName(0, QString(33, QLatin1Char('c')));
    EXPECT_EQ(rows.applyText(),
              QString(32, QLatin1Char('c')) + QStringLiteral("</tags>Maison</tags>") + QString(32, QLatin1Char('n')));
}

TEST(TagWindowRowsTest, AddTracksItsPendingRowNotAnIndex)
{
    const QStringList list{"Invoice", "Tax"};
    TagWindowRows rows;
    rows.refresh(list, {});
    const int added = rows.add();
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(rows.isOn(added));
    EXPECT_EQ(rows.add(), -1);                 // still unnamed
    EXPECT_EQ(rows.pendingRow(), 2);

    // A name in use (without case) removes the row; the existing row keeps its state.
    EXPECT_EQ(rows.endEdit(added, QStringLiteral("invoice"), list), TagWindowRows::EditEnd::Removed);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_FALSE(rows.isOn(0));
    EXPECT_EQ(rows.pendingRow(), -1);
    // Add goes on although the removed row's index is gone.
    const int again = rows.add();
    EXPECT_EQ(again, 2);
    EXPECT_EQ(rows.endEdit(again, QStringLiteral("   "), list), TagWindowRows::EditEnd::Removed);
    EXPECT_EQ(rows.endEdit(5, QStringLiteral("x"), list), TagWindowRows::EditEnd::OutOfRange);

    // A name holding the separator stays for the user to mend; Apply leaves it out.
    const int bad = rows.add();
    EXPECT_EQ(rows.endEdit(bad, QStringLiteral("a</tags>b"), list), TagWindowRows::EditEnd::Refused);
    EXPECT_EQ(rows.rows()[bad].name, QStringLiteral("a</tags>b"));
    EXPECT_EQ(rows.add(), 3);                  // the pending row has a name now
    rows.setName(3, QStringLiteral("New"));
    EXPECT_EQ(rows.applyText(), QStringLiteral("New"));

    // A long name is cut to a tag's length when the edit ends.
    TagWindowRows other;
    const int row = other.add();
    EXPECT_EQ(row, 0);
    other.endEdit(row, QString(40, QLatin1Char('n')), {});
    EXPECT_EQ(other.rows()[0].name.size(), 32);
}

TEST(TagRowsTest, TheFilterRowAfterTheTagRowsWereRebuilt)
{
    using TagRows::Row;
    const QList<Row> before{{"Factures", "IN", ""}, {"Tags", "TAG", ""}, {"Tax", "STAG", "1"}, {"Home", "STAG", ""}};
    const TagRows::Marked marked = TagRows::markedTagRow(before);
    ASSERT_TRUE(marked.found);
    EXPECT_EQ(marked.caption, QStringLiteral("Tax"));

    // The marked tag row is found again without case; when gone, the Tags folder.
    QList<Row> kept{{"Factures", "IN", ""}, {"Tags", "TAG", ""}, {"Home", "STAG", ""}, {"TAX", "STAG", ""}};
    EXPECT_EQ(TagRows::chosenRow(kept, marked, false), 3);
    QList<Row> gone{{"Factures", "IN", ""}, {"Tags", "TAG", ""}, {"Home", "STAG", ""}};
    EXPECT_EQ(TagRows::chosenRow(gone, marked, false), 1);

    // No tag row marked: the filter stays unless the Tags folder is asked for,
    // and then it is the only row marked.
    QList<Row> bookMarked{{"Factures", "IN", "1"}, {"Tags", "TAG", ""}, {"Home", "STAG", ""}, {"Dates", "OP", "2"}};
    const TagRows::Marked none = TagRows::markedTagRow(bookMarked);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(TagRows::chosenRow(bookMarked, none, false), -1);
    const int chosen = TagRows::chosenRow(bookMarked, none, true);
    EXPECT_EQ(chosen, 1);
    TagRows::markOnly(bookMarked, chosen);
    EXPECT_EQ(bookMarked[0].mark, QString());
    EXPECT_EQ(bookMarked[1].mark, QStringLiteral("1"));
    EXPECT_EQ(bookMarked[3].mark, QStringLiteral("2"));   // the date row keeps its own mark

    EXPECT_EQ(TagRows::chosenRow({{"Factures", "IN", ""}}, none, true), -1);
}
