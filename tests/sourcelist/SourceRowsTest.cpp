// The rows of the source list without a window: the conditions each kind of
// row holds, the top level of a rebuild, the children of each folder, the
// marks, the menus, the drop targets and the entry form's share of a double
// click.

#include "SourceFixture.h"

#include "controls/SourceListModel.h"
#include "sourcelist/BookStore.h"
#include "sourcelist/SourceMarks.h"
#include "sourcelist/SourceMenus.h"
#include "sourcelist/SourceNodes.h"
#include "sourcelist/SourceTargets.h"
#include "store/StoreSchema.h"
#include "tags/TagSql.h"
#include "texts/Languages.h"

#include <gtest/gtest.h>

using namespace SourceFixture;
using namespace SourceNodes;

namespace {

// The documents' year as the database reads a date ("" for none).
QString yearOf(const Doc &d)
{
    // A value that doesn't parse as yyyy-MM-dd yields "" and not "0", so the undated document (ID
    // 6) compares like an entry without a year.
    const QDate date = QDate::fromString(d.date, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? QString::number(date.year()) : QString();
}

// GoogleTest builds a new fixture object for each test, so every TEST_F starts with its own
// archive of the thirteen documents and no test sees another's changes. The tests that build their
// rows by hand get the archive too, but need only the language from it.
class SourceRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected captions and menu texts below are French, so the language has to be set
        // before a test builds its rows.
        Languages::setLanguage(QStringLiteral("FR"));
        fill(false);
    }
    // A new archive in memory holding the documents (unflagged: see insertDocs).
    void fill(bool unflagged)
    {
        // EveryConditionSelectsWhatItsRowStandsFor calls this a second time while db is already
        // open. A new SQLite connection to ":memory:" starts empty, so the tables are created and
        // filled from nothing and the IDs begin at 1 again, as pick() expects.
        ASSERT_TRUE(db.open(QStringLiteral(":memory:"), Database::Mode::ReadWriteCreate));
        for (const QString &sql : StoreSchema::createStatements())
            ASSERT_TRUE(db.exec(sql)) << db.errorMessage().toStdString();
        // A failed ASSERT leaves only the function it stands in. If an insert fails, insertDocs
        // returns early and the test goes on with fewer documents, so look at the first failure
        // reported and not at the ones after it.
        insertDocs(db, unflagged);
        // SQL functions belong to the connection and not to the data, so they are registered again
        // on each fill.
        ASSERT_TRUE(TagSql::registerFunctions(db));
    }
    void TearDown() override { Languages::setLanguage(QString()); }

    // The captions of rows.
    static QStringList captions(const QList<SourceRow> &rows)
    {
        QStringList out;
        for (const SourceRow &r : rows)
            out << r.cells[SourceRow::Caption];
        return out;
    }

    Database db;
};

} // namespace

// Also in an archive of an older layout, whose documents outside the trash
// have no trash flag and whose documents without a book no book code: the
// readers take NULL as false and as no book.
TEST_F(SourceRowsTest, EveryConditionSelectsWhatItsRowStandsFor)
{
    // The first pass uses the archive SetUp has filled, the second refills it with NULL for the
    // missing flags and codes. The expected IDs are the same in both, because the predicates read
    // docs() and never the table. In SQL a comparison with NULL is not true, so a plain test on
    // ToDel or Typ would lose documents in the second pass only.
    for (const bool unflagged : {false, true}) {
    SCOPED_TRACE(unflagged ? "without trash flags and book codes" : "as filed");
    if (unflagged)
        fill(true);
    using Take = std::function<bool(const Doc &)>;
    // One row of the list with the C++ predicate that says which documents it should select. The
    // cases are collected first and run together at the end.
    struct Case
    {
        SourceRow row;
        Take take;
    };
    QList<Case> cases;
    // The date rows get this fixed day, so their start dates don't move with the calendar.
    const QDate today(2024, 6, 15);
    // warrantyChildren() takes no day, so its expectation uses the real one. The warranty ends in
    // the documents, 2000-12-31 and 2090-06-01, keep the outcome the same whichever day the test
    // runs.
    const QString now = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // The top level, books IN, RE and 07 among them.
    const QList<TopRow> top = topRows({{"IN", "Factures", true}, {"RE", "Quittances", true}, {"07", "x", true}}, today);
    // The node kind chooses the predicate. "OP" stands for four rows: the one that is a folder
    // means the whole year, the others mean everything from their first value onwards. Text
    // comparison is enough there, as yyyy-MM-dd sorts like the date: from "2024-06-01" it picks
    // IDs 3 and 11. The date predicates don't look at the trash flag, unlike those of the books,
    // categories and tags.
    for (const TopRow &t : top) {
        const QString kind = t.row.cells[SourceRow::NodeKind];
        // value(0) gives an invalid QVariant for a row without values, so headings pass through
        // here without a special case.
        const QVariant value = t.row.values.value(0);
        Take take;
        if (kind == "DB")
            take = [](const Doc &d) { return !d.toDel && d.typ != "XX"; };
        else if (kind == "IN" || kind == "RE" || kind == "07")
            take = [kind](const Doc &d) { return !d.toDel && d.typ == kind; };
        else if (kind == "CAT")
            take = [](const Doc &d) { return !d.toDel && !d.category.isEmpty(); };
        else if (kind == "TAG")
            take = [](const Doc &d) { return !d.toDel && !d.tags.isEmpty(); };
        else if (kind == "IsW")
            take = [](const Doc &d) { return !d.toDel && d.warranty; };
        else if (kind == "IsC")
            take = [](const Doc &d) { return !d.toDel && d.contract > 0; };
        else if (kind == "TR")
            take = [](const Doc &d) { return d.toDel; };
        else if (kind == "OP" && t.folder)
            take = [](const Doc &d) { return yearOf(d) == "2024"; };
        else if (kind == "OP")
            take = [value](const Doc &d) { return !d.date.isEmpty() && d.date >= value.toString(); };
        // Kinds without a predicate are the headings and the row for all dates. They must hold no
        // condition, so a new kind of row with a filter fails here until it gets a predicate
        // above.
        if (take)
            cases.append({t.row, take});
        else
            EXPECT_TRUE(t.row.cells[SourceRow::FilterClause].isEmpty()) << kind.toStdString();
    }

    // The sub-folders of the books, by company, reference and category.
    const struct
    {
        const char *code;
        int option;
        // A pointer to member lets one loop compare the company, the reference or the category,
        // matching options 1, 2 and 3. "DO" comes twice to try "100%", "50_50", markup, a bar and
        // a line break as values.
        QString Doc::*field;
    } books[] = {{"IN", 1, &Doc::name}, {"RE", 2, &Doc::info}, {"07", 3, &Doc::category}, {"WA", 1, &Doc::name},
                 {"DO", 1, &Doc::name}, {"DO", 2, &Doc::info}};
    for (const auto &b : books) {
        const QString code = QString::fromLatin1(b.code);
        const auto values = BookStore::bookValues(db, code, b.option);
        ASSERT_TRUE(values.has_value());
        for (const SourceRow &r : bookChildren(code, b.option, *values)) {
            const QString value = r.cells[SourceRow::Caption];
            const auto field = b.field;
            // Code, value and field are captured by copy because the predicate runs only after
            // these loops have ended. The caption serves as the expected value, so it must be the
            // stored text unchanged. ID 12 has the same company and reference as ID 13 but lies in
            // the trash under another book, so a condition on the value alone would select too
            // much.
            cases.append({r, [code, value, field](const Doc &d) {
                              return !d.toDel && d.typ == code && d.*field == value;
                          }});
        }
    }
    for (const SourceRow &r : categoryChildren(*BookStore::categories(db))) {
        const QString value = r.cells[SourceRow::Caption];
        // Letter case counts for categories: "Auto" picks ID 3 alone and "auto" ID 7 alone.
        cases.append({r, [value](const Doc &d) { return !d.toDel && d.category == value; }});
    }
    const QList<SourceRow> warranty = warrantyChildren();
    // The two warranty rows divide the documents under warranty without overlap: IDs 3 and 7 here,
    // ID 5 in the other.
    cases.append({warranty[0], [now](const Doc &d) {
                      return !d.toDel && d.warranty && (d.wrDate >= now || d.warrantyTime == 0);
                  }});
    cases.append({warranty[1], [now](const Doc &d) {
                      // ID 7 has a warranty time of 0 and an empty end date. As "" sorts before
                      // any date, the end date alone would count it as ended, and the test on
                      // warrantyTime keeps it out.
                      return !d.toDel && d.warranty && d.wrDate < now && d.warrantyTime != 0;
                  }});
    int kind = 0;
    for (const SourceRow &r : contractChildren()) {
        // The contract number follows from the row's position, counted from 1, so the order of
        // contractChildren() matters. Rows 1 to 4 pick IDs 6, 5, 8 and 7.
        const int n = ++kind;
        cases.append({r, [n](const Doc &d) { return !d.toDel && d.contract == n; }});
    }
    // Tags: whole tags, trimmed, without regard to case; "%", "_" and quotes
    // are letters.
    for (const SourceRow &r : tagChildren({"car", "CAR", "cargo", "a%_b", "a_b", "a%b", "l'été", "L'ÉTÉ", "oscar"})) {
        const QString tag = r.cells[SourceRow::TagName].toCaseFolded();
        cases.append({r, [tag](const Doc &d) {
                          if (d.toDel)
                              return false;
                          // "</tags>" stands between the tags of a document, not around each one,
                          // so splitting there gives whole tags.
                          for (const QString &t : d.tags.split(QStringLiteral("</tags>")))
                              if (t.trimmed().toCaseFolded() == tag)
                                  return true;
                          return false;
                      }});
    }
    for (const SourceRow &r : yearChildren(*BookStore::years(db), 2024)) {
        const QString year = r.values.value(0).toString();
        // The row of the undated document has no year and must select nothing. Without the
        // isEmpty() test the predicate would match ID 6, whose year is "" too. Trashed documents
        // count here: 2019 picks ID 4 and 2020 picks ID 12.
        cases.append({r, [year](const Doc &d) { return !year.isEmpty() && yearOf(d) == year; }});
    }

    // Builders that returned no rows would leave the loop below nothing to compare, and the test
    // would pass without testing. The lower bound prevents that.
    ASSERT_GE(cases.size(), 30);
    for (const Case &c : cases) {
        const QString sql = c.row.cells[SourceRow::FilterClause];
        // Both sides list IDs as text in ascending order, so equal lists mean the same documents,
        // with none missing and none extra.
        EXPECT_EQ(select(db, sql, c.row.values), pick(c.take))
            << c.row.cells[SourceRow::NodeKind].toStdString() << " " << c.row.cells[SourceRow::Caption].toStdString()
            << ": " << sql.toStdString();
        // Values never become SQL text.
        for (const QVariant &v : c.row.values)
            EXPECT_FALSE(v.toString().size() > 2 && sql.contains(v.toString())) << sql.toStdString();
    }
    }
}

TEST_F(SourceRowsTest, TopLevelInItsOrderWithTheDateRowsOfTheDay)
{
    const QList<TopRow> top = topRows({{"IN", "Factures", true}, {"WA", "Bons de garantie", false}}, QDate(2024, 6, 15));
    QStringList kinds, folders, marks, menus;
    for (const TopRow &t : top) {
        kinds << t.row.cells[SourceRow::NodeKind];
        if (t.folder)
            folders << t.row.cells[SourceRow::NodeKind];
        marks << t.row.cells[SourceRow::FilterMark];
        menus << t.row.cells[SourceRow::MenuKind];
    }
    // The books stand in the order given, between the row for all data and the categories. Further
    // down, marks and captions are checked by position in this list of sixteen.
    EXPECT_EQ(kinds, QStringList({"GDBT", "DB", "IN", "WA", "CAT", "TAG", "IsW", "IsC", "TR", "GT", "GT", "OT", "OP",
                                  "OP", "OP", "OP"}));
    // "IN" is a folder and "WA" is not, which follows the third member of the books passed in.
    EXPECT_EQ(folders, QStringList({"IN", "CAT", "TAG", "IsW", "IsC", "OP"}));
    // A new top level carries only the date mark "2", on the row for all dates at index 11. The
    // filter mark "1" is set later by SourceMarks::markAgain.
    EXPECT_EQ(marks.join(','), ",,,,,,,,,,,2,,,,");
    EXPECT_EQ(menus.join(','), ",NEW,FL,FL,NEW,NEW,NEW,NEW,,,,,,,,");
    EXPECT_EQ(captions({top[0].row, top[1].row, top[2].row, top[10].row, top[12].row}),
              QStringList({"Base de données", "Toutes les données", "Factures", "Filtrer par date",
                           "Année en cours 2024"}));

    // The dates the four date rows start from, on a few days.
    const struct
    {
        // From the day come its year, the same day a year earlier, the first of the previous month
        // and the first of this month. The days try the borders: 1 January 2025 reaches back to
        // 2024-12-01, 29 February 2024 has no counterpart and falls to 2023-02-28, and from 31
        // March the previous month still starts on 2024-02-01.
        QDate today;
        const char *year, *twelve, *last, *month;
    } days[] = {
        {QDate(2024, 6, 15), "2024", "2023-06-15", "2024-05-01", "2024-06-01"},
        {QDate(2025, 1, 1), "2025", "2024-01-01", "2024-12-01", "2025-01-01"},
        {QDate(2024, 2, 29), "2024", "2023-02-28", "2024-01-01", "2024-02-01"},
        {QDate(2024, 3, 31), "2024", "2023-03-31", "2024-02-01", "2024-03-01"},
    };
    for (const auto &d : days) {
        const QList<TopRow> rows = topRows({}, d.today);
        // The date rows are the last four, so counting from the end finds them whatever stands
        // above.
        const int n = int(rows.size());
        QStringList values;
        for (int i = n - 4; i < n; ++i)
            values << rows[i].row.values.value(0).toString();
        EXPECT_EQ(values, QStringList({d.year, d.twelve, d.last, d.month})) << d.today.toString().toStdString();
        EXPECT_EQ(rows[n - 4].row.cells[SourceRow::Caption], QStringLiteral("Année en cours ") + d.year);
    }
}

TEST_F(SourceRowsTest, ChildrenOfEachFolder)
{
    // The result of bookValues is dereferenced unchecked, so the query has to succeed. A book
    // without documents gives an empty list and not a missing one, as "US" shows below.
    auto children = [&](const QString &code, int option) {
        return captions(bookChildren(code, option, *BookStore::bookValues(db, code, option)));
    };
    // An empty company hides none; the trashed "acme" is not there; upper-case order.
    EXPECT_EQ(children("IN", 1), QStringList({"L'Atelier", "Zèbre"}));
    // ID 6 has an empty reference and ID 12 lies in the trash, which leaves the one of ID 5.
    EXPECT_EQ(children("RE", 2), QStringList({"Loyer"}));
    EXPECT_EQ(children("07", 3), QStringList({"Impôts"}));
    EXPECT_EQ(children("US", 1), QStringList());  // a book without documents
    EXPECT_EQ(captions(categoryChildren(*BookStore::categories(db))),
              QStringList({"a%_b", "Auto", "auto", "Impôts", "Maison", "Santé"}));

    // Years, newest first: the current one is the folder itself; 2019 and
    // 2020 lie only in the trash; the undated document's year comes last.
    const QList<SourceRow> years = yearChildren(*BookStore::years(db), 2024);
    // The last caption ends in a blank, because the undated document has no year to put after it.
    EXPECT_EQ(captions(years), QStringList({"Toute l'année 2023", "Toute l'année 2022", "Toute l'année 2021",
                                            "Toute l'année 2020", "Toute l'année 2019", "Toute l'année "}));
    for (const SourceRow &r : years)
        EXPECT_EQ(r.cells[SourceRow::NodeKind], "OF");
    // No dated document: no year at all.
    EXPECT_TRUE(yearChildren({QString(), QStringLiteral("2020")}, 2024).isEmpty());

    EXPECT_EQ(captions(warrantyChildren()), QStringList({"Encore sous garantie", "Fin de la garantie"}));
    EXPECT_EQ(captions(contractChildren()),
              QStringList({"En cours", "En cours jusqu'au", "À résilier avant le", "Expiré"}));
    const QList<SourceRow> tags = tagChildren({"car", "l'été"});
    EXPECT_EQ(tags[1].cells[SourceRow::Caption], "l'été");
    EXPECT_EQ(tags[1].cells[SourceRow::TagName], "l'été");
    EXPECT_EQ(tags[1].cells[SourceRow::MenuKind], "FTAG");
    // The apostrophe stays single, as the value is bound to the statement and not written into it.
    EXPECT_EQ(tags[1].values, QVariantList({"l'été"}));
    for (const SourceRow &r : tags)
        EXPECT_TRUE(r.cells[SourceRow::FilterMark].isEmpty());
}

TEST_F(SourceRowsTest, MarksMoveByClickCollapseAndRebuild)
{
    SourceListModel rows;
    // The caption repeats the node kind, since the marks depend on kind and position and not on
    // the text.
    auto add = [&rows](const char *kind, const char *menu = "", const QModelIndex &parent = QModelIndex()) {
        SourceRow r;
        r.cells[SourceRow::Caption] = QString::fromLatin1(kind);
        r.cells[SourceRow::NodeKind] = QString::fromLatin1(kind);
        r.cells[SourceRow::MenuKind] = QString::fromLatin1(menu);
        return rows.appendRow(r, parent, true);
    };
    // Children take row numbers directly below their folder, and the numbers used from here on
    // count them: 1 all data, 2 the book with 3 and 4 in it, 5 the categories with 6, 7 the trash,
    // 8 a heading, 9 all dates, 10 the year with 11.
    add("GDBT");
    add("DB", "NEW");
    const QModelIndex book = add("IN", "FL");
    add("IN", "", book);
    add("IN", "", book);
    const QModelIndex cat = add("CAT", "NEW");
    add("SCAT", "", cat);
    add("TR");
    add("GT");
    add("OT");
    const QModelIndex year = add("OP");
    add("OF", "", year);
    // One character for each row, "." where it has no mark, so a single string shows both where a
    // mark went and that it left its old place.
    auto marks = [&rows]() {
        QString m;
        for (int i = 0; i < rows.ListCount(); ++i)
            m += rows.Cell(i, SourceRow::FilterMark).isEmpty() ? QStringLiteral(".") : rows.Cell(i, SourceRow::FilterMark);
        return m;
    };
    ASSERT_EQ(rows.ListCount(), 12);
    EXPECT_EQ(rows.parentRow(4), 2);
    EXPECT_EQ(rows.parentRow(5), -1);

    EXPECT_EQ(SourceMarks::markAgain(rows, QString()), 1);  // nothing noted: all data
    EXPECT_EQ(marks(), ".1..........");
    const struct
    {
        // The clicks build on each other, so their order matters. "1" marks the filter and "2" the
        // dates, and each moves without touching the other: a click on row 11 takes "2" from row 9
        // and leaves "1" on row 4. A refused click changes nothing.
        int row;
        bool placed;
        const char *after;
    } clicks[] = {
        {4, true, "....1......."},   // a book's sub-folder
        {9, true, "....1....2.."},   // all dates: the date mark, the filter stays
        {11, true, "....1......2"},  // a year
        {0, false, "....1......2"},  // headings take none
        {8, false, "....1......2"},
        {7, true, ".......1...2"},   // the trash
        {12, false, ".......1...2"}, // no such row
    };
    for (const auto &c : clicks) {
        EXPECT_EQ(SourceMarks::place(rows, c.row), c.placed) << c.row;
        EXPECT_EQ(marks(), QString::fromLatin1(c.after)) << c.row;
    }

    // Collapsing hands a child's mark to its folder.
    SourceMarks::place(rows, 4);
    EXPECT_TRUE(SourceMarks::handOver(rows, 2));
    EXPECT_EQ(rows.Cell(2, SourceRow::FilterMark), "1");
    EXPECT_TRUE(SourceMarks::handOver(rows, 10));   // the year's "2"
    EXPECT_EQ(rows.Cell(10, SourceRow::FilterMark), "2");
    // This takes "1" away from the book, which is why handOver on row 2 returns false further
    // down.
    SourceMarks::place(rows, 6);
    EXPECT_TRUE(SourceMarks::handOver(rows, 5));    // a category's "1" goes to the categories
    EXPECT_EQ(rows.Cell(5, SourceRow::FilterMark), "1");
    EXPECT_FALSE(SourceMarks::handOver(rows, 2));   // the mark lies elsewhere
    SourceMarks::place(rows, 2);
    EXPECT_TRUE(SourceMarks::handOver(rows, 2));    // the book holds it itself: read again
    EXPECT_FALSE(SourceMarks::handOver(rows, 0));

    // After a rebuild the first row of the noted kind or code takes "1".
    rows.setCell(2, SourceRow::FilterMark, QString());
    // The noted code is compared without regard to case. Rows 2, 3 and 4 all have the kind "IN",
    // and the first of them, the book itself, wins.
    EXPECT_EQ(SourceMarks::markAgain(rows, "in"), 2);
    EXPECT_EQ(SourceMarks::markAgain(rows, "STAG"), 1);  // gone: all data
}

TEST_F(SourceRowsTest, MenusOfTheRows)
{
    auto row = [](const char *kind, const char *menu, const char *count = "") {
        SourceRow r;
        r.cells[SourceRow::NodeKind] = QString::fromUtf8(kind);
        r.cells[SourceRow::MenuKind] = QString::fromUtf8(menu);
        r.cells[SourceRow::NodeCount] = QString::fromUtf8(count);
        return r;
    };
    // Writes a menu as one line: "-" for a separator, the caption with ">" for an entry without a
    // tag, otherwise the tag, then "(off)" if disabled and "*" if checked.
    auto describe = [](const QList<SourceMenus::Item> &items) {
        QStringList out;
        for (const SourceMenus::Item &i : items) {
            QString s = i.isSeparator() ? QStringLiteral("-") : i.tag.isEmpty() ? i.caption + QStringLiteral(">") : i.tag;
            if (!i.enabled)
                s += QStringLiteral("(off)");
            if (i.checked)
                s += QStringLiteral("*");
            out << s;
        }
        return out.join(QLatin1Char(' '));
    };
    SourceMenus::Book book;
    book.company = "Fournisseur";
    book.reference = "Libellé";
    book.category = "Catégorie";
    book.option = 2;
    book.total = true;
    // The menu asks this for each colour number, so exactly one entry ends up checked.
    book.isColour = [](int n) { return n == 16; };
    const struct
    {
        // The menu depends on kind, menu kind and count together. "IN" offers no deletion even
        // when empty, while a book with a number gets DelFolder at a count of "0" or "" and
        // NoDelFolder at "3". A sub-folder of "IN" shares the book's kind, and only its empty menu
        // kind keeps the book's menu away from it.
        SourceRow row;
        const char *menu;
    } cases[] = {
        {row("IN", "FL", "0"), "Rename Choix de la couleur> Créer des sous-dossiers par> "
                               "Additionner les montants de ce dossier> - AddFolder"},
        {row("07", "FL", "0"), "Rename Choix de la couleur> Créer des sous-dossiers par> "
                               "Additionner les montants de ce dossier> - AddFolder - DelFolder"},
        {row("12", "FL", ""), "Rename Choix de la couleur> Créer des sous-dossiers par> "
                              "Additionner les montants de ce dossier> - AddFolder - DelFolder"},
        {row("07", "FL", "3"), "Rename Choix de la couleur> Créer des sous-dossiers par> "
                               "Additionner les montants de ce dossier> - AddFolder - NoDelFolder"},
        {row("STAG", "FTAG", "0"), "Rename(off) DelTag"},
        {row("STAG", "FTAG", "2"), "Rename DelTag"},
        {row("TR", "", "0"), "EmptyTrash(off)"},
        {row("TR", "", "5"), "EmptyTrash"},
        {row("CAT", "NEW"), "AddFolder"},
        {row("SCAT", ""), ""},
        {row("OP", ""), ""},
        {row("IN", "", "4"), ""},  // a book's sub-folder
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(SourceMenus::menuFor(c.row, book)), QString::fromUtf8(c.menu))
            << c.row.cells[SourceRow::NodeKind].toStdString();

    const QList<SourceMenus::Item> menu = SourceMenus::menuFor(row("RE", "FL", "1"), book);
    const QList<SourceMenus::Item> &colours = menu[1].submenu;
    // Twenty-five colours, a separator at index 25 and five greys make 31. The numbers in the
    // captions are padded to two places, hence the double blank in "Couleur  1".
    ASSERT_EQ(colours.size(), 31);
    EXPECT_EQ(colours[0].caption, "Couleur  1");
    EXPECT_EQ(colours[24].tag, "HSV|96");
    EXPECT_TRUE(colours[5].isSeparator() == false && colours[4].checked);   // 16, the book's colour
    EXPECT_TRUE(colours[25].isSeparator());
    EXPECT_EQ(colours[26].caption, "Niveaux de gris  1");
    EXPECT_EQ(colours[30].tag, "HSV|207");
    EXPECT_EQ(colours[30].swatch, 207);
    // Option 2 of the book checks the second entry, and "VAL|0" stands apart behind the separator.
    // The captions come from the book's own field names.
    EXPECT_EQ(describe(menu[2].submenu), "VAL|1 VAL|2* VAL|3 - VAL|0");
    EXPECT_EQ(menu[2].submenu[1].caption, "Libellé");
    EXPECT_EQ(describe(menu[3].submenu), "NoTotal WithTotal*");
    // A book none of whose values is known checks nothing.
    EXPECT_EQ(describe(SourceMenus::menuFor(row("RE", "FL", "1"))[3].submenu), "NoTotal WithTotal");

    // A user book has a code of exactly two digits: "64" is accepted, while a single digit, a
    // letter in second place or a leading blank is refused.
    for (const char *code : {"01", "63", "64"})
        EXPECT_TRUE(SourceMenus::isUserBook(QString::fromLatin1(code))) << code;
    for (const char *code : {"IN", "US", "7", "", "0A", " 07"})
        EXPECT_FALSE(SourceMenus::isUserBook(QString::fromLatin1(code))) << code;
}

TEST_F(SourceRowsTest, WhatADropOnEachRowDoes)
{
    SourceListModel rows;
    auto add = [&rows](const QString &caption, const char *kind, const char *menu,
                       const QModelIndex &parent = QModelIndex()) {
        SourceRow r;
        r.cells[SourceRow::Caption] = caption;
        r.cells[SourceRow::NodeKind] = QString::fromLatin1(kind);
        r.cells[SourceRow::MenuKind] = QString::fromLatin1(menu);
        return rows.appendRow(r, parent, true);
    };
    add("Base de données", "GDBT", "");
    add("Toutes les données", "DB", "NEW");
    const QModelIndex book = add("Quittances", "RE", "FL");
    add("L'Atelier", "RE", "", book);
    const QModelIndex cat = add("Catégories", "CAT", "NEW");
    add("Santé <b>", "SCAT", "", cat);
    const QModelIndex tags = add("Tags", "TAG", "NEW");
    add("car", "STAG", "FTAG", tags);
    add("Corbeille", "TR", "");
    add("Dernier mois", "OP", "");
    const struct
    {
        int row;
        // The argument is what the operation works with: the book's code for a move, the plain
        // caption for a category or tag. Row 3 is a sub-folder of the book, and a drop there goes
        // to the book under the book's name, not to "L'Atelier". The markup in "Santé <b>" must
        // come through unchanged.
        SourceTargets::Operation operation;
        const char *label;
        const char *argument;
    } cases[] = {
        {0, SourceTargets::Operation::None, "", ""},
        {1, SourceTargets::Operation::None, "", ""},
        {2, SourceTargets::Operation::MoveToBook, "Déplacez la sélection vers: |Quittances", "RE"},
        {3, SourceTargets::Operation::MoveToBook, "Déplacez la sélection vers: |Quittances", "RE"},
        {4, SourceTargets::Operation::None, "", ""},
        {5, SourceTargets::Operation::SetCategory, "Changer pour la catégorie: |Santé <b>", "Santé <b>"},
        {6, SourceTargets::Operation::None, "", ""},
        {7, SourceTargets::Operation::AddTag, "Ajouter le TAG: |car", "car"},
        {8, SourceTargets::Operation::MoveToTrash, "|Déplacez la sélection à la corbeille", ""},
        {9, SourceTargets::Operation::None, "", ""},
        {10, SourceTargets::Operation::None, "", ""},  // below the last row
    };
    for (const auto &c : cases) {
        const SourceTargets::Drop d = SourceTargets::dropOn(rows, c.row);
        EXPECT_EQ(d.operation, c.operation) << c.row;
        // Text and name are joined by a bar to show which part is which. For the trash the whole
        // sentence is the name and the text is empty. Rows that are no target are compared as an
        // empty string.
        EXPECT_EQ(d.isTarget() ? d.text + QLatin1Char('|') + d.name : QString(), QString::fromUtf8(c.label)) << c.row;
        EXPECT_EQ(d.argument, QString::fromUtf8(c.argument)) << c.row;
    }
}

TEST_F(SourceRowsTest, WhatADoubleClickGivesTheEntryForm)
{
    auto row = [](const char *caption, const char *kind, const char *menu = "") {
        SourceRow r;
        r.cells[SourceRow::Caption] = QString::fromUtf8(caption);
        r.cells[SourceRow::NodeKind] = QString::fromUtf8(kind);
        r.cells[SourceRow::MenuKind] = QString::fromUtf8(menu);
        return r;
    };
    // Lists the book and then only the fields that are set. The warranty has three states (unset,
    // on, off), and a negative contract means none.
    auto describe = [](const SourceTargets::EntryFill &f) {
        QStringList out{f.book};
        if (f.company)
            out << QStringLiteral("company=") + *f.company;
        if (f.reference)
            out << QStringLiteral("reference=") + *f.reference;
        if (f.category)
            out << QStringLiteral("category=") + *f.category;
        if (f.tag)
            out << QStringLiteral("tag=") + *f.tag;
        if (f.warranty)
            out << QStringLiteral("warranty=") + (*f.warranty ? QStringLiteral("on") : QStringLiteral("off"));
        if (f.contract >= 0)
            out << QStringLiteral("contract=") + QString::number(f.contract);
        return out.join(QLatin1Char(' '));
    };
    const struct
    {
        SourceRow row;
        // The option by which the book makes its sub-folders, 1 to 3 as in the conditions above.
        // It tells whether a sub-folder's caption is a company, a reference or a category. The
        // book row also gets option 1 but fills no company, because its menu kind "FL" marks it as
        // the book itself.
        int folderValue;
        const char *fill;
    } cases[] = {
        {row("Factures", "IN", "FL"), 1, "IN"},   // the book row: the book only
        {row("L'Atelier", "IN"), 1, "IN company=L'Atelier"},
        {row("Loyer", "RE"), 2, "RE reference=Loyer"},
        {row("Santé", "07"), 3, "07 category=Santé"},
        {row("Santé", "SCAT"), 0, "SCAT category=Santé"},
        {row("car", "STAG", "FTAG"), 0, "STAG tag=car"},
        {row("Encore sous garantie", "FLIW"), 0, "FLIW warranty=on"},
        {row("Fin de la garantie", "FLNW"), 0, "FLNW warranty=off"},
        {row("Expiré", "CNT4"), 0, "CNT4 contract=4"},
        {row("Corbeille", "TR"), 0, "TR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(SourceTargets::entryFill(c.row, c.folderValue)), QString::fromUtf8(c.fill));
}

// A plain TEST without the fixture, as this is arithmetic and needs neither archive nor language.
TEST(SourceBadge, WidthAndNumberOffset)
{
    const struct
    {
        double textWidth;
        int width;
        // The widths fit one and a half times the text plus 2, rounded down, but at least 26: a
        // text of 20 gives 32 and one of 7 stays at 26. The offsets fit half the spare width plus
        // 1, also rounded down: for 16.4 in 26 that is 4.8 + 1, so 5.
        int offset;
    } cases[] = {{0, 26, 14}, {7, 26, 10}, {16, 26, 6}, {16.4, 26, 5}, {20, 32, 7}, {33.3, 51, 9}};
    for (const auto &c : cases) {
        EXPECT_EQ(SourceTargets::badgeWidth(c.textWidth), c.width) << c.textWidth;
        EXPECT_EQ(SourceTargets::badgeNumberOffset(c.textWidth, c.width), c.offset) << c.textWidth;
    }
}
