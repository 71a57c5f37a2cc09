// The values taken over from a company's documents, and the values offered
// while typing.

#include "TextArchive.h"

#include "app/KtModuleText.h"
#include "textindex/CompanyFill.h"
#include "textindex/TypingSuggestions.h"

namespace {

// The search text joins name, reference and category, so a document can be found by a word from
// any of the three. That is how "  marz " finds Swisscom further down, through the reference
// "Rechnung März". Leaving out typ files the document in book "IN"; passing an empty string makes
// one without a book.
TextArchive::Doc doc(const QString &name, const QString &info, const QString &category, const QString &saveDate,
                     const QString &typ = QStringLiteral("IN"))
{
    TextArchive::Doc d;
    d.name = name;
    d.info = info;
    d.category = category;
    d.saveDate = saveDate;
    d.typ = typ;
    d.search = KtModule::SubClearString(name + QLatin1Char(' ') + info + QLatin1Char(' ') + category, false);
    return d;
}

} // namespace

// An empty value inside the result is told apart from no result: a document with a book comes back
// even when its reference and category are empty, while one without a book, or an unknown ID,
// gives no result.
TEST(CompanyFillTest, OneDocumentGivesItsValuesWhenItHasABook)
{
    TextArchive a;
    TextArchive::Doc d = doc(QStringLiteral("Swisscom"), QString(), QString(), QStringLiteral("2024-02-01 09:00:00"));
    // The tags are stored as one string with "</tags>" between them, and they come back as a list
    // in the stored order.
    d.tags = QStringLiteral("Urgent</tags>Travail");
    d.warranty = true;
    d.months = 24;
    const qint64 id = a.addItem(d);
    const auto got = CompanyFill::document(a.db, id);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->book, QStringLiteral("IN"));
    EXPECT_EQ(got->reference, QString()); // empty values come over empty
    EXPECT_EQ(got->category, QString());
    EXPECT_EQ(got->tags, QStringList({QStringLiteral("Urgent"), QStringLiteral("Travail")}));
    EXPECT_TRUE(got->warranty);
    EXPECT_EQ(got->warrantyMonths, 24);

    // Reference and category are filled here and the book is empty, so the missing book alone
    // explains why nothing comes back.
    const qint64 noBook = a.addItem(doc(QStringLiteral("Swisscom"), QStringLiteral("x"), QStringLiteral("y"),
                                        QStringLiteral("2024-02-01 09:00:00"), QString()));
    EXPECT_FALSE(CompanyFill::document(a.db, noBook).has_value());
    EXPECT_FALSE(CompanyFill::document(a.db, 99999).has_value());
}

// The documents of one company are told apart by their save dates (May 2023, May 2024, June 2024)
// and by their references. The company is searched by part of its name, and the apostrophe in
// "O'Neill" also checks that the name reaches the query as a value and not as a piece of the SQL
// text.
TEST(CompanyFillTest, TheCompanysMostRecentDocumentsGiveTheRest)
{
    TextArchive a;
    a.addItem(doc(QStringLiteral("O'Neill Möbel GmbH"), QStringLiteral("Rechnung 1"), QStringLiteral("Maison"),
                  QStringLiteral("2023-05-01 10:00:00"), QStringLiteral("RE")));
    // This is the one document with a warranty and a tag. It is not the latest, so its 36 months
    // and "Famille" can turn up only when a reference picks it out.
    TextArchive::Doc recent = doc(QStringLiteral("O'Neill Möbel GmbH"), QStringLiteral("Garantie 7"), QStringLiteral("Garantie"),
                                  QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("WA"));
    recent.warranty = true;
    recent.months = 36;
    recent.tags = QStringLiteral("Famille");
    a.addItem(recent);
    // In the trash: counted like the others. Latest of all, but without a category.
    const qint64 trashed = a.addItem(doc(QStringLiteral("o'neill möbel gmbh"), QStringLiteral("Offerte"), QString(),
                                         QStringLiteral("2024-06-01 10:00:00"), QStringLiteral("DO")));
    ASSERT_TRUE(a.db.execute(QStringLiteral("UPDATE Item SET ToDel = 1 WHERE ID = ?"), {trashed}));
    // "_" and "%" of a name match only themselves.
    a.addItem(doc(QStringLiteral("Bio_Laden"), QStringLiteral("B1"), QStringLiteral("Santé"), QStringLiteral("2024-01-01 10:00:00")));
    // This document is two months younger than the one of "Bio_Laden". If "_" stood for any
    // character, the search for "Bio_Laden" would match both and give the younger "B2" in place of
    // "B1".
    a.addItem(doc(QStringLiteral("BioXLaden"), QStringLiteral("B2"), QStringLiteral("Auto"), QStringLiteral("2024-03-01 10:00:00")));

    const QString oneill = QStringLiteral("O'Neill");
    // The answer comes from the document of June 2024, which is in the trash and has its name in
    // small letters. One check thus covers the date order, the ignored letter case and the ignored
    // trash mark.
    EXPECT_EQ(CompanyFill::latestReference(a.db, oneill), QStringLiteral("Offerte"));
    EXPECT_EQ(CompanyFill::latestBook(a.db, oneill, QString()), QStringLiteral("DO"));
    // The latest document alone decides. There is no step back to the one of May 2024, although
    // that one has the category "Garantie".
    EXPECT_FALSE(CompanyFill::latestGroup(a.db, oneill, QString()).has_value()); // its category is empty

    // A reference narrows both to the documents holding it.
    EXPECT_EQ(CompanyFill::latestBook(a.db, oneill, QStringLiteral("garantie")), QStringLiteral("WA"));
    // The spaces around the name and its small first letter do not hinder the match. "Rechnung"
    // leaves just "Rechnung 1" of 2023, so the older document wins over two younger ones and gives
    // "Maison".
    const auto group = CompanyFill::latestGroup(a.db, QStringLiteral(" möbel "), QStringLiteral("Rechnung"));
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->category, QStringLiteral("Maison"));
    EXPECT_TRUE(group->tags.isEmpty());
    const auto warranty = CompanyFill::latestGroup(a.db, oneill, QStringLiteral("Garantie"));
    ASSERT_TRUE(warranty.has_value());
    EXPECT_EQ(warranty->tags, QStringList({QStringLiteral("Famille")}));
    EXPECT_TRUE(warranty->warranty);
    EXPECT_EQ(warranty->warrantyMonths, 36);

    EXPECT_EQ(CompanyFill::latestReference(a.db, QStringLiteral("Bio_Laden")), QStringLiteral("B1"));
    EXPECT_EQ(CompanyFill::latestReference(a.db, QStringLiteral("Bio%Laden")), QString());
    EXPECT_EQ(CompanyFill::latestReference(a.db, QStringLiteral("Nobody")), QString());
    EXPECT_EQ(CompanyFill::latestBook(a.db, QStringLiteral("Nobody"), QString()), QString());

    // All at once: the latest reference, or the one given, narrows book and group.
    const CompanyFill::Latest latest = CompanyFill::latest(a.db, oneill, QString());
    // With no reference given, the latest one is looked up first and then used for the other two:
    // "Offerte" leads to book "DO" and to a document without a category, hence no group.
    EXPECT_EQ(latest.reference, QStringLiteral("Offerte"));
    EXPECT_EQ(latest.book, QStringLiteral("DO"));
    EXPECT_FALSE(latest.group.has_value());
    const CompanyFill::Latest given = CompanyFill::latest(a.db, oneill, QStringLiteral("Garantie"));
    // A given reference is handed back as it was given, "Garantie", and is not replaced by the
    // full "Garantie 7" of the document it found.
    EXPECT_EQ(given.reference, QStringLiteral("Garantie"));
    EXPECT_EQ(given.book, QStringLiteral("WA"));
    ASSERT_TRUE(given.group.has_value());
    EXPECT_EQ(given.group->warrantyMonths, 36);
    const CompanyFill::Latest nobody = CompanyFill::latest(a.db, QStringLiteral("Nobody"), QString());
    EXPECT_TRUE(nobody.reference.isEmpty() && nobody.book.isEmpty() && !nobody.group.has_value());
}

TEST(TypingSuggestionsTest, ValuesThatHoldTheTypedText)
{
    TextArchive a;
    // The data is laid out in near pairs: "Téléphone" and "téléphone" differ in one letter's case,
    // and "Abo 2023" belongs to "SWISSCOM", so the references of "Swisscom" must leave it out.
    a.addItem(doc(QStringLiteral("Swisscom"), QStringLiteral("Abo 2024"), QStringLiteral("Téléphone"), QStringLiteral("2024-01-01 10:00:00")));
    a.addItem(doc(QStringLiteral("Swisscom"), QStringLiteral("Rechnung März"), QStringLiteral("téléphone"), QStringLiteral("2024-02-01 10:00:00")));
    a.addItem(doc(QStringLiteral("SWISSCOM"), QStringLiteral("Abo 2023"), QStringLiteral("Maison"), QStringLiteral("2023-01-01 10:00:00")));
    a.addItem(doc(QStringLiteral("Garage 50%"), QStringLiteral("Service"), QStringLiteral("Auto"), QStringLiteral("2023-01-01 10:00:00")));
    // A document without name and category supplies the empty entry in the list of categories, and
    // it is the one found for an empty company field.
    a.addItem(doc(QString(), QStringLiteral("Sans nom"), QString(), QStringLiteral("2023-01-01 10:00:00")));

    struct Case {
        const char *what;
        QStringList got;
        QStringList expected;
    };
    // The queries run while this list is built, and the loop below just compares. The order of the
    // values is part of the check, as in "SWISSCOM" before "Swisscom".
    const QList<Case> cases = {
        {"every category for nothing typed", TypingSuggestions::categories(a.db, QString()),
         {"", "Auto", "Maison", "Téléphone", "téléphone"}},
        {"letter case of accents kept apart", TypingSuggestions::categories(a.db, QStringLiteral("élé")),
         {"Téléphone", "téléphone"}},
        {"case variants of a name each", TypingSuggestions::companies(a.db, QStringLiteral("swiss")), {"SWISSCOM", "Swisscom"}},
        {"a company found by its reference", TypingSuggestions::companies(a.db, QStringLiteral("  marz ")), {"Swisscom"}},
        {"\"%\" only literally", TypingSuggestions::companies(a.db, QStringLiteral("50%")), {"Garage 50%"}},
        {"\"%\" is no wildcard", TypingSuggestions::companies(a.db, QStringLiteral("e%e")), {}},
        {"references of exactly that company", TypingSuggestions::references(a.db, QStringLiteral("Swisscom "), QStringLiteral("abo")),
         {"Abo 2024"}},
        {"an empty company field", TypingSuggestions::references(a.db, QString(), QString()), {"Sans nom"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }

    // Known tags come first, then those of the field that are not known yet. "urgent" in the field
    // equals the known "Urgent" apart from case, so it adds no second entry. The typed text may
    // stand anywhere in a tag: "gen" finds "Urgent".
    const QStringList known = {QStringLiteral("Urgent"), QStringLiteral("Famille"), QStringLiteral("À payer")};
    const QStringList inField = {QStringLiteral("urgent"), QStringLiteral("Neu"), QStringLiteral("Nebenkosten")};
    EXPECT_EQ(TypingSuggestions::tags(known, inField, QString()),
              QStringList({"Urgent", "Famille", "À payer", "Neu", "Nebenkosten"}));
    EXPECT_EQ(TypingSuggestions::tags(known, inField, QStringLiteral("NE")), QStringList({"Neu", "Nebenkosten"}));
    EXPECT_EQ(TypingSuggestions::tags(known, inField, QStringLiteral("gen")), QStringList({"Urgent"}));
}
