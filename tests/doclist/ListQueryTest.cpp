// The statements behind the document list, run on a small archive in
// memory: which documents a selection lists, in which order, and the
// source-list counts.

#include "ListTestSupport.h"

#include "doclist/ListCounts.h"
#include "doclist/ListLoader.h"
#include "doclist/ListQuery.h"

#include <QRandomGenerator>

namespace {

struct Doc
{
    int id;
    QString typ;
    QString name;
    QString search;     // "<null>" for NULL
    bool toDel;
    QString itemDate;
    QStringList texts;  // extracted texts, one DocIndex row each
};

// 1 and 2 hold foo and bar in either order; 3 is in the trash; 4 and 5 tell
// literal characters from wildcards; 6 has an empty search text; 7 keeps
// its words in two extracted texts.
const QList<Doc> kDocs = {
    {1, "IN", "Beta", "foo bar", false, "2021-05-01", {}},
    {2, "RE", "alpha", "bar baz foo", false, "2019-01-01", {}},
    {3, "IN", "Gamma", "foo", true, "2022-01-01", {}},
    {4, "IN", "beta", "o neill a_b 100% c\\x", false, "2021-05-01", {}},
    {5, "IN", "Delta", "axb 1000", false, "", {"quux"}},
    {6, "IN", "delta", "", false, "2023-01-01", {}},
    {7, "RE", "Beta", "zzz", false, "2021-05-01", {"alpha words", "beta words"}},
};

class ListQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openMemoryArchive(db));
        for (const Doc &d : kDocs) {
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Typ, Name, Search, ToDel, ItemDate, Amount, "
                                                  "Currency) VALUES (?,?,?,?,?,?,?,?)"),
                                   {d.id, d.typ, d.name, d.search == "<null>" ? QVariant() : QVariant(d.search), d.toDel,
                                    d.itemDate, d.id * 10.5, QStringLiteral("CHF")}));
            for (const QString &t : d.texts)
                ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR) VALUES (?,?)"), {d.id, t}));
        }
    }

    // IDs the selection lists, in list order.
    QStringList listed(const ListQuery::Selection &s, const QString &orderBy = QStringLiteral(" order by Item.ID"))
    {
        const auto sql = ListQuery::idsStatement(s, orderBy);
        if (!sql)
            return {QStringLiteral("nothing")};
        return firstColumn(db, sql->text, sql->values);
    }

    Database db;
};

// The source list's "all documents" row marked, as the source list writes
// its condition.
ListQuery::Selection marked(const QString &search, bool searchAll = false)
{
    return ListQuery::fromSourceRows({sourceRow("DB", "1", StoreSchema::notInTrashAnd(QStringLiteral("Typ IS NOT 'XX'")))},
                                     search, searchAll);
}

} // namespace

TEST(ListQueryText, OrderClausesComeFromTheFixedTables)
{
    struct Case
    {
        int value;
        bool descending;
        QString defaultClause;
        QString headerClause;
    };
    const QList<Case> cases = {
        {0, false, " order by SaveDate", " order by Typ"},
        {1, true, " order by ItemDate DESC", " order by upper(Name) DESC"},
        {2, false, " order by upper(Name)", " order by upper(Info)"},
        {5, true, " order by Amount DESC", " order by ItemDate2 DESC"},
        {8, true, "", " order by ContractDate DESC"},
        {6, true, "", " order by Amount DESC"},
        {-1, true, "", ""},
        {9, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ListQuery::defaultSortClause(c.value, c.descending), c.defaultClause);
        EXPECT_EQ(ListQuery::headerSortClause(c.value, c.descending), c.headerClause);
    }
    // The list's own order ends with the ID, in the order's direction.
    EXPECT_EQ(ListQuery::orderBy({1, true}, 1, false), " order by upper(Name) DESC, Item.ID DESC");
    EXPECT_EQ(ListQuery::orderBy({}, 1, true), " order by ItemDate DESC, Item.ID DESC");
    EXPECT_EQ(ListQuery::orderBy({}, 7, true), " order by Item.ID");
}

TEST(ListQueryText, SearchWordsAndPatterns)
{
    const QList<QPair<QString, QStringList>> words = {
        {"Foo  bar", {"foo", "bar"}},
        {"fact facture", {"facture"}},       // a word inside another adds nothing
        {"bar Bar BAR", {"bar"}},
        {"Élève, O'Neill", {"eleve.", "o", "neill"}},
        {"??%% ;:()", {}},
        {"", {}},
    };
    for (const auto &w : words)
        EXPECT_EQ(ListQuery::searchWords(w.first), w.second) << w.first.toStdString();
    EXPECT_EQ(ListQuery::likePattern("a_b"), "%a\\_b%");
    EXPECT_EQ(ListQuery::likePattern("50%"), "%50\\%%");
    EXPECT_EQ(ListQuery::likePattern("c\\x"), "%c\\\\x%");
    EXPECT_EQ(ListQuery::likePattern(""), "%%");
}

TEST_F(ListQueryTest, PatternsMatchTheirCharactersLiterally)
{
    db.exec(QStringLiteral("DELETE FROM Item"));
    const QStringList texts = {"a_b", "axb", "50%", "500", "c\\x", "cx", "it's"};
    for (const QString &t : texts)
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Search) VALUES (?)"), {t}));
    const QList<QPair<QString, QStringList>> cases = {
        {"a_b", {"a_b"}}, {"50%", {"50%"}}, {"c\\x", {"c\\x"}}, {"'", {"it's"}}, {"x", {"axb", "c\\x", "cx"}},
    };
    for (const auto &c : cases) {
        QVariantList values;
        const QString term = ListQuery::searchTerm(ListQuery::likePattern(c.first), false, values);
        EXPECT_EQ(firstColumn(db, "SELECT Search FROM Item WHERE " + term + " ORDER BY ID", values), c.second)
            << c.first.toStdString();
    }
}

TEST_F(ListQueryTest, SelectionsListTheirDocuments)
{
    using S = ListQuery::Selection;
    const auto fromRows = [](const QList<SourceRow> &rows, const QString &search = QString()) {
        return ListQuery::fromSourceRows(rows, search, false);
    };
    S given = marked("zzz");
    given.given = {"Item.ID IN (?,?)", {1, 3}};
    const QList<QPair<S, QStringList>> cases = {
        {marked("Foo bar"), {"1", "2"}},                // every word, in any order, outside the trash
        {marked("foo"), {"1", "2"}},
        {marked("a_b"), {"4"}},                          // not "axb"
        {marked("100%"), {"4", "5"}},                    // "%" is dropped by the normal form
        {marked("?% ;:()"), {"1", "2", "4", "5", "6", "7"}}, // no word: no search condition
        {marked("quux"), {}},
        {marked("quux", true), {"5"}},                   // the extracted texts too
        {marked("alpha beta", true), {"7"}},             // words in different extracted texts
        {marked("words", true), {"7"}},                  // one row for two matching texts
        {fromRows({sourceRow("GT", "", ""), sourceRow("IN", "1", "Not ToDel AND Typ=?", {"IN"}),
                   sourceRow("OP", "2", "ItemDate>=?", {"2021-01-01"})}),
         {"1", "4", "6"}},
        {fromRows({sourceRow("TR", "1", "ToDel"), sourceRow("OP", "2", "ItemDate>=?", {"2030-01-01"})}), {"3"}},
        {fromRows({sourceRow("DB", "1", "Typ=? OR Typ=?", {"RE", "IN"}), sourceRow("OP", "2", "ToDel")}),
         {"3"}},                                          // each condition in its own parentheses
        {given, {"1", "3"}},                              // a given condition replaces the rest
        {fromRows({sourceRow("DB", "", "Not ToDel")}), {"nothing"}},    // no row marked "1"
        {fromRows({sourceRow("GDBT", "1", "")}), {"nothing"}},          // a marked row without condition
    };
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(listed(cases[i].first), cases[i].second) << "case " << i;
}

TEST_F(ListQueryTest, EqualKeysKeepTheirIdOrderInTheOrdersDirection)
{
    const ListQuery::Selection all = marked("");
    EXPECT_EQ(listed(all, ListQuery::orderBy({1, false}, 1, true)), QStringList({"2", "1", "4", "7", "5", "6"}));
    EXPECT_EQ(listed(all, ListQuery::orderBy({1, true}, 1, false)), QStringList({"6", "5", "7", "4", "1", "2"}));
    // A document without date comes first going up, last going down.
    EXPECT_EQ(listed(all, ListQuery::orderBy({}, 1, true)), QStringList({"6", "7", "4", "1", "2", "5"}));
}

TEST(ListQueryByIndex, FirstRowsAlongTheIndexAreTheListsFirstRowsOrSayNothing)
{
    // 300 documents whose dates repeat (ties broken by the ID), with NULL
    // and empty dates among them; one in 9 in the trash, one in 7 without a
    // trash flag, one in 5 holding "foo", one in 100 holding "rare".
    Database db;
    ASSERT_TRUE(openMemoryArchive(db));
    for (const QString &sql : StoreSchema::listIndexes())
        ASSERT_TRUE(db.exec(sql));
    for (int id = 1; id <= 300; ++id) {
        const QVariant itemDate = id % 37 == 0 ? QVariant() : id % 41 == 0 ? QVariant(QString())
                                                                           : QVariant(QStringLiteral("2020-01-%1").arg(id % 23 + 1, 2, 10, QLatin1Char('0')));
        const QVariant saveDate = id % 53 == 0 ? QVariant() : QVariant(QStringLiteral("2021-%1-01").arg(id % 11 + 1, 2, 10, QLatin1Char('0')));
        const QString search = QStringLiteral("doc%1%2%3").arg(id).arg(id % 5 == 0 ? " foo" : "").arg(id % 100 == 0 ? " rare" : "");
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Typ, SaveDate, ItemDate, Search, ToDel, Amount, Currency) "
                                              "VALUES (?,?,?,?,?,?,?,?)"),
                               {id, QStringLiteral("IN"), saveDate, itemDate, search,
                                id % 9 == 0 ? QVariant(true) : id % 7 == 0 ? QVariant() : QVariant(false), id * 1.5,
                                QStringLiteral("CHF")}));
    }
    auto ids = [&](const ListQuery::Sql &sql) { return firstColumn(db, sql.text, sql.values); };
    const QList<ListQuery::Selection> selections = {
        marked(""), marked("foo"), marked("rare"), marked("foo doc1"),
        ListQuery::fromSourceRows({sourceRow("TR", "1", "ToDel")}, QString(), false)};
    int taken = 0;
    // The two dates, and no default order: by ID, along the table itself.
    for (int key : {0, 1, -1}) {
        for (bool descending : {false, true}) {
            const QString order = ListQuery::orderBy({}, key, descending);
            ASSERT_TRUE(ListQuery::orderIndexStatement(order)) << order.toStdString();
            EXPECT_EQ(firstColumn(db, ListQuery::orderIndexStatement(order)->text,
                                  ListQuery::orderIndexStatement(order)->values),
                      QStringList{QStringLiteral("1")});
            for (const ListQuery::Selection &selection : selections) {
                for (int limit : {1, 5, 100}) {
                    for (int window : {1, 10, 60, 1000}) {
                        SCOPED_TRACE(QStringLiteral("%1 search '%2' limit %3 window %4")
                                         .arg(order, selection.searchText).arg(limit).arg(window)
                                         .toStdString());
                        const QStringList whole = ids(*ListQuery::firstRowsStatement(selection, order, limit));
                        const auto byIndex = ListQuery::firstRowsByIndex(selection, order, limit, window);
                        ASSERT_TRUE(byIndex);
                        const QStringList along = ids(*byIndex);
                        if (along.size() >= limit) {
                            EXPECT_EQ(along, whole);
                            ++taken;
                        }
                        // Going down the NULL dates come last: a window over
                        // every document always finds the rows there.
                        if (descending && window >= 300 && whole.size() == limit) {
                            EXPECT_EQ(along, whole);
                        }
                        // The loader's choice is always the list's first rows.
                        ListLoader::First first;
                        QString error;
                        ASSERT_TRUE(ListLoader::readFirst(db, byIndex, limit,
                                                          *ListQuery::firstRowsStatement(selection, order, limit), &first,
                                                          &error));
                        QStringList read;
                        for (const ListRecord &r : first.rows)
                            read << r.id;
                        EXPECT_EQ(read, whole);
                        // Fewer rows than the limit are the whole list: the
                        // loader that takes them has no IDs left to read.
                        EXPECT_EQ(first.whole, whole.size() < limit);
                        ListLoader loader;
                        loader.adoptFirst(first, [](const ListRecord &) {});
                        EXPECT_EQ(loader.isStarted(), first.whole);
                        EXPECT_EQ(loader.count(), 0);

                        // Given the IDs' statement, the loader reads the IDs
                        // of the whole list where the walk fails, and the
                        // first rows by them: the same rows, then the same
                        // rest, and no other statement over every document.
                        const auto idsSql = ListQuery::idsStatement(selection, order);
                        const auto firstSql = ListQuery::firstRowsStatement(selection, order, limit);
                        ListLoader::First withIds;
                        ASSERT_TRUE(ListLoader::readFirst(db, byIndex, std::nullopt, limit, *firstSql, idsSql, &withIds,
                                                          &error));
                        EXPECT_FALSE(std::any_of(withIds.ran.cbegin(), withIds.ran.cend(), [&](const ListQuery::Sql &s) {
                            return s.text == firstSql->text;
                        }));
                        EXPECT_EQ(withIds.whole, whole.size() < limit);
                        QStringList all;
                        ListLoader rest;
                        rest.adoptFirst(withIds, [&](const ListRecord &r) { all << r.id; });
                        EXPECT_EQ(all, whole);
                        const bool walked = along.size() >= limit;
                        EXPECT_EQ(rest.isStarted(), !walked);
                        if (walked) {
                            ASSERT_TRUE(rest.start(db, *idsSql, &error));
                        }
                        ASSERT_TRUE(rest.read(db, 0, 1000, [&](const ListRecord &r) { all << r.id; }, &error));
                        EXPECT_EQ(all, ids(*idsSql));
                    }
                }
            }
        }
    }
    EXPECT_GT(taken, 50);   // the fast path is taken, not only the fallback

    // The walk along the index needs no sorting; the whole list and the
    // fallback read every document and sort, never walking the index.
    auto explain = [&](const ListQuery::Sql &sql) {
        Statement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql.text);
        st.bindAll(sql.values);
        QStringList details;
        while (st.next())
            details << st.text(3);
        return details.join(QStringLiteral(" / "));
    };
    for (bool descending : {false, true}) {
        const QString order = ListQuery::orderBy({}, 0, descending);
        const QString along = explain(*ListQuery::firstRowsByIndex(marked("foo"), order, 100, 4000));
        EXPECT_TRUE(along.contains(QStringLiteral("USING INDEX idx_ItemSaveDate"))) << along.toStdString();
        EXPECT_FALSE(along.contains(QStringLiteral("TEMP B-TREE"))) << along.toStdString();
        for (const QString &scan : {explain(*ListQuery::firstRowsStatement(marked("foo"), order, 100)),
                                    explain(*ListQuery::idsStatement(marked("foo"), order))})
            EXPECT_FALSE(scan.contains(QStringLiteral("idx_ItemSaveDate"))) << scan.toStdString();
    }
    // By ID alone the walk goes along the table's own order.
    const QString along = explain(*ListQuery::firstRowsByIndex(marked("foo"), ListQuery::orderBy({}, -1, false), 100, 4000));
    EXPECT_TRUE(along.contains(QStringLiteral("USING INTEGER PRIMARY KEY"))) << along.toStdString();
    EXPECT_FALSE(along.contains(QStringLiteral("TEMP B-TREE"))) << along.toStdString();
    // An order without an index, and an archive without one.
    EXPECT_FALSE(ListQuery::orderIndexStatement(ListQuery::orderBy({}, 2, false)));
    EXPECT_FALSE(ListQuery::firstRowsByIndex(marked(""), ListQuery::orderBy({5, false}, 0, false), 100, 4000));
    ASSERT_TRUE(db.exec(QStringLiteral("DROP INDEX idx_ItemSaveDate")));
    const auto noIndex = ListQuery::orderIndexStatement(ListQuery::orderBy({}, 0, true));
    EXPECT_EQ(firstColumn(db, noIndex->text, noIndex->values), QStringList());
}

TEST(ListQueryByIndex, AWalkOverEveryDocumentIsTheWholeAnswer)
{
    // 60 documents, every date set; one in 5 holding "foo", one in 50 "rare".
    Database db;
    ASSERT_TRUE(openMemoryArchive(db));
    for (const QString &sql : StoreSchema::listIndexes())
        ASSERT_TRUE(db.exec(sql));
    for (int id = 1; id <= 60; ++id) {
        const QString search = QStringLiteral("doc%1%2%3").arg(id).arg(id % 5 == 0 ? " foo" : "").arg(id % 50 == 0 ? " rare" : "");
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (ID, Typ, SaveDate, ItemDate, Search, ToDel) VALUES (?,?,?,?,?,0)"),
                               {id, QStringLiteral("IN"), QStringLiteral("2021-%1-01").arg(id % 11 + 1, 2, 10, QLatin1Char('0')),
                                QStringLiteral("2020-01-%1").arg(id % 23 + 1, 2, 10, QLatin1Char('0')), search}));
    }
    auto ids = [&](const ListQuery::Sql &sql) { return firstColumn(db, sql.text, sql.values); };
    auto covered = [&](const QString &order, int window) {
        const auto sql = ListQuery::firstRowsByIndexComplete(order, window);
        return sql && ids(*sql) == QStringList{QStringLiteral("1")};
    };
    // Whether the walk covered every document: the window holds them all,
    // and no key is NULL (the walk's range leaves NULL keys out, first or last).
    struct Case
    {
        const char *what;
        const char *sql;
        int window;
        bool complete;
    };
    const QList<Case> cases = {
        {"window over every document", "", 60, true},
        {"window larger", "", 4000, true},
        {"one document past the window", "", 59, false},
        {"a NULL key", "UPDATE Item SET SaveDate=NULL, ItemDate=NULL WHERE ID=31", 4000, false},
        {"the NULL key's document gone", "DELETE FROM Item WHERE ID=31", 4000, true},
    };
    int oneStatement = 0;
    for (const Case &c : cases) {
        if (*c.sql) {
            ASSERT_TRUE(db.exec(QString::fromLatin1(c.sql)));
        }
        for (int key : {0, 1}) {
            for (bool descending : {false, true}) {
                const QString order = ListQuery::orderBy({}, key, descending);
                SCOPED_TRACE(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.what), order).toStdString());
                EXPECT_EQ(covered(order, c.window), c.complete);
                for (const ListQuery::Selection &selection : {marked(""), marked("foo"), marked("rare"), marked("none")}) {
                    const auto whole = ListQuery::firstRowsStatement(selection, order, 100);
                    const auto walk = ListQuery::firstRowsByIndex(selection, order, 100, c.window);
                    ListLoader::First first;
                    QString error;
                    ASSERT_TRUE(ListLoader::readFirst(db, walk, ListQuery::firstRowsByIndexComplete(order, c.window), 100,
                                                      *whole, &first, &error));
                    QStringList read;
                    for (const ListRecord &r : first.rows)
                        read << r.id;
                    // Always the list's first rows; the whole statement runs
                    // only when the walk did not cover every document.
                    EXPECT_EQ(read, ids(*whole));
                    const bool wholeRan = std::any_of(first.ran.cbegin(), first.ran.cend(), [&](const ListQuery::Sql &s) {
                        return s.text == whole->text;
                    });
                    EXPECT_EQ(wholeRan, !c.complete);
                    oneStatement += wholeRan ? 0 : 1;
                    // Under 100 documents every list is whole at once.
                    EXPECT_TRUE(first.whole);
                }
            }
        }
    }
    EXPECT_GT(oneStatement, 0);
    EXPECT_FALSE(ListQuery::firstRowsByIndexComplete(ListQuery::orderBy({}, 2, false), 4000));   // no index serves it
}

TEST_F(ListQueryTest, ThousandsOfSearchWordsStayOneValidStatement)
{
    // 1,250 distinct three-letter words: 5,000 characters typed or pasted.
    QStringList words;
    QRandomGenerator rng(7);
    QSet<QString> seen;
    while (words.size() < 1250) {
        QString w;
        for (int k = 0; k < 3; ++k)
            w += QChar(u'a' + rng.bounded(26));
        if (!seen.contains(w)) {
            seen.insert(w);
            words << w;
        }
    }
    const QString text = words.join(' ');
    ASSERT_EQ(text.size(), 4999);
    EXPECT_EQ(listed(marked(text)), QStringList());
    EXPECT_EQ(listed(marked(text, true)), QStringList());
    const auto lengths = ListQuery::lengthsStatement(marked(text));
    EXPECT_EQ(firstColumn(db, lengths->text, lengths->values), QStringList({""}));
}

TEST_F(ListQueryTest, LengthsCoverTheWholeResult)
{
    const auto sql = ListQuery::lengthsStatement(marked(""));
    Statement st = db.prepare(sql->text);
    ASSERT_TRUE(st.bindAll(sql->values) && st.next());
    EXPECT_EQ(st.integer(0), 5);   // "alpha", "Delta", …
    EXPECT_EQ(st.integer(3), 4);   // 73.5 as the database writes it
}

TEST_F(ListQueryTest, CountsOfTheSourceRows)
{
    const QList<SourceRow> rows = {
        sourceRow("GDBT", "", ""),                                 // heading: left alone
        sourceRow("DB", "1", "Not ToDel"),
        sourceRow("TR", "", "ToDel"),
        sourceRow("IN", "", "Not ToDel AND Typ=?", {"IN"}),
        sourceRow("OP", "", "ItemDate>=?", {"2021-01-01"}),        // date rows leave the trash out
        sourceRow("ZZ", "", "Typ=?", {"ZZ"}),                       // no document: "0"
        sourceRow("XX", "", "NoSuchColumn=?", {1}),                 // rejected: ""
    };
    QList<std::optional<SqlFilter>> conditions;
    for (const SourceRow &r : rows)
        conditions << ListQuery::countCondition(r);
    const auto count = [&](const QString &search, bool searchAll, int radio) {
        QStringList out;
        for (const auto &c : ListCounts::count(db, conditions, ListQuery::countSearch(search, searchAll, radio)))
            out << (c ? *c : QStringLiteral("-"));
        return out;
    };
    EXPECT_EQ(count("", false, 0), QStringList({"-", "6", "1", "4", "4", "0", ""}));
    EXPECT_EQ(count("", true, 1), count("", false, 0));      // "%%" matches every search text
    EXPECT_EQ(count("foo bar", false, 1), QStringList({"-", "1", "0", "1", "1", "0", ""}));  // one phrase
    EXPECT_EQ(count("a_b", false, 1), QStringList({"-", "1", "0", "1", "1", "0", ""}));
    EXPECT_EQ(count("words", true, 1), QStringList({"-", "1", "0", "0", "1", "0", ""}));
    EXPECT_EQ(count("words", true, 0), count("", false, 0)); // the scope counts only with the option
}

TEST_F(ListQueryTest, FolderRowsCountedTogetherCountAsEachAlone)
{
    // A book's companies and the years: each folder in one grouped pass.
    QList<SourceRow> rows;
    for (const char *name : {"Beta", "beta", "Gamma", "Delta", "delta", "Nobody", "", "O'Neill"}) {
        SourceRow r = sourceRow("IN", "", "Not ToDel AND Typ=? AND Name=?", {"IN", QString::fromUtf8(name)});
        r.groupColumn = "Name";
        rows << r;
    }
    for (const char *year : {"2021", "2019", "2022", "", "1999"}) {
        SourceRow r = sourceRow("OF", "", "strftime('%Y',ItemDate)=?", {QString::fromUtf8(year)});
        r.groupColumn = "strftime('%Y',ItemDate)";
        rows << r;
    }
    QList<std::optional<SqlFilter>> together, alone;
    for (SourceRow r : rows) {
        together << ListQuery::countCondition(r);
        r.groupColumn.clear();
        alone << ListQuery::countCondition(r);
    }
    int passes = 0;
    const auto count = [&](const QList<std::optional<SqlFilter>> &conditions, const QString &search, bool searchAll) {
        QStringList out;
        for (const auto &c : ListCounts::count(db, conditions, ListQuery::countSearch(search, searchAll, 1),
                                               [&](const QString &sql, const QVariantList &) {
                                                   passes += sql.contains(" GROUP BY 1") ? 1 : 0;
                                               }))
            out << (c ? *c : QStringLiteral("-"));
        return out;
    };
    EXPECT_EQ(count(together, "", false),
              QStringList({"1", "1", "0", "1", "1", "0", "0", "0", "3", "1", "0", "0", "0"}));
    EXPECT_EQ(passes, 2);
    for (const auto &[search, all] : {std::pair{"", false}, {"foo", false}, {"words", true}, {"a_b", false}})
        EXPECT_EQ(count(together, search, all), count(alone, search, all)) << search;
}

TEST(ListCountsMany, MoreRowsThanOneStatementCounts)
{
    Database db;
    ASSERT_TRUE(openMemoryArchive(db));
    for (int i = 0; i < 5; ++i)
        db.execute(QStringLiteral("INSERT INTO Item (Typ) VALUES (?)"), {QString::number(i % 3)});
    QList<std::optional<SqlFilter>> conditions;
    for (int i = 0; i < ListCounts::PerStatement * 2 + 5; ++i)
        conditions << SqlFilter{QStringLiteral("(Typ=?)"), {QString::number(i % 4)}};
    const auto counts = ListCounts::count(db, conditions, std::nullopt);
    ASSERT_EQ(counts.size(), conditions.size());
    for (int i = 0; i < counts.size(); ++i)
        EXPECT_EQ(*counts[i], QString::number(i % 4 == 3 ? 0 : (i % 4 == 2 ? 1 : 2))) << i;
}

// A list found empty needs no read for a selection it narrows: every
// document the narrower one lists is one the wider lists. Each case is run
// through the real statements: where the rule says it narrows, the later
// list lies inside the earlier; where the later finds what the earlier did
// not, the rule must say no.
TEST_F(ListQueryTest, ASearchNarrowsAnotherOnlyWhereItsMatchIsImplied)
{
    using S = ListQuery::Selection;
    const auto rows = [](const QString &kind, const QString &sql, const QString &search, bool all = false,
                         const SqlFilter &date = {}) {
        QList<SourceRow> r{sourceRow(kind, "1", sql)};
        if (!date.isEmpty())
            r << sourceRow("OP", "2", date.sql, date.values);
        return ListQuery::fromSourceRows(r, search, all);
    };
    const QString notTrash = StoreSchema::notInTrashAnd(QStringLiteral("Typ IS NOT 'XX'"));
    S given = marked("foo");
    given.given = {"Item.ID IN (?,?)", {1, 3}};
    const SqlFilter clock{"ItemDate<=date('now')", {}};
    struct Case
    {
        S earlier;
        S later;
        bool narrows;
        bool wrongIfTaken = false;   // the earlier finds nothing, the later finds something
    };
    const QList<Case> cases = {
        {marked("quu", true), marked("quux", true), true},          // typed on
        {marked("uux", true), marked("quux", true), true},          // a word is found anywhere in a text
        {marked("zygo", true), marked("zygomorph", true), true},
        {marked("fo"), marked("foo bar"), true},                    // a word more
        {marked("foo zz"), marked("foo zzz"), true},                // several words, the last typed on
        {marked("foo bar"), marked("foobar"), true},                // both words inside the one
        {marked("Élè"), marked("élève"), true},                     // the normal form of both
        {marked("O'Ne"), marked("o neill"), true},
        {marked("a_b"), marked("a_bc"), true},                      // "_" is no wildcard
        {marked(""), marked("zzz"), true},                          // no word before
        {marked("foobar"), marked("foo bar"), false, true},         // two words are not one
        {marked("1000x"), marked("1000"), false, true},             // a word's end taken back
        {marked("quux"), marked("quux", true), false, true},        // the extracted texts too now
        {marked("quux", true), marked("quux"), false},              // another scope
        {marked("zzz"), marked(""), false},                         // the search cleared
        {rows("TR", "ToDel", "bar"), marked("bar"), false, true},   // another source row
        {rows("DB", notTrash, "foo", false, {"ItemDate>=?", {"2030-01-01"}}), rows("DB", notTrash, "foo"), false,
         true},                                                     // another date row
        {rows("DB", notTrash, "foo", false, {"ItemDate>=?", {"2030-01-01"}}),
         rows("DB", notTrash, "foo", false, {"ItemDate>=?", {"2020-01-01"}}), false, true},   // its value
        {rows("DB", notTrash, "foo", false, clock), rows("DB", notTrash, "foo bar", false, clock), false},   // the clock
        {given, given, false},                                      // a given condition
    };
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(ListQuery::narrows(c.earlier, c.later), c.narrows);
        const QStringList earlier = listed(c.earlier), later = listed(c.later);
        if (c.narrows) {
            for (const QString &id : later)
                EXPECT_TRUE(earlier.contains(id)) << id.toStdString();
        }
        if (c.wrongIfTaken) {
            EXPECT_TRUE(earlier.isEmpty());
            EXPECT_FALSE(later.isEmpty());
        }
    }

    // Kept in mind with the archive's stamp: any other stamp covers nothing.
    ListQuery::NothingFound none;
    const ListQuery::ArchiveStamp stamp{"/a/Archive.vellumrydb", &db, 7, 2};
    EXPECT_FALSE(none.covers(marked("zygomorph", true), stamp));
    none.remember(marked("zygo", true), stamp);
    EXPECT_TRUE(none.covers(marked("zygomorph", true), stamp));
    EXPECT_FALSE(none.covers(marked("zyg", true), stamp));
    ListQuery::ArchiveStamp others[4] = {stamp, stamp, stamp, stamp};
    others[0].path = "/a/Other.vellumrydb";
    others[1].connection = nullptr;
    others[2].dataVersion = 8;   // a commit since
    others[3].setups = 3;
    for (const ListQuery::ArchiveStamp &other : others)
        EXPECT_FALSE(none.covers(marked("zygomorph", true), other));
    none.forget();
    EXPECT_FALSE(none.covers(marked("zygomorph", true), stamp));
    // Only a search is answered without a read.
    const S trash = rows("TR", "ToDel", "");
    none.remember(trash, stamp);
    EXPECT_TRUE(ListQuery::narrows(trash, trash));
    EXPECT_FALSE(none.covers(trash, stamp));
    EXPECT_TRUE(none.covers(rows("TR", "ToDel", "foo"), stamp));
}

// Typed on faster than a read of the extracted texts takes: the keys after a
// word's beginning wait for that beginning's read rather than give it up,
// and once it finds nothing no later key of the word reads any text. A read
// that found something, was given up, or began before a commit answers no
// one; a key taken back or another scope reads for itself.
TEST(ListQueryNothingFound, KeysTypedDuringAReadWaitForItsAnswer)
{
    const ListQuery::ArchiveStamp stamp{"/a/Archive.vellumrydb", nullptr, 7, 2};
    ListQuery::ArchiveStamp committed = stamp;
    committed.dataVersion = 8;
    const QString word = QStringLiteral("abonnement");

    for (const bool foundNothing : {true, false}) {
        SCOPED_TRACE(foundNothing);
        ListQuery::NothingFound none;
        EXPECT_FALSE(none.awaits(marked("abo", true), stamp));
        none.reading(marked("ab", true), stamp);
        // Every key typed while "ab" is read waits: it starts no read.
        for (int n = 3; n <= word.size(); ++n) {
            EXPECT_TRUE(none.awaits(marked(word.left(n), true), stamp)) << n;
            EXPECT_FALSE(none.covers(marked(word.left(n), true), stamp)) << n;
        }
        EXPECT_TRUE(none.awaits(marked("ab rien", true), stamp));
        for (const auto &other : {marked("a", true), marked("abo", false), marked("", true), marked("xab", false)})
            EXPECT_FALSE(none.awaits(other, stamp)) << other.searchText.toStdString();
        EXPECT_FALSE(none.awaits(marked("abo", true), committed));

        none.readEnded(foundNothing);
        for (int n = 3; n <= word.size(); ++n) {
            EXPECT_FALSE(none.awaits(marked(word.left(n), true), stamp)) << n;
            EXPECT_EQ(none.covers(marked(word.left(n), true), stamp), foundNothing) << n;
        }
        EXPECT_FALSE(none.covers(marked(word, true), committed));
        // Only the read under way ends.
        none.readEnded(true);
        EXPECT_EQ(none.covers(marked(word, true), stamp), foundNothing);
    }

    // A read given up, or forgotten with the archive, answers no one.
    ListQuery::NothingFound none;
    none.reading(marked("ab", true), stamp);
    none.readEnded(false);
    EXPECT_FALSE(none.covers(marked("abo", true), stamp));
    none.reading(marked("ab", true), stamp);
    none.forget();
    EXPECT_FALSE(none.awaits(marked("abo", true), stamp));
    none.readEnded(true);
    EXPECT_FALSE(none.covers(marked("abo", true), stamp));
}
