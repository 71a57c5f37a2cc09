// Changing the tags of stored documents on a small archive: adding a
// dropped tag, giving documents a tag text, renaming and deleting a tag,
// reading the tag list and the tags of a selection, and a failure that
// rolls everything back.

#include "platform/Database.h"
#include "tags/TagStore.h"
#include "tags/TagText.h"

#include "FreshArchive.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Rows are inserted and read back with plain SQL, so the helpers do not lean on the TagStore
// functions under test. A test keeps the ID add() returns and looks at that document again after a
// change.
class TagStoreTest : public FreshArchiveTest
{
protected:
    // A document with its tag text and a search text whose tag field is in
    // the normal form filing writes.
    qint64 add(const QString &tags, bool inTrash = false)
    {
        // rewriteSearch replaces the second field with the tags and normalises the whole text: for
        // the tag "Home" the row gets "facture|home|migros sa|r-1".
        const QString search = TagText::rewriteSearch(QStringLiteral("Facture|x|Migros SA|R-1"), tags);
        // EXPECT and not ASSERT, because a fatal googletest assertion returns without a value and
        // does not compile in a function that returns an ID.
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Tags, Search, ToDel) VALUES (?, ?, ?)"),
                               {tags, search, inTrash}));
        return db.lastInsertRowId();
    }
    QString tagsOf(qint64 id) { return db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=?"), {id}).toString(); }
    QString searchOf(qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT Search FROM Item WHERE ID=?"), {id}).toString();
    }
    // Fields count from 0, so 1 is the tag field. A "|" inside a tag cannot shift it, as
    // rewriteSearch turns that character into a blank.
    QString tagFieldOf(qint64 id) { return searchOf(id).split(QLatin1Char('|')).value(1); }
};

} // namespace

TEST_F(TagStoreTest, AddPutsTheTagFirstWhereTheDocumentLacksItAsAWholeTag)
{
    const qint64 none = add(QString());
    const qint64 home = add(QStringLiteral("Home"));
    const qint64 taxes = add(QStringLiteral("Taxes"));
    const qint64 tax = add(QStringLiteral("tax"));
    const qint64 other = add(QStringLiteral("Home"));

    // All four listed documents exist, so found is 4; written is 3 because the stored "tax"
    // already counts as the tag and keeps its letter case. The document left out of the call must
    // stay as it is.
    const TagStore::Result r = TagStore::addTag(db, {none, home, taxes, tax}, QStringLiteral(" Tax "));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.found, 4);
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(tagsOf(none), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("Tax</tags>Home"));
    EXPECT_EQ(tagsOf(taxes), QStringLiteral("Tax</tags>Taxes"));
    EXPECT_EQ(tagsOf(tax), QStringLiteral("tax"));
    EXPECT_EQ(tagsOf(other), QStringLiteral("Home"));
    EXPECT_EQ(searchOf(home), QStringLiteral("facture|tax</tags>home|migros sa|r-1"));

    // A tag that cannot be stored is refused before anything runs.
    for (const QString &bad : {QStringLiteral("  "), QStringLiteral("a</tags>b")}) {
        const TagStore::Result refused = TagStore::addTag(db, {none}, bad);
        EXPECT_TRUE(refused.refused);
        EXPECT_EQ(refused.written, 0);
    }
    EXPECT_EQ(tagsOf(none), QStringLiteral("Tax"));
}

TEST_F(TagStoreTest, SetGivesEachSelectedDocumentExactlyTheSoundTagText)
{
    const qint64 a = add(QStringLiteral("A"));
    const qint64 done = add(QStringLiteral("B</tags>A"));
    const qint64 untouched = add(QStringLiteral("A"));

    // The text is made sound before it is compared: " B " is trimmed and "b" dropped as a repeat,
    // which leaves B and A. The second document holds exactly that already, so of the two found
    // only one is written.
    const TagStore::Result r = TagStore::setTags(db, {a, done, 4242, a}, QStringLiteral(" B </tags>A</tags>b"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.found, 2);       // the missing ID and the repeat are passed over
    EXPECT_EQ(r.written, 1);     // the document that already held it is not rewritten
    EXPECT_EQ(tagsOf(a), QStringLiteral("B</tags>A"));
    EXPECT_EQ(tagFieldOf(a), QStringLiteral("b</tags>a"));
    EXPECT_EQ(tagsOf(untouched), QStringLiteral("A"));

    // Every switch off: the empty tag text and an empty tag field.
    ASSERT_TRUE(TagStore::setTags(db, {a}, QString()).ok);
    EXPECT_EQ(tagsOf(a), QString());
    // The field is emptied but its separators stay, so the fields after it keep their positions.
    EXPECT_EQ(searchOf(a), QStringLiteral("facture||migros sa|r-1"));
}

TEST_F(TagStoreTest, RenameChangesTheTagInEveryFormAndNothingElse)
{
    const qint64 lower = add(QStringLiteral("tax"));
    const qint64 soleCaps = add(QStringLiteral("TAX"));
    const qint64 already = add(QStringLiteral("x</tags>Tax"));
    const qint64 longer = add(QStringLiteral("Taxes"));
    const qint64 twice = add(QStringLiteral("Home</tags>tax</tags>Tax"));
    const QString longerSearch = searchOf(longer);

    // The new name comes before the old one in the call. The old name is trimmed and matched
    // without case, which finds every document here but "Taxes". One of the four already holds the
    // exact form "Tax" and needs no write, so written is 3.
    const TagStore::Result r = TagStore::renameTag(db, QStringLiteral("Tax"), QStringLiteral(" tax "));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.found, 4);
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(tagsOf(lower), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(soleCaps), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(already), QStringLiteral("x</tags>Tax"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes"));
    EXPECT_EQ(searchOf(longer), longerSearch);
    EXPECT_EQ(tagsOf(twice), QStringLiteral("Home</tags>Tax"));

    // Accents: the tag keeps them, its search field is folded as filing folds it.
    const qint64 ete = add(QString::fromUtf8("Home</tags>été"));
    ASSERT_TRUE(TagStore::renameTag(db, QString::fromUtf8("Été 2024"), QString::fromUtf8("ÉTÉ")).ok);
    EXPECT_EQ(tagsOf(ete), QString::fromUtf8("Home</tags>Été 2024"));
    EXPECT_EQ(tagFieldOf(ete), QStringLiteral("home</tags>ete 2024"));

    // Renaming into a tag the document holds already keeps it once.
    const qint64 merge = add(QStringLiteral("Car</tags>Home"));
    // Car and Home first become home and Home. Of two equal tags the first stays, so the document
    // ends with the letter case of the new name and not with the "Home" it held before.
    ASSERT_TRUE(TagStore::renameTag(db, QStringLiteral("home"), QStringLiteral("Car")).ok);
    EXPECT_EQ(tagsOf(merge), QStringLiteral("home"));

    // A name that cannot be a tag is refused; a tag nobody holds finds nothing.
    for (const QString &bad : {QStringLiteral(" "), QStringLiteral("x</tags>y")}) {
        const TagStore::Result refused = TagStore::renameTag(db, bad, QStringLiteral("Tax"));
        EXPECT_TRUE(refused.refused);
    }
    EXPECT_EQ(tagsOf(lower), QStringLiteral("Tax"));
    const TagStore::Result nobody = TagStore::renameTag(db, QStringLiteral("Y"), QStringLiteral("pet"));
    EXPECT_TRUE(nobody.ok);
    EXPECT_EQ(nobody.found, 0);
}

TEST_F(TagStoreTest, DeleteRemovesTagsWithQuotesWildcardsAndAccents)
{
    const qint64 quoted = add(QString::fromUtf8("l'été</tags>Home"));
    const qint64 caps = add(QString::fromUtf8("L'ÉTÉ"));
    const qint64 wild = add(QStringLiteral("a%_b"));
    const qint64 lookalike = add(QStringLiteral("axxb"));
    const qint64 trash = add(QString::fromUtf8("l'été"), true);

    TagStore::Result r = TagStore::deleteTag(db, QString::fromUtf8("l'été"));
    ASSERT_TRUE(r.ok);
    // The document in the trash is changed too and makes up the third one found, so the tag cannot
    // return with it if it is restored.
    EXPECT_EQ(r.found, 3);
    EXPECT_EQ(tagsOf(quoted), QStringLiteral("Home"));
    EXPECT_EQ(tagFieldOf(quoted), QStringLiteral("home"));
    EXPECT_EQ(tagsOf(caps), QString());
    EXPECT_EQ(tagsOf(trash), QString());

    // Read as a LIKE pattern, "a%_b" would match "axxb" as well, since % stands for any run of
    // characters and _ for exactly one. Found must be 1: the name is compared as plain text.
    r = TagStore::deleteTag(db, QStringLiteral("a%_b"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(tagsOf(wild), QString());
    EXPECT_EQ(tagsOf(lookalike), QStringLiteral("axxb"));
}

TEST_F(TagStoreTest, EveryChangeWritesTheOtherTagsBackWholeAndCleansOnlyTheNewOne)
{
    // Archives of older versions, copies and synchronised rows hold tags
    // longer than can be typed: a change to another tag must keep them.
    const QString longTag = QStringLiteral("Contrat-assurance-habitation-2023-renouvellement");
    // The long tag has 48 characters, well over the 32 a typed tag is cut to, so a command that
    // cleaned the whole text again would visibly shorten it.
    const QString stored = longTag + QStringLiteral("</tags>Maison");
    const QString typed40 = QString(40, QLatin1Char('n'));
    // Each case runs one command on a document holding both tags; rename and delete work on the
    // whole archive and ignore the ID. In the last case the new name, once trimmed, is the old
    // name itself, so it is kept whole instead of being cut to 32.
    const struct
    {
        const char *what;
        std::function<TagStore::Result(qint64)> run;
        QString expected;
    } changes[] = {
        {"drop on a tag row", [&](qint64 id) { return TagStore::addTag(db, {id}, QStringLiteral("Impots")); },
         QStringLiteral("Impots</tags>") + stored},
        {"a long dropped tag is cut", [&](qint64 id) { return TagStore::addTag(db, {id}, typed40); },
         QString(32, QLatin1Char('n')) + QStringLiteral("</tags>") + stored},
        {"apply", [&](qint64 id) { return TagStore::setTags(db, {id}, QStringLiteral("Impots</tags>") + stored); },
         QStringLiteral("Impots</tags>") + stored},
        {"rename another tag", [&](qint64) { return TagStore::renameTag(db, QStringLiteral("Home"), QStringLiteral("maison")); },
         longTag + QStringLiteral("</tags>Home")},
        {"delete another tag", [&](qint64) { return TagStore::deleteTag(db, QStringLiteral("Maison")); },
         longTag},
        {"rename the long tag", [&](qint64) { return TagStore::renameTag(db, typed40, longTag); },
         QString(32, QLatin1Char('n')) + QStringLiteral("</tags>Maison")},
        {"the long tag renamed into itself", [&](qint64) { return TagStore::renameTag(db, longTag + QLatin1Char(' '), longTag); },
         stored},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        // Rename and delete reach every document, so rows left from an earlier case would be
        // changed along with the new one.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Item")));
        const qint64 id = add(stored);
        const TagStore::Result r = c.run(id);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(tagsOf(id), c.expected);
        // The search text's tag field follows, in its normal form.
        EXPECT_EQ(tagFieldOf(id), TagText::rewriteSearch(QStringLiteral("x|y"), c.expected).section(QLatin1Char('|'), 1, 1));
    }
}

TEST_F(TagStoreTest, AFailureRollsEveryDocumentBack)
{
    const qint64 first = add(QStringLiteral("Tax"));
    const qint64 second = add(QStringLiteral("Tax</tags>Home"));
    // The trigger lets an update of the first document through and aborts that of the second. If
    // both were refused there would be no write to undo, and the test would say little about the
    // rollback.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Item WHEN OLD.ID=%1 "
                                       "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                            .arg(second)));
    const struct
    {
        const char *what;
        std::function<TagStore::Result()> run;
    } changes[] = {
        {"rename", [&]() { return TagStore::renameTag(db, QStringLiteral("Taxe"), QStringLiteral("Tax")); }},
        {"delete", [&]() { return TagStore::deleteTag(db, QStringLiteral("Tax")); }},
        {"set", [&]() { return TagStore::setTags(db, {first, second}, QStringLiteral("B")); }},
        {"add", [&]() { return TagStore::addTag(db, {first, second}, QStringLiteral("B")); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        const TagStore::Result r = c.run();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("forced failure"))) << r.error.toStdString();
        // The count tells what stays in the database, so it must be 0 even where the first
        // document was updated before the abort.
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(tagsOf(first), QStringLiteral("Tax"));
        EXPECT_EQ(tagsOf(second), QStringLiteral("Tax</tags>Home"));
        // A transaction left open would carry over into the next case of the loop.
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST_F(TagStoreTest, TagListAndTheTagsOfASelection)
{
    EXPECT_EQ(TagStore::readTagList(db), QStringList());
    const qint64 a = add(QStringLiteral("Home</tags>Car"));
    add(QStringLiteral("Car</tags></tags>Bank "));
    add(QStringLiteral("Trash only"), true);
    EXPECT_EQ(TagStore::readTagList(db), QStringList({"Bank", "Car", "Home", "Trash only"}));

    // More IDs than one statement binds.
    QList<qint64> ids{a};
    {
        // Outside a transaction SQLite would commit each of the 1200 inserts by itself, which is
        // far slower. "Late" lands at index 1101 of the ID list, so keysOf must go on to the later
        // IDs to find it.
        Transaction many(db);
        for (int i = 0; i < 1200; ++i)
            ids << add(i == 1100 ? QStringLiteral("Late") : QString());
        ASSERT_TRUE(many.commit());
    }
    // Starts as the opposite of the expected value, so keysOf has to set it.
    bool ok = false;
    EXPECT_EQ(TagStore::keysOf(db, ids, &ok), QSet<QString>({"home", "car", "late"}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(TagStore::keysOf(db, {}, &ok), QSet<QString>());

    db.close();
    // A closed database gives the same empty list as an archive without tags, so this return value
    // cannot report a failure. keysOf reports it through its flag and setTags through its result.
    EXPECT_EQ(TagStore::readTagList(db), QStringList());
    TagStore::keysOf(db, {a}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(TagStore::setTags(db, {a}, QStringLiteral("x")).ok);
}

TEST_F(TagStoreTest, TagListKeptAfterEachSaveEqualsAFullRead)
{
    const qint64 first = add(QStringLiteral("Home</tags>Car"));
    const qint64 second = add(QStringLiteral("Car"));
    const qint64 third = add(QString());
    QStringList kept = TagStore::readTagList(db);

    // Each save gives a document a new tag text; kept: the list follows
    // from the two tag texts alone, without reading the other documents.
    struct Save
    {
        const char *what;
        qint64 id;
        QString tags;
        // False means listAfterChange has to return no list, which is not an error: a tag form the
        // list names has left a document, and the two texts cannot tell whether another document
        // still holds it.
        bool kept;
    };
    // The order matters, as each save starts from what the earlier ones left. Adding "bank" does
    // not replace the listed "Bank", but "BANK" does, because capitals sort first. When "bank"
    // goes again the list can be kept, since it names "BANK"; when "BANK" goes, only a full read
    // finds the "Bank" still stored on the third document.
    const QList<Save> saves{
        {"new tags on a document without any", third, QStringLiteral("Bank</tags>Taxes"), true},
        {"a tag added", second, QStringLiteral("Car</tags>Insurance"), true},
        {"a named tag left, others hold it", second, QStringLiteral("Insurance"), false},
        {"a tag left its last document", first, QStringLiteral("Car"), false},
        {"a case variant that sorts after", second, QStringLiteral("Insurance</tags>bank"), true},
        {"a case variant that sorts first", first, QStringLiteral("Car</tags>BANK"), true},
        {"a form the list does not name left", second, QStringLiteral("Insurance"), true},
        {"the named form left, another stays", first, QStringLiteral("Car"), false},
        {"blanks around the same tags", second, QStringLiteral(" Insurance </tags> Zoo"), true},
        {"every tag left", third, QString(), false},
    };
    for (const Save &s : saves) {
        SCOPED_TRACE(s.what);
        // Must be read before the UPDATE, since afterwards the old text is gone and both texts
        // would be the same.
        const std::optional<QString> before = TagStore::tagTextOf(db, s.id);
        ASSERT_TRUE(before);
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Tags=? WHERE ID=?"), {s.tags, s.id}));
        const std::optional<QStringList> after = TagText::listAfterChange(kept, *before, s.tags);
        EXPECT_EQ(after.has_value(), s.kept);
        // The list is carried from save to save, so a wrong entry would not be hidden by a fresh
        // read at the next step.
        kept = after ? *after : TagStore::readTagList(db);
        EXPECT_EQ(kept, TagStore::readTagList(db));
    }
    EXPECT_EQ(kept, QStringList({"Car", "Insurance", "Zoo"}));
    // The third document was the last insert, so the ID after it does not exist and gives no
    // value. A document without tags does give one, an empty text, as the first save requires.
    EXPECT_FALSE(TagStore::tagTextOf(db, third + 1));
}

TEST_F(TagStoreTest, TagListKeptAfterEachTagCommandEqualsAFullRead)
{
    const qint64 a = add(QStringLiteral("Home</tags>Car"));
    const qint64 b = add(QStringLiteral("car</tags>Bank"));
    const qint64 c = add(QStringLiteral("Bank"), true);
    const qint64 d = add(QString());
    QStringList kept = TagStore::readTagList(db);

    // Each command changes documents; gone: the tag it takes from every
    // document holding it (rename, delete); kept: the list follows from
    // what the command wrote, without reading the other documents.
    struct Command
    {
        const char *what;
        std::function<TagStore::Result()> run;
        // Rename and delete take the tag from every document that holds it, so it is certain to be
        // gone and no other document need be read. setTags and addTag touch only the given
        // documents and leave this empty.
        QString gone;
        bool kept;
    };
    // The rename of "zoo" to "bank" shows when a full read is due: the trashed document goes from
    // ZOO and Bank to "bank" alone. It loses "Bank", the form the list names, while gone covers
    // only "zoo", so nothing tells whether others still hold it. Deleting "BANK" next is certain
    // again, as every form goes from every document.
    const QList<Command> commands{
        {"apply: new tags", [&] { return TagStore::setTags(db, {d}, QStringLiteral("Taxes</tags>Zoo")); }, {}, true},
        {"apply: a named tag left, another holds it",
         [&] { return TagStore::setTags(db, {a}, QStringLiteral("Car")); }, {}, false},
        {"add: a tag some already hold", [&] { return TagStore::addTag(db, {a, d}, QStringLiteral("Home")); }, {},
         true},
        {"add: a new form that sorts first",
         [&] { return TagStore::addTag(db, {c}, QStringLiteral("ZOO")); }, {}, true},
        {"rename to a new name", [&] { return TagStore::renameTag(db, QStringLiteral("Vehicle"), QStringLiteral("CAR")); },
         QStringLiteral("CAR"), true},
        {"rename in its letter case only",
         [&] { return TagStore::renameTag(db, QStringLiteral("vehicle"), QStringLiteral("Vehicle")); },
         QStringLiteral("Vehicle"), true},
        {"rename onto a tag held, a form stays",
         [&] { return TagStore::renameTag(db, QStringLiteral("Bank"), QStringLiteral("vehicle")); },
         QStringLiteral("vehicle"), true},
        {"rename onto a named form a document drops",
         [&] { return TagStore::renameTag(db, QStringLiteral("bank"), QStringLiteral("zoo")); },
         QStringLiteral("zoo"), false},
        {"delete a tag held in the trash too", [&] { return TagStore::deleteTag(db, QStringLiteral("BANK")); },
         QStringLiteral("BANK"), true},
        {"delete the last tag", [&] { return TagStore::deleteTag(db, QStringLiteral("home")); },
         QStringLiteral("home"), true},
    };
    for (const Command &command : commands) {
        SCOPED_TRACE(command.what);
        const TagStore::Result r = command.run();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.changes.size(), r.found);
        const std::optional<QStringList> after = TagText::listAfterChanges(kept, r.changes, command.gone);
        EXPECT_EQ(after.has_value(), command.kept);
        kept = after ? *after : TagStore::readTagList(db);
        EXPECT_EQ(kept, TagStore::readTagList(db));
    }
    EXPECT_EQ(kept, QStringList({"Taxes"}));
    EXPECT_EQ(tagsOf(b), QString());

    // A change rolled back wrote nothing: nothing to follow.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Item BEGIN SELECT RAISE(ABORT, 'forced failure'); END")));
    // The trigger has no condition this time, so whichever update comes first fails. With changes
    // empty, a caller that follows them does not add "Other" to its list when no document holds
    // it.
    const TagStore::Result failed = TagStore::setTags(db, {a, b}, QStringLiteral("Other"));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.changes.isEmpty());
}
