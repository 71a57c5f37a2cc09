// Window-free rules of the document list's commands: keys, what
// follows a trash command, the rename answer, the menus as data, the copy
// targets and the clipboard text.

#include "CommandsTestSupport.h"

#include "commands/ListCommandRules.h"
#include "commands/ListMenus.h"
#include "controls/KeyCodes.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

using namespace ListCommandRules;

namespace {

// French texts for the life of the object.
struct French
{
    // The language is a setting of the whole program, so an object of this type must exist before
    // captions are built and live until they have been compared.
    French() { Languages::setLanguage(QStringLiteral("FR")); }
    // Done in the destructor so that the language is put back even when a failed assertion leaves
    // the test early.
    ~French() { Languages::setLanguage(QString()); }
};

// Entries as "caption=tag" lines, submenus as "caption>" followed by their
// entries indented, separators as "-"; "*" marks a check, "@" an icon.
QStringList outline(const QList<ListMenus::Entry> &entries, const QString &indent = QString())
{
    QStringList out;
    for (const ListMenus::Entry &e : entries) {
        if (e.separator) {
            out << indent + QStringLiteral("-");
        } else if (e.submenu) {
            out << indent + e.caption + QStringLiteral(">");
            // Each level adds two spaces to the indent. The lines of the submenu are appended one
            // by one, so the result stays a flat list.
            out << outline(e.children, indent + QStringLiteral("  "));
        } else {
            // A checked entry with an icon ends in "*@": the book RE, when it is the clicked one,
            // reads "Quittances=DocTyp|RE*@".
            out << indent + e.caption + QLatin1Char('=') + e.tag + (e.checked ? QStringLiteral("*") : QString())
                       + (e.icon != ListMenus::Icon::None ? QStringLiteral("@") : QString());
        }
    }
    return out;
}

QStringList tagsOf(const QList<ListMenus::Entry> &entries)
{
    QStringList out;
    // Submenus are replaced by the tags inside them, so a tag is found at whatever depth it sits.
    // Order follows the menu.
    for (const ListMenus::Entry &e : entries) {
        if (e.submenu)
            out << tagsOf(e.children);
        else if (!e.separator)
            out << e.tag;
    }
    return out;
}

QStringList cells(const QString &company, const QString &category = QString(), const QString &date = QString(),
                  const QString &trash = QString())
{
    // A row has 21 cells, and those not set below stay empty. Position matters: the menu rules
    // read the company at 1, the category at 3, the date at 4, the amount at 6 and the trash mark
    // at 13.
    QStringList c(21);
    c[0] = QStringLiteral("IN");
    c[1] = company;
    c[2] = QStringLiteral("Ref");
    c[3] = category;
    c[4] = date;
    c[5] = QStringLiteral(" ");
    c[6] = QStringLiteral("12.50");
    c[13] = trash;
    c[20] = QStringLiteral("7");
    return c;
}

} // namespace

TEST(ListRulesTest, KeysActInTheirOrderAndAnswerWhetherTheyWereUsed)
{
    // The rule takes a key as text, so control keys are passed as a string of one character as
    // well.
    auto k = [](ushort code) { return QString(QChar(code)); };
    const struct
    {
        QString key;
        // A listIndex of -1 stands for no current row. Remove accepts several selected rows, as in
        // the case with 4, while View needs exactly one.
        int listIndex, selCount;
        KeyAction action;
        // Kept apart from the action because the two can differ: Left moves the focus to the
        // source list and is still reported as not used.
        bool handled;
        bool typed = true; // false: held with Ctrl or Alt
    } cases[] = {
        {k(Keys::Escape), -1, 0, KeyAction::ClearSearch, true},
        {k(Keys::Left), 2, 1, KeyAction::FocusSourceList, false},
        {k(Keys::Right), -1, 0, KeyAction::FocusSourceList, false},
        {k(Keys::Backspace), 2, 1, KeyAction::Remove, true},
        {k(Keys::Delete), 0, 4, KeyAction::Remove, true},
        // No current row: nothing to delete, and the key is not used.
        {k(Keys::Backspace), -1, 0, KeyAction::None, false},
        {k(Keys::Space), 2, 1, KeyAction::View, true},
        // Space with several rows neither views nor reaches the search field.
        {k(Keys::Space), 2, 2, KeyAction::None, false},
        {k(Keys::Space), -1, 0, KeyAction::None, false},
        {"a", -1, 0, KeyAction::TypeIntoSearch, true},
        {"é", 1, 1, KeyAction::TypeIntoSearch, true},
        {"!", 1, 3, KeyAction::TypeIntoSearch, true},
        // With Ctrl or Alt held a letter is a command, not typing.
        {"f", 1, 1, KeyAction::None, false, false},
        {"1", -1, 0, KeyAction::None, false, false},
        // The other keys act as without the modifier.
        {k(Keys::Escape), 1, 1, KeyAction::ClearSearch, true, false},
        {k(Keys::Delete), 1, 1, KeyAction::Remove, true, false},
        {k(Keys::Return), 1, 1, KeyAction::None, false},
        {k(Keys::Up), 0, 1, KeyAction::None, false},
        {k(Keys::Tab), 0, 1, KeyAction::None, false},
        {"", 0, 1, KeyAction::None, false},
    };
    for (const auto &c : cases) {
        // Control characters cannot be read in a failure message, so the code of the key is
        // printed instead. The empty key needs its own branch, as it has no first character.
        SCOPED_TRACE(testing::Message() << int(c.key.isEmpty() ? 0 : c.key.at(0).unicode()) << " row "
                                        << c.listIndex << " of " << c.selCount << " typed " << c.typed);
        const KeyAnswer a = key(c.key, c.listIndex, c.selCount, c.typed);
        EXPECT_EQ(a.action, c.action);
        EXPECT_EQ(a.handled, c.handled);
    }
}

TEST(ListRulesTest, TrashCommandsStampOnlyAfterACommit)
{
    using S = Step;
    // Stamp appears in the committed cases alone, and there it comes before Reload. The commands
    // differ after a rollback: TrashSeveral and EmptyTrash do nothing more, while TrashOne still
    // reloads and lists the page. DeleteForGood reads the tags even after a rollback, but not
    // without a connection.
    const struct
    {
        TrashCommand command;
        Outcome outcome;
        QList<Step> steps;
    } cases[] = {
        {TrashCommand::TrashSeveral, Outcome::Committed, {S::Stamp, S::Reload, S::ListPage}},
        {TrashCommand::TrashSeveral, Outcome::RolledBack, {}},
        {TrashCommand::TrashSeveral, Outcome::NotConnected, {S::Reload, S::ListPage}},
        {TrashCommand::TrashOne, Outcome::Committed, {S::Stamp, S::Reload, S::ListPage}},
        {TrashCommand::TrashOne, Outcome::RolledBack, {S::Reload, S::ListPage}},
        {TrashCommand::TrashOne, Outcome::NotConnected, {S::Reload, S::ListPage}},
        {TrashCommand::Recover, Outcome::Committed, {S::Stamp, S::Reload}},
        {TrashCommand::Recover, Outcome::RolledBack, {S::Reload}},
        {TrashCommand::TrashSelection, Outcome::Committed, {S::Stamp, S::Reload}},
        {TrashCommand::TrashSelection, Outcome::NotConnected, {S::Reload}},
        {TrashCommand::DeleteForGood, Outcome::Committed, {S::ReadTags, S::Stamp, S::Reload}},
        {TrashCommand::DeleteForGood, Outcome::RolledBack, {S::ReadTags, S::Reload}},
        {TrashCommand::DeleteForGood, Outcome::NotConnected, {S::Reload}},
        {TrashCommand::EmptyTrash, Outcome::Committed, {S::ReadTags, S::Stamp, S::ListPageFromView, S::Reload}},
        {TrashCommand::EmptyTrash, Outcome::RolledBack, {}},
        {TrashCommand::EmptyTrash, Outcome::NotConnected, {S::ListPageFromView, S::Reload}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.command) << '/' << int(c.outcome));
        // Lists are equal only with the same steps in the same order, so an extra, missing or
        // misplaced step fails the case.
        EXPECT_EQ(followUp(c.command, c.outcome), c.steps);
    }
}

TEST(ListRulesTest, TheRenameAnswerGivesACaptionOnlyForItsColumnAndARealChange)
{
    // An answer has the form column, "|", caption. "2|a|b" gives "a", since what follows a second
    // "|" is dropped, and blanks around the caption are kept. Nothing comes back when the column
    // is another one or not a number, when there is no "|", or when the caption differs from the
    // heading in letter case at most.
    const struct
    {
        const char *answer;
        int column;
        const char *heading;
        // No value means that the caption stays as it is. An empty text is something else: a valid
        // new caption, as "2|" gives.
        std::optional<QString> caption;
    } cases[] = {
        {"2|Title", 2, "Libellé", "Title"},
        {"2| Title ", 2, "Libellé", " Title "},
        {"2|a|b", 2, "Libellé", "a"},
        {"2|", 2, "Libellé", ""},
        {"2|LIBELLÉ", 2, "Libellé", std::nullopt},
        {"2|Libellé", 2, "Libellé", std::nullopt},
        {"3|Title", 2, "Libellé", std::nullopt},
        {"x|Title", 2, "Libellé", std::nullopt},
        {"2", 2, "Libellé", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(renamedCaption(QString::fromUtf8(c.answer), c.column, QString::fromUtf8(c.heading)), c.caption);
    }
    EXPECT_EQ(hiddenColumnOfTag("Hide3"), 3);
    EXPECT_EQ(hiddenColumnOfTag("hide8"), 8);
    // The tag has the right form, but column 4 is not one that can be hidden, so it answers 0 like
    // a tag of another command.
    EXPECT_EQ(hiddenColumnOfTag("Hide4"), 0);
    EXPECT_EQ(hiddenColumnOfTag("Rename"), 0);
}

TEST(ListRulesTest, TheDocumentMenuOffersWhatAppliesToTheSelection)
{
    French french;
    ListMenus::RowMenuInput in;
    in.selCount = 1;
    // The category is made of blanks alone, so the submenu for copying fields below has no entry
    // for it.
    in.current = cells("ACME & Co", "  ", "05.03.24");
    // Book and category are given in lower case on purpose: RE and Taxes must still get their
    // check marks.
    in.clickedBook = "re";
    in.clickedCategory = "taxes";
    in.books = {{"IN", "Factures"}, {"RE", "Quittances"}};
    in.categories = {"Home", "Taxes"};
    in.categoryCaption = "Rubrique";
    in.targets = {{"Other", "Other.vellumrydb"}};

    EXPECT_EQ(outline(ListMenus::rowMenu(in)),
              (QStringList{"Afficher=Display", "Modifier=Edit", "Imprimer=Print", "Ouvrir le document=Open",
                           "Copier les données sélectionnées=CopyMeta", "Copier le contenu des champs>",
                           "  ACME & Co=CopyComp", "  Ref=CopyRef", "  05.03.24=CopyDate",
                           "  12.50=CopyAmount", "-", "Type de documents>", "  Factures=DocTyp|IN@",
                           "  Quittances=DocTyp|RE*@", "Rubrique>", "  Home=CAT@", "  Taxes=CAT*@", "  -",
                           "  Supprimer la catégorie=DELCAT", "Tags...=TAG", "-", "Exporter…=Export",
                           "Ajouter les éléments sélectionnés dans>", "  Other=CopyTo@", "-",
                           "Supprimer=Remove"}));

    // Several documents: no one-document entries, no check marks; the merge
    // from 2 to 23.
    for (const int n : {2, 23, 24}) {
        SCOPED_TRACE(n);
        // The clicked book and category stay set, so it is the count alone that takes the check
        // marks away.
        in.selCount = n;
        const QList<ListMenus::Entry> menu = ListMenus::rowMenu(in);
        const QStringList tags = tagsOf(menu);
        for (const char *one : {"Display", "Edit", "Open", "CopyComp"})
            EXPECT_FALSE(tags.contains(one)) << one;
        EXPECT_FALSE(outline(menu).join(' ').contains('*'));
        // 23 is the last count that offers the merge and 24 the first that does not.
        EXPECT_EQ(tags.contains("Group"), n < 24);
    }

    // Without categories, other archives or books: no category or copy-to
    // submenu; the book submenu stays, empty.
    in.selCount = 1;
    in.categories.clear();
    in.targets.clear();
    in.books.clear();
    // Skips the 11 lines up to and including the first separator, which are the same as in the
    // full menu above. What is left starts at the book submenu.
    EXPECT_EQ(outline(ListMenus::rowMenu(in)).mid(11),
              (QStringList{"Type de documents>", "Tags...=TAG", "-", "Exporter…=Export", "-", "Supprimer=Remove"}));
}

TEST(ListRulesTest, TheTrashMenuAppliesWhenTheCurrentDocumentIsInTheTrash)
{
    French french;
    ListMenus::RowMenuInput in;
    in.selCount = 1;
    // The mark in the trash column is what selects the other menu. The empty company still gets an
    // entry, with an empty caption, while the empty date gets none.
    in.current = cells("", "Taxes", "", "X");
    EXPECT_EQ(outline(ListMenus::rowMenu(in)),
              (QStringList{"Rétablir=Recover", "-", "Supprimer définitivement=DelFromTrash",
                           "Copier le contenu des champs>", "  =CopyComp", "  Ref=CopyRef", "  Taxes=CopyCat",
                           "  12.50=CopyAmount", "-", "Vider la corbeille=EmptyTrash"}));
    in.selCount = 3;
    // With several documents the submenu for copying fields is gone and the three trash commands
    // remain.
    EXPECT_EQ(tagsOf(ListMenus::rowMenu(in)), (QStringList{"Recover", "DelFromTrash", "EmptyTrash"}));
}

TEST(ListRulesTest, TheHeaderMenuNamesTheUsersCaptionsAndChecksHiddenColumns)
{
    French french;
    // Indexed by column number and cleared by the braces, so 5 and 8 are the two hidden columns
    // that must show a check mark.
    std::array<bool, 13> hidden{};
    hidden[5] = hidden[8] = true;
    // The two captions passed in name columns 3 and 5; the other two names come from the program's
    // texts. The "$$" in the first one has to come through unchanged.
    EXPECT_EQ(outline(ListMenus::headerMenu("Rubrique $$", "Échéance", hidden)),
              (QStringList{"Renommer ce champ=Rename", "-", "Masquer la colonne Rubrique $$=Hide3",
                           "Masquer la colonne Échéance=Hide5*", "Masquer la colonne Fin de garantie=Hide7",
                           "Masquer la colonne Contrats=Hide8*"}));
}

TEST(ListRulesTest, CopiedColumnsAndClipboardText)
{
    // The answer is the position of the cell in a list row, found without regard to letter case. 0
    // means that the tag does not copy a single column.
    EXPECT_EQ(ListMenus::copiedColumn("copyamount"), 6);
    EXPECT_EQ(ListMenus::copiedColumn("CopyMeta"), 0);

    const QStringList headings = {"Fournisseur", "Libellé", "Catégorie", "Date", "Date 2", "Montant",
                                  "Fin de garantie", "Contrats"};
    // A contract without date keeps its blank; no contract, an empty field;
    // cells go as they are.
    const QList<QStringList> data = {{"ACME", "Bill", "", "05.03.24", "", "1'234.50", "", " "},
                                     {" Tab\there", "x", "Cat", "", "", "", "01.01.26", ""}};
    // Cells are joined by tabs, and a line break stands before each data row, not after it. The
    // first row ends in a blank, for a contract without date, and the second in a bare tab, for an
    // empty last field; trimming the lines would lose both.
    EXPECT_EQ(ListMenus::selectedDataText(headings, data),
              "Fournisseur\tLibellé\tCatégorie\tDate\tDate 2\tMontant\tFin de garantie\tContrats"
              "\nACME\tBill\t\t05.03.24\t\t1'234.50\t\t "
              "\n Tab\there\tx\tCat\t\t\t\t01.01.26\t");
    // Without rows just the headings are left, with no line break behind them.
    EXPECT_EQ(ListMenus::selectedDataText(headings, {}).count('\n'), 0);
}
