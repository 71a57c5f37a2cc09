// The book table of an archive as the main window creates it, and the names
// and grouping options the window gives book codes.

#include "databases/DatabasesPart.h"
#include "mainwindow/MainWindow.h"
#include "platform/Database.h"
#include "sourcelist/SourceListPart.h"
#include "texts/Languages.h"

#include "RecordingStoreUi.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

// Runs the source list's book functions on a real main window, with French texts and a recording
// UI that keeps error messages for the tests to count. One test creates the book table in archives
// under the test's home and reads it back through SQL; the other two open no archive and fill the
// source list's maps directly before asking for names and options.
class MainBooksTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        ui = std::make_shared<RecordingStoreUi>();
        main.databases()->setStoreUi(ui);
    }
    void TearDown() override { Languages::setLanguage(QString()); }

    QStringList books()
    {
        // Each row becomes one "code,name,total" string, in rowid order, so tests may address a
        // book by its position.
        QStringList rows;
        Statement st = main.db.prepare(QStringLiteral("SELECT Typ||','||Name||','||Total FROM Book ORDER BY rowid"));
        while (st.next())
            rows << st.text(0);
        return rows;
    }

    // Built with the fixture, before SetUp runs, so the language and the recording UI reach a
    // window that already exists.
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();

    // Must stay declared after mainMade, because members are initialised in declaration order and
    // this one dereferences that pointer.
    MainWindow &main = *mainMade;
    std::shared_ptr<RecordingStoreUi> ui;
};

} // namespace

TEST_F(MainBooksTest, DefaultBooksInheritTheTotalsOfTheArchiveReadLast)
{
    ASSERT_TRUE(main.db.open(home.file(QStringLiteral("a.vellumrydb")), Database::Mode::ReadWriteCreate));
    main.sourceList()->SubDBCreateBook();
    EXPECT_EQ(books(), QStringList({QStringLiteral("IN,Factures,1"), QStringLiteral("RE,Quittances,1"),
                                    QStringLiteral("WA,Bons de garantie,0"), QStringLiteral("DO,Documents,0"),
                                    QStringLiteral("US,Options,0")}));
    EXPECT_TRUE(ui->errors.isEmpty());

    // A second table cannot be made: the error is shown and nothing is added.
    main.sourceList()->SubDBCreateBook();
    // ASSERT stops the test here if no error was recorded, since the next line indexes the list.
    ASSERT_EQ(ui->errors.size(), 1);
    EXPECT_TRUE(ui->errors[0].startsWith(QStringLiteral("Update Database error:\n")));
    EXPECT_EQ(books().size(), 5);

    // The total flag switched on for the warranty book carries over.
    main.sourceList()->Var_Total.insert(QStringLiteral("WA"), true);
    // Var_Total belongs to the source list and not to the database, so the flag survives closing
    // a.vellumrydb and sets the total of the new WA row: 0 in the first archive, 1 in the second.
    main.db.close();
    ASSERT_TRUE(main.db.open(home.file(QStringLiteral("b.vellumrydb")), Database::Mode::ReadWriteCreate));
    main.sourceList()->SubDBCreateBook();
    EXPECT_EQ(books().value(2), QStringLiteral("WA,Bons de garantie,1"));

    // Without an open archive nothing happens and nothing is shown.
    main.db.close();
    main.sourceList()->SubDBCreateBook();
    // Still the one error from the repeated creation above.
    EXPECT_EQ(ui->errors.size(), 1);
}

TEST_F(MainBooksTest, NamesOfCodes)
{
    main.sourceList()->Var_Book.insert(QStringLiteral("RE"), QStringLiteral("  Tickets "));
    main.sourceList()->Var_Book.insert(QStringLiteral("WA"), QStringLiteral("   "));
    main.sourceList()->Var_Book.insert(QStringLiteral("12"), QStringLiteral("Voiture"));
    const struct
    {
        const char *code;
        const char *name;
    } cases[] = {
        {"IN", "Factures"},            // default name, stored
        {"RE", "  Tickets "},          // as stored, blanks kept
        {"WA", "Bons de garantie"},    // a blank name gives the default
        {"12", "Voiture"},
        {"07", "Nouveau dossier 07"},
        {"7", "Nouveau dossier 07"},
        {"--", "Nouveau dossier 00"},
        {"", ""},
        {"in", "Factures"},            // codes match whatever their letter case
    };
    // The order of the cases matters, as lookups store what they resolve: "IN" is entered first,
    // and "in" later finds that entry.
    for (const auto &c : cases)
        EXPECT_EQ(main.sourceList()->SubFolderText(QString::fromUtf8(c.code)), QString::fromUtf8(c.name)) << c.code;
    // The blank name inserted above has been replaced in the map by the default.
    EXPECT_EQ(main.sourceList()->Var_Book.value(QStringLiteral("WA")), QStringLiteral("Bons de garantie"));
    EXPECT_EQ(main.sourceList()->Var_Book.value(QStringLiteral("07")), QStringLiteral("Nouveau dossier 07"));
    EXPECT_TRUE(main.sourceList()->Var_Book.contains(QString()));
    // The filter ignores case, so a separate "in" key would show up here as a second match.
    EXPECT_EQ(main.sourceList()->Var_Book.keys().filter(QStringLiteral("in"), Qt::CaseInsensitive),
              QStringList({QStringLiteral("IN")}));   // the entry of "IN" serves
}

TEST_F(MainBooksTest, GroupingOptions)
{
    main.sourceList()->Var_Option.insert(QStringLiteral("IN"), 1);
    main.sourceList()->Var_Option.insert(QStringLiteral("WA"), 0);
    main.sourceList()->Var_Option.insert(QStringLiteral("05"), 3);
    EXPECT_EQ(main.sourceList()->SubFolderValue(QStringLiteral("IN")), 1);
    EXPECT_TRUE(main.sourceList()->SubFolderOption(QStringLiteral("IN")));
    EXPECT_EQ(main.sourceList()->SubFolderValue(QStringLiteral("in")), 1);
    EXPECT_FALSE(main.sourceList()->SubFolderOption(QStringLiteral("WA")));
    // The stored number comes back unchanged, not reduced to 0 or 1.
    EXPECT_EQ(main.sourceList()->SubFolderValue(QStringLiteral("05")), 3);
    // This test inserts no option for "US"; a code without an entry reads as 0, hence as not
    // grouped.
    EXPECT_EQ(main.sourceList()->SubFolderValue(QStringLiteral("US")), 0);
    EXPECT_FALSE(main.sourceList()->SubFolderOption(QStringLiteral("US")));
}
