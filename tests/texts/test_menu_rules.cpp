// Window-free rules of the menus: key equivalents, generated submenus, the
// categories query, the enabling of the entries, captions and tags.

#include "texts/MenuRules.h"

#include "TempHome.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace MenuRules;

TEST(MenuRules, PortableShortcuts)
{
    const struct {
        const char *menu;
        const char *qt;
    } cases[] = {
        {"Cmd+N", "Ctrl+N"},
        {"Cmd+Shift+S", "Ctrl+Shift+S"},
        {"Cmd+Control+F", "Meta+Ctrl+F"},
        {"Cmd+,", "Ctrl+,"},
        {"Cmd+0", "Ctrl+0"},
        {"1", "Ctrl+1"},
        {"Shift+Cmd+p", "Ctrl+Shift+P"},
        {"Option+Cmd+K", "Ctrl+Alt+K"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(portableShortcut(QString::fromUtf8(c.menu)).toStdString(), c.qt) << c.menu;
}

TEST(MenuRules, CaptionsShowAsPlainText)
{
    const struct {
        const char *plain;
        const char *caption;
    } cases[] = {
        {"", ""},
        {"Factures", "Factures"},
        {"R&D", "R&&D"},
        {"&&", "&&&&"},
        {"Auto & Moto &", "Auto && Moto &&"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escapedCaption(QString::fromUtf8(c.plain)).toStdString(), c.caption) << c.plain;
}

// Each title of the bar gets a letter of its own: its first one while that
// is free, else one that no title took and that begins no other title.
TEST(MenuRules, TitlesGetKeyboardLettersOfTheirOwn)
{
    const struct {
        QStringList titles;
        QStringList captions;
    } cases[] = {
        {{"File", "Edit", "Window", "Help"}, {"&File", "&Edit", "&Window", "&Help"}},
        {{"Datei", "Bearbeiten", "Fenster", "Hilfe"}, {"&Datei", "&Bearbeiten", "&Fenster", "&Hilfe"}},
        // An accented initial is no key of its own but its letter is kept
        // for it: Fenêtre does not take the "e" a reader looks for in Édition.
        {{"Fichier", u"Édition"_qs, u"Fenêtre"_qs, "Aide"}, {"&Fichier", u"É&dition"_qs, u"Fe&nêtre"_qs, "&Aide"}},
        // A caption's own "&" stays a character.
        {{"R&D", "Rapports"}, {"&R&&D", "R&apports"}},
        // When every letter is taken, a title goes without.
        {{"Ab", "Ba", "ab", "..."}, {"&Ab", "&Ba", "ab", "..."}},
        // With only other titles' initials left, one of them serves.
        {{"Ab", "Ab", "B"}, {"&Ab", "A&b", "B"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mnemonicCaptions(c.titles), c.captions) << c.titles.join(QLatin1Char('|')).toStdString();
}

// Every menu's tag, the document list's and the source list's alike.
TEST(MenuRules, TagsSplitAtTheirFirstBar)
{
    const struct {
        const char *tag, *word, *argument;
    } cases[] = {
        {"Edit", "Edit", ""},
        {"Rename", "Rename", ""},
        {"DocTyp|WA", "DocTyp", "WA"},
        {"HSV|16", "HSV", "16"},
        {"VAL|0", "VAL", "0"},
        {"DocTyp|", "DocTyp", ""},
        {"A|b|c", "A", "b|c"},
        {"|x", "", "x"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const Command cmd = command(QString::fromUtf8(c.tag));
        EXPECT_EQ(cmd.word.toStdString(), c.word) << c.tag;
        EXPECT_EQ(cmd.argument.toStdString(), c.argument) << c.tag;
    }
}

TEST(MenuRules, BookItemsCheckOnlyTheSingleSelection)
{
    const QList<std::pair<QString, QString>> books = {
        {QStringLiteral("IN"), QStringLiteral("Factures")},
        {QStringLiteral("WA"), QStringLiteral("Bons de garantie")},
        {QStringLiteral("07"), QStringLiteral("R&D")}};

    ListSelection one{1, 4, QStringLiteral("WA"), QString()};
    auto items = bookItems(books, one);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, QStringLiteral("Factures"));
    EXPECT_EQ(items[0].tag, QStringLiteral("IN"));
    EXPECT_EQ(items[2].text, QStringLiteral("R&D"));
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].checked);

    for (const ListSelection &none : {ListSelection{2, 4, QStringLiteral("WA"), {}},
                                      ListSelection{1, -1, QStringLiteral("WA"), {}},
                                      ListSelection{0, 4, QStringLiteral("WA"), {}}}) {
        for (const auto &item : bookItems(books, none))
            EXPECT_FALSE(item.checked);
    }
    EXPECT_TRUE(bookItems({}, one).isEmpty());
}

TEST(MenuRules, CategoryItems)
{
    const QString remove = QStringLiteral("Supprimer la catégorie");
    ListSelection one{1, 0, QStringLiteral("IN"), QStringLiteral("Auto")};
    auto items = categoryItems({QStringLiteral("Auto"), QStringLiteral("Maison")}, one, remove);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].tag, QStringLiteral("CAT"));
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[2].separator);
    EXPECT_TRUE(items[2].tag.isEmpty());
    EXPECT_EQ(items[3].text, remove);
    EXPECT_EQ(items[3].tag, QStringLiteral("DELCAT"));

    // Without categories, or with an empty first one, the submenu stays empty.
    EXPECT_TRUE(categoryItems({}, one, remove).isEmpty());
    EXPECT_TRUE(categoryItems({QString(), QStringLiteral("Auto")}, one, remove).isEmpty());
    // Two selected: no check mark.
    for (const auto &item : categoryItems({QStringLiteral("Auto")}, ListSelection{2, 0, {}, QStringLiteral("Auto")}, remove))
        EXPECT_FALSE(item.checked);
}

class MenuRulesDb : public TempHomeTest
{
};

TEST_F(MenuRulesDb, CategoriesInUseAreGroupedAndSkipEmpty)
{
    Database db;
    EXPECT_TRUE(categoriesInUse(db).isEmpty()); // not open
    ASSERT_TRUE(db.open(home.file(QStringLiteral("a.vellumrydb")), Database::Mode::ReadWriteCreate));
    EXPECT_TRUE(categoriesInUse(db).isEmpty()); // no Item table: the query fails quietly
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Item (ID INTEGER PRIMARY KEY, Category TEXT)")));
    EXPECT_TRUE(categoriesInUse(db).isEmpty());
    for (const QString &c : {QStringLiteral("Maison"), QStringLiteral(""), QStringLiteral("Auto"),
                            QStringLiteral("Maison"), QStringLiteral("R'n\"D")})
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Category) VALUES (?)"), {c}));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Category) VALUES (NULL)")));
    EXPECT_EQ(categoriesInUse(db),
              (QStringList{QStringLiteral("Auto"), QStringLiteral("Maison"), QStringLiteral("R'n\"D")}));
}

TEST(MenuRules, MainWindowEnabling)
{
    MainWindowState s;
    s.mainPage = 0;

    // Grouping: 2 to 23 selected documents, on the list page only.
    for (const auto &[count, page, expected] : {std::tuple{1, 0, false}, std::tuple{2, 0, true},
                                                std::tuple{23, 0, true}, std::tuple{24, 0, false},
                                                std::tuple{5, 2, false}}) {
        s.selCount = count;
        s.mainPage = page;
        EXPECT_EQ(mainWindowEnabling(s).value(QStringLiteral("FichierGroup")), expected) << count << " " << page;
    }

    s = MainWindowState{};
    auto e = mainWindowEnabling(s);
    EXPECT_FALSE(e.value(QStringLiteral("HelpResetMSG")));
    EXPECT_FALSE(e.value(QStringLiteral("FichierTags")));
    EXPECT_FALSE(e.value(QStringLiteral("FichierExport")));
    EXPECT_TRUE(e.value(QStringLiteral("FichierPrintList")));
    EXPECT_TRUE(e.value(QStringLiteral("EditPrefs")));
    EXPECT_FALSE(e.contains(QStringLiteral("FichierDisplay"))); // only the focused list enables it
    s.dontDisplayMsg = true;
    EXPECT_TRUE(mainWindowEnabling(s).value(QStringLiteral("HelpResetMSG")));

    // Emptying the trash needs an open archive.
    EXPECT_TRUE(e.value(QStringLiteral("FichierEmptyTrash")));
    s.archiveOpen = false;
    EXPECT_FALSE(mainWindowEnabling(s).value(QStringLiteral("FichierEmptyTrash")));

    // Buttons decide Add, Edit, Remove unless the list has the focus.
    s = MainWindowState{};
    s.selCount = 1;
    s.listIndex = 3;
    s.addEnabled = false;
    s.editEnabled = false;
    s.deleteEnabled = true;
    e = mainWindowEnabling(s);
    EXPECT_FALSE(e.value(QStringLiteral("FichierAdd")));
    EXPECT_FALSE(e.value(QStringLiteral("FichierEdit")));
    EXPECT_TRUE(e.value(QStringLiteral("FichierRemove")));
    s.listHasFocus = true;
    e = mainWindowEnabling(s);
    for (const char *name : {"FichierDisplay", "FichierEdit", "FichierPrint", "FichierRemove", "FichierTypeDoc"})
        EXPECT_TRUE(e.value(QLatin1String(name))) << name;

    // Several selected with the list focused: no display or edit, the rest on.
    s.selCount = 3;
    e = mainWindowEnabling(s);
    EXPECT_FALSE(e.value(QStringLiteral("FichierDisplay")));
    EXPECT_FALSE(e.value(QStringLiteral("FichierEdit")));
    EXPECT_TRUE(e.value(QStringLiteral("FichierPrint")));
    EXPECT_TRUE(e.value(QStringLiteral("FichierTypeDoc")));

    // Nothing selected with the list focused: all five off.
    s.selCount = 0;
    s.listIndex = -1;
    e = mainWindowEnabling(s);
    for (const char *name : {"FichierDisplay", "FichierEdit", "FichierPrint", "FichierRemove", "FichierTypeDoc"})
        EXPECT_FALSE(e.value(QLatin1String(name))) << name;

    const auto preferences = preferencesEnabling();
    ASSERT_FALSE(preferences.isEmpty());
    for (auto it = preferences.cbegin(); it != preferences.cend(); ++it)
        EXPECT_FALSE(it.value()) << it.key().toStdString();
}
