// The company suggestion: keyword matches, names found in the text, the
// ranking and the decision; the in-memory keyword index against the SQL it
// stands for.

#include "TextArchive.h"

#include "ArchiveFixture.h"
#include "app/KtModuleText.h"
#include "textindex/CompanySuggester.h"
#include "textindex/CompanySuggestion.h"
#include "textindex/KeywordIndex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

using namespace CompanySuggestion;

namespace {

QStringList texts(const QList<Candidate> &list)
{
    QStringList out;
    for (const Candidate &c : list)
        out << c.text();
    return out;
}

QList<CompanyName> namesOf(const QStringList &stored)
{
    QList<CompanyName> out;
    for (const QString &s : stored)
        out.append({s, KtModule::SubClearString(s, false)});
    return out;
}

QString repeated(const QString &word, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << word;
    return parts.join(QStringLiteral(" x "));
}

} // namespace

TEST(SuggestionStage1Test, SharesThresholdsAndTheDecision)
{
    struct Case {
        const char *what;
        QList<KeywordRow> rows;
        QStringList list;
        bool decided;
    };
    const QList<Case> cases = {
        {"12 % does not enter", {{1, "Coop", 12}}, {}, false},
        {"13 % enters, open", {{1, "Coop", 13}}, {"0013%|Coop|1"}, false},
        {"a single 32 % stays open", {{1, "Coop", 32}}, {"0032%|Coop|1"}, false},
        {"a single 33 % decides", {{1, "Coop", 33}}, {"0033%|Coop|1"}, true},
        {"80 against 59 decides", {{1, "Coop", 80}, {2, "Migros", 59}}, {"0080%|Coop|1"}, true},
        {"80 against 60 stays open", {{1, "Coop", 80}, {2, "Migros", 60}}, {"0060%|Migros|2", "0080%|Coop|1"}, false},
        {"one company 40 then 70", {{1, "Coop", 40}, {2, "Coop", 70}}, {"0070%|Coop|2"}, true},
        {"one company 70 then 40", {{2, "Coop", 70}, {1, "Coop", 40}}, {"0070%|Coop|2"}, true},
        {"names compared without case", {{1, "Coop", 40}, {2, "COOP", 70}}, {"0070%|COOP|2"}, true},
        {"the first of equal shares stays", {{5, "Coop", 50}, {6, "Coop", 50}}, {"0050%|Coop|5"}, true},
        // Fnac would have left the choice open (100 × 0.75 < 90), had it been read.
        {"100 stops the reading", {{1, "Coop", 30}, {2, "Migros", 100}, {3, "Fnac", 90}}, {"0100%|Migros|2"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Stage1 s = stage1(c.rows);
        EXPECT_EQ(texts(s.list), c.list);
        EXPECT_EQ(s.decided, c.decided);
        EXPECT_EQ(s.fallback, c.list.isEmpty() ? QString() : s.list.last().name);
    }
}

TEST(SuggestionOrderTest, ScoresSortAsNumbersThenKindThenName)
{
    QList<Candidate> list = {{10000, Kind::Words, "Z", 1}, {9999, Kind::Words, "A", 1}, {-5, Kind::Name, "B", 9},
                             {-200, Kind::Name, "C", 120}, {50, Kind::Words, "D", 3}, {50, Kind::Keywords, "E", 7},
                             {50, Kind::Name, "a", 4}, {50, Kind::Name, "B", 2}};
    sort(list);
    EXPECT_EQ(texts(list), QStringList({"-0200F|C|120", "-0005F|B|9", "0050%|E|7", "0050F|a|4", "0050F|B|2",
                                        "0050S|D|3", "9999S|A|1", "10000S|Z|1"}));
    EXPECT_EQ(fieldCount(QStringLiteral("ab"), QStringLiteral("abab aab")), 4);
    EXPECT_EQ(fieldCount(QStringLiteral("aa"), QStringLiteral("aaa")), 2); // without overlap
    EXPECT_EQ(fieldCount(QStringLiteral("Coop"), QStringLiteral("0013%|coop|1|0020F|COOP|3"), Qt::CaseInsensitive), 3);
}

TEST(SuggestionStage2Test, NamesFoundWholeScoreByLengthAndPosition)
{
    // 4 characters at position 1: 996; 10 characters at position 120: -200.
    const QString page = QStringLiteral("coop ") + QString(113, QLatin1Char('y')) + QStringLiteral(" garage lac");
    ASSERT_EQ(page.indexOf(QStringLiteral("garage lac")), 119);
    QList<Candidate> list;
    QString fallback;
    stage2(list, fallback, page, namesOf({"Coop", "Garage Lac", "Migros"}));
    // Different companies: the higher score wins alone.
    EXPECT_EQ(texts(list), QStringList({"0996F|Coop|1"}));
    EXPECT_EQ(fallback, QStringLiteral("Coop"));

    list.clear();
    fallback.clear();
    stage2(list, fallback, page, namesOf({"Garage Lac"}));
    EXPECT_EQ(texts(list), QStringList({"-0200F|Garage Lac|120"}));

    // A name that normalises to nothing is never found.
    list.clear();
    fallback.clear();
    stage2(list, fallback, page, {{QStringLiteral("%?"), QString()}});
    EXPECT_TRUE(list.isEmpty());
}

TEST(SuggestionStage2Test, WordsOfANameAddUpAboveTen)
{
    struct Case {
        int first, second; // occurrences of "rossi" and "fils"
        QStringList list;
    };
    const QList<Case> cases = {
        {6, 4, {"0012S|Garage Rossi Fils|1"}},
        {5, 4, {"0011S|Garage Rossi Fils|1"}},
        {4, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        // "garage" is a word of two characters or more... of the name too:
        // keep it out of the page, so only the two others count.
        const QString page = repeated(QStringLiteral("rossi"), c.first) + QStringLiteral(" x ")
                             + repeated(QStringLiteral("fils"), c.second);
        QList<Candidate> list;
        QString fallback;
        stage2(list, fallback, page, namesOf({"Garage Rossi Fils"}));
        EXPECT_EQ(texts(list), c.list);
    }
    // Words of two characters or fewer are never looked for.
    QList<Candidate> list;
    QString fallback;
    stage2(list, fallback, QStringLiteral("ab cd ab cd ab cd ab cd ab cd ab cd"), namesOf({"AB CD EF"}));
    EXPECT_TRUE(list.isEmpty());
    // Phrases count by their length: "rossi fils" twice (10 × 3) plus the
    // words (3 + 3); "sa" is too short to be a word.
    stage2(list, fallback, QStringLiteral("rossi fils y rossi fils"), namesOf({"Rossi Fils SA"}));
    EXPECT_EQ(texts(list), QStringList({"0036S|Rossi Fils SA|1"}));
}

TEST(SuggestionStage2Test, BothStagesCompeteInTheRanking)
{
    // A words-found entry replaces the lower keyword entry of its company.
    QList<Candidate> list = {{20, Kind::Keywords, "Rossi Fils SA", 4}};
    QString fallback = QStringLiteral("Rossi Fils SA");
    stage2(list, fallback, repeated(QStringLiteral("rossi fils"), 3), namesOf({"Rossi Fils SA"}));
    EXPECT_EQ(texts(list), QStringList({"0048S|Rossi Fils SA|1"}));

    // A keyword match and a name found of one company: proposed twice, that
    // company ranks last and its higher entry decides.
    list = {{20, Kind::Keywords, "Coop", 4}, {18, Kind::Keywords, "Migros", 5}};
    fallback = QStringLiteral("Coop");
    stage2(list, fallback, QStringLiteral("coop rechnung fnac"), namesOf({"Coop", "Fnac"}));
    EXPECT_EQ(texts(list), QStringList({"0996F|Coop|1"}));
    const Outcome out = decide(list, fallback);
    EXPECT_EQ(out.kind, Outcome::Kind::Company);
    EXPECT_EQ(out.company, QStringLiteral("Coop"));
    EXPECT_EQ(out.documentId, 0);

    // Two companies with equal scores: the choice stays open.
    list = {{40, Kind::Keywords, "Coop", 4}, {40, Kind::Keywords, "Migros", 5}};
    fallback = QStringLiteral("Migros");
    stage2(list, fallback, QStringLiteral("nichts davon"), {});
    EXPECT_EQ(texts(list), QStringList({"0040%|Coop|4", "0040%|Migros|5"}));
    EXPECT_EQ(decide(list, fallback).kind, Outcome::Kind::Popup);
}

TEST(SuggestionDecisionTest, WhatTheFormGets)
{
    struct Case {
        const char *what;
        QList<Candidate> list;
        QString fallback;
        Outcome::Kind kind;
        QString company;
        qint64 documentId;
        QStringList popup;
    };
    QList<Candidate> ten;
    for (int i = 0; i < 10; ++i)
        ten.append({60 + i, Kind::Keywords, QStringLiteral("Firma %1").arg(i), i + 1});
    QList<Candidate> repeats = ten;
    repeats[8].name = QStringLiteral("firma 9"); // the same company as the best, in other letters
    const QList<Case> cases = {
        {"nothing at all", {}, {}, Outcome::Kind::Nothing, {}, 0, {}},
        {"a single keyword match", {{70, Kind::Keywords, "Coop", 42}}, {}, Outcome::Kind::Company, "Coop", 42, {}},
        {"a single name found", {{996, Kind::Name, "Coop", 1}}, {}, Outcome::Kind::Company, "Coop", 0, {}},
        {"a single entry of 10 stays", {{10, Kind::Words, "Coop", 3}}, {}, Outcome::Kind::Company, "Coop", 0, {}},
        {"a single entry of 9 goes", {{9, Kind::Name, "Coop", 99}}, {}, Outcome::Kind::Nothing, {}, 0, {}},
        {"then the fallback is offered", {{9, Kind::Name, "Coop", 99}}, "Migros", Outcome::Kind::FallbackPopup, {}, 0,
         {"Migros"}},
        {"half the best is the limit",
         {{19, Kind::Keywords, "C", 3}, {20, Kind::Keywords, "B", 2}, {40, Kind::Keywords, "A", 1}},
         {}, Outcome::Kind::Popup, {}, 0, {"A", "B"}},
        {"at most eight counted", ten, {}, Outcome::Kind::Popup, {}, 0,
         {"Firma 9", "Firma 8", "Firma 7", "Firma 6", "Firma 5", "Firma 4", "Firma 3", "Firma 2"}},
        {"a repeated name counts but shows once", repeats, {}, Outcome::Kind::Popup, {}, 0,
         {"Firma 9", "Firma 7", "Firma 6", "Firma 5", "Firma 4", "Firma 3", "Firma 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = decide(c.list, c.fallback);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.company, c.company);
        EXPECT_EQ(out.documentId, c.documentId);
        EXPECT_EQ(out.popup, c.popup);
    }
    // An empty page asks nothing of either stage.
    bool asked = false;
    const Outcome empty = suggest(
        QString(), {QStringLiteral("rechnung"), QStringLiteral("betrag")},
        [&](const QStringList &) { asked = true; return QList<KeywordRow>(); },
        [&]() { asked = true; return QList<CompanyName>(); });
    EXPECT_EQ(empty.kind, Outcome::Kind::Nothing);
    EXPECT_FALSE(asked);
    // One keyword: no stage-1 rows are read, the names still are.
    int rowsAsked = 0;
    const Outcome one = suggest(
        QStringLiteral("coop"), {QStringLiteral("rechnung")},
        [&](const QStringList &) { ++rowsAsked; return QList<KeywordRow>(); },
        []() { return namesOf({"Coop"}); });
    EXPECT_EQ(rowsAsked, 0);
    EXPECT_EQ(one.company, QStringLiteral("Coop"));
}

TEST(KeywordIndexTest, GivesExactlyTheRowsOfTheSelect)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fixture.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 1200; // more rows than two slices of the index's reading
    o.textChars = 400;
    ASSERT_TRUE(ArchiveFixture::build(path, o));
    Database db;
    ASSERT_TRUE(db.open(path));
    // Keyword lists from the texts, a few of them in capitals, with LIKE's
    // own characters, empty or missing, and one of a document that is gone.
    {
        Transaction tx(db);
        Statement rows = db.prepare(QStringLiteral("SELECT rowid, OCR FROM DocIndex"));
        Statement set = db.prepare(QStringLiteral("UPDATE DocIndex SET KeyWords = ? WHERE rowid = ?"));
        QRandomGenerator rng(7);
        QList<std::pair<qint64, QString>> lists;
        while (rows.next()) {
            QString list = KtModule::SubKeyWordList(rows.text(1));
            switch (rng.bounded(12)) {
            case 0: list = list.toUpper(); break;
            case 1: list += QStringLiteral("ab_cd|100%sure|back\\slash|"); break;
            case 2: list.clear(); break;
            default: break;
            }
            lists.append({rows.int64(0), list});
        }
        for (const auto &[rowid, list] : lists) {
            set.reset();
            ASSERT_TRUE(set.bindAll({list, rowid}) && set.exec());
        }
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE DocIndex SET KeyWords = NULL WHERE rowid % 17 = 0")));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (999999, '', ?)"),
                               {QStringLiteral("rechnung|montant|")}));
        ASSERT_TRUE(tx.commit());
    }
    KeywordIndex index;
    ASSERT_TRUE(index.build(db));
    EXPECT_GT(index.rows(), 1024);

    const QList<QStringList> keySets = {
        {"rechnung", "montant"},
        {"rechn", "nnummer", "garantie"},                 // parts of words
        {"ab_cd", "abxcd"},                                // "_" only literally
        {"100%sure", "100xsure", "back\\slash"},           // "%" and "\" literally
        {"électricité", "paiement", "consommation", "kundennummer", "mehrwertsteuer", "versicherung"},
        {"RECHNUNG", "nothinglikeit"},                     // capitals in a keyword
        {"zzzzz", "yyyyy"},
        KtModule::SubKeyWordDic(QStringLiteral("facture montant client adresse période échéance numéro")),
    };
    for (const QStringList &keys : keySets) {
        SCOPED_TRACE(keys.join(QLatin1Char(' ')).toStdString());
        const QList<KeywordRow> expected = KeywordIndex::sqlRows(db, keys);
        EXPECT_EQ(index.match(keys), expected);
        QList<KeywordRow> above;
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(above),
                     [](const KeywordRow &r) { return r.share > 12; });
        EXPECT_EQ(index.match(keys, 12), above);
    }
    EXPECT_FALSE(KeywordIndex::sqlRows(db, {"rechnung", "montant"}).isEmpty());
}

TEST(CompanySuggesterTest, FollowsChangesOfTheArchiveAndSkipsEmptyNames)
{
    TextArchive a;
    const qint64 coop = a.addItem(QStringLiteral("Coop"));
    a.addItem(QString());
    a.addItem(QStringLiteral("%?"));
    a.addIndex(coop, QString(), QStringLiteral("kassenbon|filiale|einkauf|"));
    CompanySuggester s;
    const QString page = QStringLiteral("kassenbon filiale einkauf bahnhof");
    Outcome out = s.suggest(a.db, page);
    EXPECT_EQ(out.kind, Outcome::Kind::Company);
    EXPECT_EQ(out.documentId, coop);
    ASSERT_EQ(s.names().size(), 1);
    EXPECT_EQ(s.names().first().stored, QStringLiteral("Coop"));

    // Filed through the same connection: seen at the next suggestion.
    const qint64 migros = a.addItem(QStringLiteral("Migros"));
    a.addIndex(migros, QString(), QStringLiteral("kassenbon|filiale|einkauf|bahnhof|"));
    out = s.suggest(a.db, page);
    EXPECT_EQ(out.kind, Outcome::Kind::Company);
    EXPECT_EQ(out.company, QStringLiteral("Migros"));

    // Changed through another connection: seen too.
    Database other;
    ASSERT_TRUE(other.open(a.path));
    ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM DocIndex WHERE ItemID = %1").arg(migros)));
    out = s.suggest(a.db, page);
    EXPECT_EQ(out.documentId, coop);
    EXPECT_EQ(s.keywordIndex().rows(), 1);
}

namespace {

template <typename Done>
bool waitUntil(Done done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return done();
}

} // namespace

TEST(CompanySuggesterTest, NamesComeOnceInTheOrderOfTheirGrouping)
{
    TextArchive a;
    for (const char *name : {"zoo", "Äpfel", "B", "apfel", "b", "Zoo", "élan", "", "B", "100% Bio", "  "})
        a.addItem(QString::fromUtf8(name));
    QStringList grouped;
    Statement st = a.db.prepare(QStringLiteral("SELECT Name FROM Item WHERE Name <> '' GROUP BY Name"));
    while (st.next()) {
        if (!KtModule::SubClearString(st.text(0), false).isEmpty())
            grouped << st.text(0);
    }
    QStringList read;
    for (const CompanyName &n : CompanySuggester::readNames(a.db))
        read << n.stored;
    EXPECT_EQ(read, grouped);
    EXPECT_EQ(read.size(), 8); // the blank name has no plain form
}

TEST(CompanySuggesterTest, BackgroundBuildsAreUsedOnlyForTheArchiveAsItIs)
{
    TextArchive a;
    const qint64 coop = a.addItem(QStringLiteral("Coop"));
    a.addIndex(coop, QString(), QStringLiteral("kassenbon|filiale|einkauf|"));
    CompanySuggester s;
    int wakes = 0;
    s.wake = [&]() { ++wakes; };

    // Nothing built yet: one build starts, asking again starts no other
    // (on so small an archive the build may already be done and taken).
    EXPECT_FALSE(s.ready(a.db));
    EXPECT_TRUE(s.building());
    if (!s.ready(a.db)) {
        EXPECT_TRUE(s.building());
    }
    ASSERT_TRUE(waitUntil([&]() { return wakes == 1; }));
    EXPECT_FALSE(s.building());
    EXPECT_TRUE(s.ready(a.db));
    EXPECT_EQ(s.keywordIndex().rows(), 1);

    // Changes made while a build runs: whatever that build read, its
    // indexes stand for the archive before them and are not used; the next
    // build's are.
    const qint64 migros = a.addItem(QStringLiteral("Migros"));
    a.addIndex(migros, QString(), QStringLiteral("kassenbon|filiale|einkauf|bahnhof|"));
    EXPECT_FALSE(s.ready(a.db));
    ASSERT_TRUE(a.db.execute(QStringLiteral("DELETE FROM DocIndex WHERE ItemID = ?"), {coop}));
    ASSERT_TRUE(waitUntil([&]() { return wakes == 2; }));
    EXPECT_FALSE(s.ready(a.db));
    EXPECT_TRUE(s.building());
    ASSERT_TRUE(waitUntil([&]() { return wakes == 3; }));
    EXPECT_TRUE(s.ready(a.db));
    EXPECT_EQ(s.keywordIndex().rows(), 1);
    EXPECT_EQ(s.names().size(), 2);

    // A suggestion asked meanwhile waits for the build (or builds itself)
    // and answers for the archive as it is.
    a.addIndex(coop, QString(), QStringLiteral("kassenbon|filiale|einkauf|bahnhof|zentrum|"));
    ASSERT_TRUE(a.db.execute(QStringLiteral("DELETE FROM DocIndex WHERE ItemID = ?"), {migros}));
    EXPECT_FALSE(s.ready(a.db));
    const Outcome out = s.suggest(a.db, QStringLiteral("kassenbon filiale einkauf bahnhof zentrum"));
    EXPECT_EQ(out.kind, Outcome::Kind::Company);
    EXPECT_EQ(out.documentId, coop);
    EXPECT_FALSE(s.building());
    EXPECT_TRUE(s.ready(a.db));

    // Rows not yet committed are out of reach of another connection: no
    // build starts inside a transaction, and wake asks again later.
    QCoreApplication::processEvents(); // the hand-over of the build waited for
    const int before = wakes;
    ASSERT_TRUE(a.db.exec(QStringLiteral("BEGIN")));
    a.addItem(QStringLiteral("Denner"));
    EXPECT_FALSE(s.ready(a.db));
    EXPECT_FALSE(s.building());
    ASSERT_TRUE(waitUntil([&]() { return wakes > before; }));
    ASSERT_TRUE(a.db.exec(QStringLiteral("COMMIT")));
    EXPECT_FALSE(s.ready(a.db));
    ASSERT_TRUE(waitUntil([&]() { return s.ready(a.db); }));
    EXPECT_EQ(s.names().size(), 3);

    // Forgetting drops a build in progress, and the owner still hears of
    // its end, to ask again; so does the end of the object.
    a.addItem(QStringLiteral("Volg"));
    const int beforeDrop = wakes;
    EXPECT_FALSE(s.ready(a.db));
    s.invalidate();
    EXPECT_FALSE(s.building());
    EXPECT_EQ(s.keywordIndex().rows(), 0);
    ASSERT_TRUE(waitUntil([&]() { return wakes > beforeDrop; }));
    CompanySuggester other;
    EXPECT_FALSE(other.ready(a.db));
}
