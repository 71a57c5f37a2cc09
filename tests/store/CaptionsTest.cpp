/*
 * Checks how a user's field captions and hidden-column flags are stored as Config rows whose names
 * start with "#". Captions are saved as differences from a set of defaults, so a caption equal to
 * its default has no row and reading fills it in. The flags share a single row of comma-separated
 * words. The tests look at the raw rows as well as the values read back, because stale or doubled
 * rows would not show in the values alone.
 */
#include "StoreTestUtil.h"
#include "FreshArchive.h"

#include "store/FieldCaptions.h"

using FieldCaptions::Captions;

class CaptionsTest : public FreshArchiveTest
{
protected:
    // The "#" filter leaves out the archive's other settings, and rowid order shows the rows in
    // the order they were inserted.
    QStringList rows()
    {
        return column(db, QStringLiteral("SELECT Name || '=' || Value FROM Config WHERE Name LIKE '#%' ORDER BY rowid"));
    }
    // The accented letters matter: the test below expects "CATÉGORIE" to equal "Catégorie", which
    // a comparison folding only ASCII case would miss.
    const Captions defaults{QStringLiteral("Fournisseur"), QStringLiteral("Libellé"), QStringLiteral("Catégorie"),
                            QStringLiteral("Date"), QStringLiteral("Date 2")};
};

TEST_F(CaptionsTest, CaptionsRoundTrip)
{
    EXPECT_EQ(FieldCaptions::read(db, defaults), defaults);
    EXPECT_TRUE(rows().isEmpty());

    Captions c = defaults;
    c.company = QStringLiteral("  Magasin  ");
    c.date2 = QStringLiteral("Échéance");
    c.reference = QStringLiteral("   ");          // blanks: the default
    c.category = QStringLiteral("CATÉGORIE");     // the default in another case: no row
    QString error;
    ASSERT_TRUE(FieldCaptions::save(db, c, defaults, &error)) << qPrintable(error);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("#LabelCompany=Magasin"), QStringLiteral("#LabelDate2=Échéance")}));
    Captions expected = defaults;
    expected.company = QStringLiteral("Magasin");
    expected.date2 = QStringLiteral("Échéance");
    EXPECT_EQ(FieldCaptions::read(db, defaults), expected);

    // Setting it back to the default removes the row; rows never double.
    c.company = QStringLiteral("Fournisseur");
    ASSERT_TRUE(FieldCaptions::save(db, c, defaults, &error));
    ASSERT_TRUE(FieldCaptions::save(db, c, defaults, &error));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("#LabelDate2=Échéance")}));

    // A failed save rolls all five back.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON Config WHEN new.Name='#LabelDate2' "
                                       "BEGIN SELECT RAISE(ABORT, 'nope'); END")));
    // The trigger fires on an insert of #LabelDate2, whose row exists and whose caption is
    // unchanged. The failure therefore shows that save inserts rows anew instead of updating them.
    // "Shop" must not remain either.
    c.company = QStringLiteral("Shop");
    EXPECT_FALSE(FieldCaptions::save(db, c, defaults, &error));
    EXPECT_EQ(error, QStringLiteral("nope"));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("#LabelDate2=Échéance")}));

    // A database that was never opened yields the defaults, so callers can read captions without
    // an archive.
    Database closed;
    EXPECT_EQ(FieldCaptions::read(closed, defaults), defaults);
}

TEST_F(CaptionsTest, HiddenColumnsRoundTripAndReadRules)
{
    EXPECT_EQ(FieldCaptions::readHidden(db), FieldCaptions::HiddenFlags({false, false, false, false}));
    QString error;
    ASSERT_TRUE(FieldCaptions::saveHidden(db, {false, true, false, false}, &error));
    ASSERT_TRUE(FieldCaptions::saveHidden(db, {false, true, false, true}, &error));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("#HideColumn=false,true,false,true")}));
    EXPECT_EQ(FieldCaptions::readHidden(db), FieldCaptions::HiddenFlags({false, true, false, true}));

    // Reading takes "1" or "true" in any case as set. A blank before the word makes it false,
    // missing entries are false, and a fifth entry is ignored.
    const std::pair<const char *, FieldCaptions::HiddenFlags> cases[] = {
        {"1,TRUE,tRuE, true", {true, true, true, false}},
        {"true", {true, false, false, false}},
        {"", {false, false, false, false}},
        {"false,false,false,true,true", {false, false, false, true}}};
    for (const auto &[value, flags] : cases) {
        // Needs the row made by saveHidden above; without it the UPDATE would succeed but change
        // nothing.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Config SET Value=? WHERE Name='#HideColumn'"), {QString::fromLatin1(value)}));
        EXPECT_EQ(FieldCaptions::readHidden(db), flags) << value;
    }
    EXPECT_EQ(FieldCaptions::flagText(true), QStringLiteral("true"));
}
