// The shared menu bar: entries by name with captions and key equivalents,
// per-window commands, the menu update, and the generated submenus.

#include "sourcelist/SourceListTexts.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "texts/MainMenu.h"

#include "TempHome.h"
#include "platform/Database.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Languages holds the caption language outside any one menu, so the fixture sets French before
// each test and clears the override afterwards; otherwise the choice would leak into the next
// test. A test that needs another language sets it in its own body before it builds a MainMenu.
class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { Languages::setLanguage(QStringLiteral("FR")); }
    void TearDown() override { Languages::setLanguage(QString()); }

    // The captions of a menu, "-" for separators, ">" before submenus.
    static QStringList captions(QMenu *menu)
    {
        QStringList result;
        // The raw action text is taken, so an escaped "&&" would show up doubled here. The
        // separator test comes first; a submenu entry such as "Catégorie" becomes ">Catégorie".
        for (QAction *a : menu->actions())
            result << (a->isSeparator() ? QStringLiteral("-") : (a->menu<QMenu *>() ? QStringLiteral(">") : QString()) + a->text());
        return result;
    }
};

// A control with keys of its own: it notes every key pressed in it (not
// the modifier keys themselves).
class KeyTaker : public QWidget
{
public:
    // A plain QWidget takes no focus from Tab or a click by default; with this policy it behaves
    // like a real list control.
    KeyTaker() { setFocusPolicy(Qt::StrongFocus); }
    QList<QKeyCombination> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // QTest::keyClick with a modifier first sends a press of the modifier key itself, so
        // without this filter one Ctrl+A would be noted twice. The base handler is not called, as
        // it would ignore the event and let it travel on to the parent.
        if (e->key() != Qt::Key_Control && e->key() != Qt::Key_Shift && e->key() != Qt::Key_Alt
            && e->key() != Qt::Key_Meta)
            keys << e->keyCombination();
    }
};

QString sequence(QAction *a)
{
    return a ? a->shortcut().toString(QKeySequence::PortableText) : QStringLiteral("<none>");
}

} // namespace

// Pins the whole French bar: titles, order, separators, submenus and the lookup functions. An
// entry added, moved or renamed in the menu has to be changed here too.
TEST_F(MainMenuTest, FourMenusWithTheirEntriesInOrder)
{
    MainMenu menu;
    ASSERT_EQ(menu.menus().size(), 4);
    QStringList titles;
    // The object name of a menu's action is the name the entry is looked up by, so each string
    // pairs the fixed name with the translated title.
    for (QMenu *m : menu.menus())
        titles << m->menuAction()->objectName() + QLatin1Char('=') + m->title();
    // The titles carry their keyboard letters; the texts are the captions.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("FileMenu=&Fichier"), QString::fromUtf8("EditMenu=\u00c9&dition"),
                                   QString::fromUtf8("WindowMenu=Fe&n\u00eatre"), QStringLiteral("HelpMenu=&Aide")}));
    // The title is "É&dition" on the bar, but text() gives back the caption without the keyboard
    // mark.
    EXPECT_EQ(menu.text(QStringLiteral("EditMenu")), QString::fromUtf8("\u00c9dition"));

    // The caption is put in from outside before the list is read; the expected "Tags..." below
    // depends on this call.
    menu.setText(QStringLiteral("FichierTags"), Languages::Cons_Tags() + QStringLiteral("..."));
    EXPECT_EQ(captions(menu.menu(QStringLiteral("FileMenu"))),
              (QStringList{QStringLiteral("Ajouter"), QStringLiteral("-"), QStringLiteral("Afficher"),
                           QStringLiteral("Modifier"), QStringLiteral("Supprimer"), QStringLiteral(">Type de documents"),
                           QString::fromUtf8(">Cat\u00e9gorie"), QStringLiteral("Tags..."),
                           QString::fromUtf8("Regrouper les documents s\u00e9lectionn\u00e9s dans 1 enregistrement"),
                           QStringLiteral("-"), QStringLiteral("Backup..."), QStringLiteral("Restore..."),
                           QStringLiteral("Synchroniser..."), QString::fromUtf8("Exporter\u2026"),
                           QStringLiteral("Vider la corbeille"), QStringLiteral("-"), QStringLiteral("Imprimer"),
                           QStringLiteral("Imprimer la liste via HTML"), QStringLiteral("Fermer"),
                           QStringLiteral("Quitter")}));
    EXPECT_EQ(captions(menu.menu(QStringLiteral("EditMenu"))),
              (QStringList{QStringLiteral("Couper"), QStringLiteral("Copier"), QStringLiteral("Coller"),
                           QStringLiteral("Supprimer"), QStringLiteral("-"), QString::fromUtf8("Tout s\u00e9lectionner"),
                           QString::fromUtf8("Pr\u00e9f\u00e9rences...")}));
    EXPECT_EQ(captions(menu.menu(QStringLiteral("WindowMenu"))),
              (QStringList{QStringLiteral("Minimiser"), QString::fromUtf8("R\u00e9duire/agrandir"),
                           QStringLiteral("-"), QString::fromUtf8("Activer le mode plein \u00e9cran"),
                           QStringLiteral("-"), QStringLiteral("Tervox Vellumry")}));
    EXPECT_EQ(captions(menu.menu(QStringLiteral("HelpMenu"))),
              (QStringList{QStringLiteral("A propos de Tervox Vellumry"), QStringLiteral("Afficher tous les messages"),
                           QStringLiteral("-"), QStringLiteral("Tervox Software sur le Web"),
                           QString::fromUtf8("Guide de l\u2019utilisateur")}));

    // Every named entry is found at any depth; 38 entries under the 4 titles.
    const QStringList names = {
        "FichierAdd", "UntitledSeparator", "FichierDisplay", "FichierEdit", "FichierRemove", "FichierTypeDoc",
        "FichierCategory", "FichierTags", "FichierGroup", "UntitledSeparator0", "FichierBackup", "FichierRestore",
        "FichierSync", "FichierExport", "FichierEmptyTrash", "UntitledSeparator1", "FichierPrint",
        "FichierPrintList", "WindowClose", "FileQuit", "EditCut", "EditCopy", "EditPaste", "EditClear",
        "UntitledMenu0", "EditSelectAll", "EditPrefs", "WindowDock", "WindowZoom", "UntitledSeparator2",
        "WindowFullScreen", "UntitledSeparator3", "WindowMain", "HelpAbout", "HelpResetMSG", "HelpSep",
        "HelpOnWeb", "HelpUserGuide"};
    // The four lists above hold 20, 7, 6 and 5 lines, separators included, which makes 38. This
    // checks the name list itself, so that a name dropped from it does not go unnoticed.
    EXPECT_EQ(names.size(), 38);
    for (const QString &name : names) {
        // A fatal check, because the next line dereferences the entry.
        ASSERT_NE(menu.entry(name), nullptr) << name.toStdString();
        EXPECT_TRUE(menu.entry(name)->isVisible());
    }
    // The preferences window's entry is not part of the fixed bar; it is there only after
    // appendEntry, as the next test shows.
    EXPECT_EQ(menu.entry(QStringLiteral("WindowPrefs")), nullptr);
    EXPECT_EQ(menu.entry(QStringLiteral("Nothing")), nullptr);
    // entry() searches at any depth, while child() goes one level per name: "FichierAdd" alone is
    // not found under the bar, but the path "FileMenu", "FichierAdd" is.
    EXPECT_NE(menu.child(QStringLiteral("HelpMenu")), nullptr);
    EXPECT_EQ(menu.child(QStringLiteral("FichierAdd")), nullptr); // not a direct child of the bar
    EXPECT_NE(menu.child(QStringLiteral("FileMenu"), QStringLiteral("FichierAdd")), nullptr);
    // On macOS Qt moves entries with these roles into the application menu. An explicit role keeps
    // that from being guessed from the translated caption.
    EXPECT_EQ(menu.entry(QStringLiteral("FileQuit"))->menuRole(), QAction::QuitRole);
    EXPECT_EQ(menu.entry(QStringLiteral("EditPrefs"))->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(menu.entry(QStringLiteral("HelpAbout"))->menuRole(), QAction::AboutRole);
}

// Checks the keys in Qt's portable spelling, in which "Ctrl" stands for the Command key on macOS
// and "Meta" for the Control key there.
TEST_F(MainMenuTest, KeyEquivalents)
{
    MainMenu menu;
    const struct {
        const char *name;
        const char *keys;
    } cases[] = {
        {"FichierAdd", "Ctrl+N"},        {"FichierBackup", "Ctrl+Shift+S"}, {"FichierRestore", "Ctrl+Shift+R"},
        {"FichierSync", "Ctrl+S"},       {"FichierExport", "Ctrl+E"},       {"FichierPrint", "Ctrl+P"},
        {"FichierPrintList", "Ctrl+Shift+P"}, {"WindowClose", "Ctrl+W"},   {"FileQuit", "Ctrl+Q"},
        {"EditCut", "Ctrl+X"},           {"EditCopy", "Ctrl+C"},            {"EditPaste", "Ctrl+V"},
        {"EditSelectAll", "Ctrl+A"},     {"EditPrefs", "Ctrl+,"},           {"WindowDock", "Ctrl+M"},
        {"WindowMain", "Ctrl+0"},        {"WindowFullScreen", "F11"},       {"FichierDisplay", ""},
        {"EditClear", ""},               {"HelpAbout", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sequence(menu.entry(QLatin1String(c.name))).toStdString(), c.keys) << c.name;
    // Full screen has two key equivalents: F11 comes first and is what shortcut() returns, this
    // one is second. value(1) gives an empty sequence when there is no second one, so the check
    // fails without reading past the list.
    EXPECT_EQ(menu.entry(QStringLiteral("WindowFullScreen"))->shortcuts().value(1).toString(QKeySequence::PortableText),
              QStringLiteral("Meta+Ctrl+F"));
    // The action keeps the spelling with "Cmd" as a property beside the translated shortcut, which
    // is "Ctrl+S" for the same entry.
    EXPECT_EQ(menu.entry(QStringLiteral("FichierSync"))->property("shortcutText").toString(), QStringLiteral("Cmd+S"));

    // The preferences window's entry: "1" takes the command modifier.
    QAction *prefs = menu.appendEntry(QStringLiteral("WindowMenu"), QStringLiteral("WindowPrefs"),
                                      QString::fromUtf8("Pr\u00e9f\u00e9rences"), QStringLiteral("1"));
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(sequence(prefs), QStringLiteral("Ctrl+1"));
    // An appended entry goes to the end of its menu, here after "WindowMain", and can then be
    // found by entry() and by its path.
    EXPECT_EQ(menu.menu(QStringLiteral("WindowMenu"))->actions().last(), prefs);
    EXPECT_EQ(menu.child(QStringLiteral("WindowMenu"), QStringLiteral("WindowPrefs")), prefs);
    // close() removes the appended entry and reports whether it did so: the second call finds
    // nothing and returns false, and a title of the bar is refused.
    EXPECT_TRUE(menu.close(QStringLiteral("WindowPrefs")));
    EXPECT_EQ(menu.entry(QStringLiteral("WindowPrefs")), nullptr);
    EXPECT_FALSE(menu.close(QStringLiteral("WindowPrefs")));
    EXPECT_FALSE(menu.close(QStringLiteral("FileMenu")));
}

TEST_F(MainMenuTest, EnglishCaptions)
{
    // Replaces the French set by the fixture, and must come before the menu is built so that the
    // captions are made in English.
    Languages::setLanguage(QStringLiteral("EN"));
    MainMenu menu;
    EXPECT_EQ(menu.menu(QStringLiteral("FileMenu"))->title(), QStringLiteral("&File"));
    EXPECT_EQ(menu.text(QStringLiteral("FichierSync")), QStringLiteral("Synchronize..."));
    EXPECT_EQ(menu.text(QStringLiteral("EditMenu")), QStringLiteral("Edit"));
    EXPECT_EQ(menu.text(QStringLiteral("WindowMain")), QStringLiteral("Tervox Vellumry"));
    EXPECT_EQ(menu.text(QStringLiteral("HelpUserGuide")), QStringLiteral("User Guide"));
}

// In every language each title has one keyboard letter, A to Z or a digit,
// that no other title of the bar has, and shows its caption unchanged.
TEST_F(MainMenuTest, TitlesHaveKeyboardLettersOfTheirOwnInEveryLanguage)
{
    for (const char *code : {"FR", "DE", "EN"}) {
        SCOPED_TRACE(code);
        Languages::setLanguage(QString::fromLatin1(code));
        MainMenu menu;
        // Started afresh for each language, since letters need to differ only within one bar.
        QList<QKeyCombination> letters;
        for (QMenu *m : menu.menus()) {
            const QString marked = m->menuAction()->text();
            SCOPED_TRACE(marked.toStdString());
            EXPECT_EQ(marked.count(QLatin1Char('&')), 1);
            // Taking out the single mark must give the caption back: "Fe&nêtre" becomes "Fenêtre".
            EXPECT_EQ(QString(marked).remove(QLatin1Char('&')), menu.text(m->menuAction()->objectName()));
            // The result is Alt plus the marked letter, so "É&dition" gives Alt+D. A text without
            // a mark gives an empty sequence, and the fatal count check below keeps letter[0] from
            // being read then.
            const QKeySequence letter = QKeySequence::mnemonic(marked);
            ASSERT_EQ(letter.count(), 1);
            EXPECT_EQ(letter[0].keyboardModifiers(), Qt::AltModifier);
            const int key = letter[0].key();
            // An accented letter such as É lies outside both ranges and would fail here.
            EXPECT_TRUE((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) << key;
            EXPECT_FALSE(letters.contains(letter[0]));
            letters << letter[0];
        }
    }
}

// The bars are separate widgets, but they hold the same QAction objects. A new caption set once
// through the menu therefore shows in every window.
TEST_F(MainMenuTest, EachWindowHasItsOwnBarOnTheSameEntries)
{
    MainMenu menu;
    QMainWindow a, b;
    menu.installOn(&a);
    QMenuBar *barB = menu.createMenuBar(&b);
    ASSERT_NE(a.menuBar(), barB);
    ASSERT_EQ(a.menuBar()->actions().size(), 4);
    // Compares pointers, not captions: both bars must carry the identical four actions.
    EXPECT_EQ(a.menuBar()->actions(), barB->actions());
    // A caption from data is shown as plain text in both.
    menu.setText(QStringLiteral("FichierCategory"), QStringLiteral("R&D"));
    // Qt reads a lone "&" as the mark of a keyboard letter and would not show it, so the action
    // holds "R&&D" while text() returns the original "R&D".
    EXPECT_EQ(menu.entry(QStringLiteral("FichierCategory"))->text(), QStringLiteral("R&&D"));
    EXPECT_EQ(menu.text(QStringLiteral("FichierCategory")), QStringLiteral("R&D"));
}

// Handlers are kept per window and entry name, so the same entry can do something different in
// each window. trigger() returns true when a handler took the command.
TEST_F(MainMenuTest, CommandsRunTheActiveWindowsHandler)
{
    // Declared before the windows and so destroyed after them: the menu is still alive while bound
    // windows go away.
    MainMenu menu;
    QWidget mainWin, prefsWin;
    int mainCalls = 0, prefsCalls = 0;
    menu.bind(&mainWin, QStringLiteral("WindowClose"), [&]() { ++mainCalls; return true; });
    menu.bind(&prefsWin, QStringLiteral("WindowClose"), [&]() { ++prefsCalls; return true; });
    EXPECT_TRUE(menu.trigger(QStringLiteral("WindowClose"), &mainWin));
    EXPECT_TRUE(menu.trigger(QStringLiteral("WindowClose"), &prefsWin));
    EXPECT_EQ(mainCalls, 1);
    EXPECT_EQ(prefsCalls, 1);
    // No handler bound: nothing happens.
    EXPECT_FALSE(menu.trigger(QStringLiteral("FileQuit"), &prefsWin));
    QWidget other;
    // "WindowClose" has handlers for two other windows, yet none is borrowed for a window that
    // bound nothing.
    EXPECT_FALSE(menu.trigger(QStringLiteral("WindowClose"), &other));

    // A window that goes away takes its handlers with it.
    auto temp = std::make_unique<QWidget>();
    menu.bind(temp.get(), QStringLiteral("HelpAbout"), []() { return true; });
    // The address is kept because temp.get() is null after the reset; nothing may be found under
    // the old address any more.
    QWidget *raw = temp.get();
    temp.reset();
    EXPECT_FALSE(menu.trigger(QStringLiteral("HelpAbout"), raw));
}

// Editing commands go by the control that has the focus: a line edit is served directly, and a
// control with handlers of its own gets those called.
TEST_F(MainMenuTest, EditEntriesServeTheFocusedControl)
{
    MainMenu menu;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit(QStringLiteral("hello"), &window);
    auto *view = new QWidget(&window); // stands for a web view with its own handlers
    auto *inner = new QLineEdit(view); // its focus proxy
    layout->addWidget(line);
    layout->addWidget(view);
    window.show();
    // Focus takes effect only in the active window, so without this step focusWidget() would not
    // return the line edit.
    QApplication::setActiveWindow(&window);

    int viewCopies = 0;
    menu.bindControl(view, QStringLiteral("EditCopy"), [&]() { ++viewCopies; return true; });

    line->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), line);
    // The order matters: selecting all first gives EditClear the whole "hello" to remove, which
    // leaves the text empty. The copy that follows still counts as handled, although nothing is
    // selected, and must not reach the view's handler.
    EXPECT_TRUE(menu.trigger(QStringLiteral("EditSelectAll"), &window));
    EXPECT_EQ(line->selectedText(), QStringLiteral("hello"));
    EXPECT_TRUE(menu.trigger(QStringLiteral("EditClear"), &window));
    EXPECT_EQ(line->text(), QString());
    EXPECT_TRUE(menu.trigger(QStringLiteral("EditCopy"), &window));
    EXPECT_EQ(viewCopies, 0);

    // The focus is now in a child of the view, not in the view itself. The handler bound to the
    // view must still be found, so the count goes from 0 to 1.
    inner->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(menu.trigger(QStringLiteral("EditCopy"), &window));
    EXPECT_EQ(viewCopies, 1);
}

// Select All has three outcomes, by the focused control: one without text gets the key itself, a
// text control selects its text, and one with a bound handler gets that handler called.
TEST_F(MainMenuTest, SelectAllInAControlWithoutTextIsThatControlsOwnKey)
{
    MainMenu menu;
    QMainWindow window;
    // Key equivalents are matched through the installed bar, so the key clicks below need it.
    menu.installOn(&window);
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *list = new KeyTaker; // stands for the document list, which selects all on Cmd+A
    auto *line = new QLineEdit(QStringLiteral("hello"));
    layout->addWidget(list);
    layout->addWidget(line);
    window.setCentralWidget(central);
    window.show();
    QApplication::setActiveWindow(&window);
    // Shortcuts are matched only in the active window; the test stops here if the window never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // From the keyboard and from the menu; the other editing keys stay the
    // menu's and reach no control.
    list->setFocus();
    QApplication::processEvents();
    const QKeyCombination selectAll(Qt::ControlModifier, Qt::Key_A);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    // This press is taken by the menu, so the list has noted Ctrl+A alone.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(list->keys, QList<QKeyCombination>{selectAll});
    // The menu command passes the key on to the list, which makes a second Ctrl+A after the typed
    // one.
    EXPECT_TRUE(menu.trigger(QStringLiteral("EditSelectAll"), &window));
    EXPECT_EQ(list->keys, (QList<QKeyCombination>{selectAll, selectAll}));

    // A text control selects its text.
    line->setFocus();
    QApplication::processEvents();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(line->selectedText(), QStringLiteral("hello"));

    // A control that serves the entry itself gets the command, not the key.
    int served = 0;
    menu.bindControl(list, QStringLiteral("EditSelectAll"), [&]() { ++served; return true; });
    // Drops the two presses noted earlier, so that the empty list below proves that no key arrived
    // this time.
    list->keys.clear();
    list->setFocus();
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(list->keys.isEmpty());
}

// An update first resets every entry to its auto-enabled state and then runs the window's step,
// which has the last word. A state set by hand before the update does not survive it.
TEST_F(MainMenuTest, MenuUpdateAppliesAutoEnabledThenTheSteps)
{
    MainMenu menu;
    QWidget window;
    // A child on the stack is fine here: it is declared after its parent, so it is destroyed first
    // and has left the parent by then.
    QWidget control(&window);
    QStringList order;
    menu.setUpdateStep(&window, [&]() {
        order << QStringLiteral("window");
        menu.setEnabled(QStringLiteral("FichierPrint"), true);
        menu.setEnabled(QStringLiteral("FichierTags"), false);
    });
    menu.setUpdateStep(&control, [&]() { order << QStringLiteral("control"); });
    // Switched on by hand so that the check after the update can show the reset.
    menu.setEnabled(QStringLiteral("FichierDisplay"), true);
    menu.runUpdate(&window);
    EXPECT_EQ(order, QStringList{QStringLiteral("window")}); // the control has no focus
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FichierDisplay"))); // not auto-enabled
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FichierExport")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("FichierPrint")));
    // "FichierTags" is auto-enabled and turned off by the step, "FichierPrint" is the reverse, and
    // "FichierAdd" is auto-enabled and left alone by the step.
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FichierTags")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("FichierAdd")));

    // Another window without steps: auto-enabled entries only.
    QWidget other;
    menu.runUpdate(&other);
    // Both changes made by the first window's step are undone, so nothing carries over from one
    // window to another.
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("FichierTags")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FichierPrint")));

    // Applies a table of states directly, without an update; the entries named in this table are
    // all switched off.
    menu.applyEnabled(MenuRules::preferencesEnabling());
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("EditPrefs")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FichierTypeDoc")));
}

// Before a key equivalent is matched the steps run as for a menu, told that
// no menu is shown (they may leave the generated submenus as they are).
TEST_F(MainMenuTest, AnUpdateForAKeyIsToldFromOneForAMenu)
{
    MainMenu menu;
    QMainWindow window;
    auto *line = new QLineEdit(&window);
    window.setCentralWidget(line);
    menu.installOn(&window);
    QList<bool> forKey;
    // Notes the flag at each run of the step, since it tells the two kinds of update apart only
    // while the step runs.
    menu.setUpdateStep(&window, [&]() { forKey << menu.updatingForKey(); });
    window.show();
    line->setFocus();
    QApplication::processEvents();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    // On an empty list the next check would pass without proving anything.
    ASSERT_FALSE(forKey.isEmpty());
    EXPECT_FALSE(forKey.contains(false));
    forKey.clear();
    menu.runUpdate(&window);
    EXPECT_EQ(forKey, QList<bool>{false});
    EXPECT_FALSE(menu.updatingForKey());
}

// Carries the book list from data to submenu entries and back: caption, check mark and icon go in,
// and choosing an entry hands its code to moveToBook.
TEST_F(MainMenuTest, BookSubmenuIsRebuiltFromData)
{
    MainMenu menu;
    QStringList moved;
    menu.moveToBook = [&](const QString &code) { moved << code; };
    QImage light(32, 32, QImage::Format_ARGB32);
    light.fill(Qt::red);

    // One document selected, in row 0, belonging to book "07" and without a category; this puts
    // the check mark on the second entry.
    MenuRules::ListSelection one{1, 0, QStringLiteral("07"), QString()};
    const QList<std::pair<QString, QString>> books = {{QStringLiteral("IN"), QStringLiteral("Factures")},
                                                      {QStringLiteral("07"), QStringLiteral("R&D")}};
    // The second argument is asked for a picture by book code. It may return a null image, which
    // leaves the entry without an icon.
    menu.setBookItems(MenuRules::bookItems(books, one), [&](const QString &code) {
        return code == QLatin1String("IN") ? light : QImage();
    });
    QMenu *sub = menu.menu(QStringLiteral("FichierTypeDoc"));
    ASSERT_EQ(sub->actions().size(), 2);
    QAction *rnd = sub->actions().at(1);
    EXPECT_EQ(rnd->text(), QStringLiteral("R&&D"));
    EXPECT_TRUE(rnd->isChecked());
    EXPECT_FALSE(sub->actions().at(0)->isChecked());
    EXPECT_FALSE(sub->actions().at(0)->icon().isNull());
    EXPECT_TRUE(rnd->icon().isNull()); // no picture for the code: no icon
    EXPECT_EQ(sub->actions().at(0)->icon().availableSizes().value(0), QSize(32, 32));

    // The object that carries the code is a child of the action, so it can be reached from the
    // entry.
    auto *item = rnd->findChild<FichierTypeItem *>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag(), QStringLiteral("07"));
    EXPECT_TRUE(FichierTypeItem::IsEventImplemented(QStringLiteral("Action")));
    EXPECT_FALSE(FichierTypeItem::IsEventImplemented(QStringLiteral("Open")));
    rnd->trigger();
    EXPECT_EQ(moved, QStringList{QStringLiteral("07")});

    // The next update replaces the entries.
    menu.setBookItems(MenuRules::bookItems({{QStringLiteral("DO"), QStringLiteral("Documents")}}, one));
    ASSERT_EQ(sub->actions().size(), 1);
    EXPECT_EQ(sub->actions().at(0)->text(), QStringLiteral("Documents"));
    menu.setBookItems({});
    EXPECT_TRUE(sub->actions().isEmpty());
}

// Like the book submenu, but with a separator and a remove entry after the categories; choosing
// the latter calls setCategory with an empty string.
TEST_F(MainMenuTest, CategorySubmenuIsRebuiltFromData)
{
    MainMenu menu;
    QStringList calls;
    // Writes an empty category as a visible word so that the remove command stands out in the
    // noted calls.
    menu.setCategory = [&](const QString &c) { calls << (c.isEmpty() ? QStringLiteral("<empty>") : c); };
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(Qt::blue);

    MenuRules::ListSelection one{1, 0, QString(), QStringLiteral("Auto & Moto")};
    menu.setCategoryItems(MenuRules::categoryItems({QStringLiteral("Auto & Moto"), QStringLiteral("Maison")}, one,
                                                   Languages::Cons_DelCategory()),
                          MainMenu::halfSizeIcon(mark));
    QMenu *sub = menu.menu(QStringLiteral("FichierCategory"));
    // Two categories, the separator and the remove entry make four.
    ASSERT_EQ(sub->actions().size(), 4);
    EXPECT_EQ(sub->actions().at(0)->text(), QStringLiteral("Auto && Moto"));
    EXPECT_TRUE(sub->actions().at(0)->isChecked());
    EXPECT_FALSE(sub->actions().at(1)->icon().isNull());
    EXPECT_TRUE(sub->actions().at(2)->isSeparator());
    EXPECT_EQ(sub->actions().at(3)->text(), QStringLiteral("Supprimer la cat\u00e9gorie"));
    EXPECT_TRUE(sub->actions().at(3)->icon().isNull());

    // Triggers all four, the separator included, yet three calls are expected. The handler gets
    // the category as stored, "Auto & Moto", not the escaped caption.
    for (QAction *a : sub->actions())
        a->trigger();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Auto & Moto"), QStringLiteral("Maison"), QStringLiteral("<empty>")}));
    auto *sep = sub->actions().at(2)->findChild<FichierCategoryItem *>();
    ASSERT_NE(sep, nullptr);
    EXPECT_TRUE(sep->Event_Action()); // no tag: nothing done, still handled
    EXPECT_EQ(calls.size(), 3);

    // Without categories the separator and the remove entry are left out as well.
    menu.setCategoryItems(MenuRules::categoryItems({}, one, Languages::Cons_DelCategory()));
    EXPECT_TRUE(sub->actions().isEmpty());
}

// Each appearance looks in its own table: a code missing there gives a null image, even when the
// other table has a picture for it.
TEST_F(MainMenuTest, BookIconsFollowTheAppearanceWithoutFallback)
{
    QImage light(32, 32, QImage::Format_ARGB32);
    light.fill(Qt::red);
    QImage dark(32, 32, QImage::Format_ARGB32);
    dark.fill(Qt::white);
    const QHash<QString, QImage> icons = {{QStringLiteral("IN"), light}, {QStringLiteral("WA"), light}};
    const QHash<QString, QImage> iconsDark = {{QStringLiteral("IN"), dark}};
    EXPECT_EQ(MainMenu::bookIcon(QStringLiteral("IN"), &icons, &iconsDark, false), light);
    EXPECT_EQ(MainMenu::bookIcon(QStringLiteral("IN"), &icons, &iconsDark, true), dark);
    // "WA" has a light picture only, so the dark appearance gets none.
    EXPECT_TRUE(MainMenu::bookIcon(QStringLiteral("WA"), &icons, &iconsDark, true).isNull());
    // A null table is accepted and counts as one without pictures.
    EXPECT_TRUE(MainMenu::bookIcon(QStringLiteral("IN"), &icons, nullptr, true).isNull());
    EXPECT_TRUE(MainMenu::bookIcon(QStringLiteral("IN"), nullptr, &iconsDark, false).isNull());
}

// Runs the rebuild against a real database file, in three stages: no categories, one category, no
// database.
TEST_F(MainMenuTest, RebuildFromArchive)
{
    // Declared before the database, so the database object is destroyed before the temporary home.
    TempHome home;
    Database db;
    ASSERT_TRUE(db.open(home.file(QStringLiteral("a.vellumrydb")), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Item (ID INTEGER PRIMARY KEY, Category TEXT)")));
    MainMenu menu;
    QImage bookmark(32, 32, QImage::Format_ARGB32);
    bookmark.fill(Qt::black);
    const QList<std::pair<QString, QString>> books = {{QStringLiteral("IN"), QStringLiteral("Factures")}};
    const MenuRules::ListSelection none;

    // Without icon tables the book entry is still made; the empty Item table leaves the category
    // submenu empty.
    menu.rebuildGeneratedItems(books, nullptr, nullptr, false, &db, none, bookmark);
    EXPECT_EQ(menu.menu(QStringLiteral("FichierTypeDoc"))->actions().size(), 1);
    EXPECT_TRUE(menu.menu(QStringLiteral("FichierCategory"))->actions().isEmpty());

    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Category) VALUES (?)"), {QStringLiteral("Auto")}));
    menu.rebuildGeneratedItems(books, nullptr, nullptr, false, &db, none, bookmark);
    const auto actions = menu.menu(QStringLiteral("FichierCategory"))->actions();
    // One category, the separator and the remove entry.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("Auto"));
    EXPECT_FALSE(actions.at(0)->icon().isNull());

    // No database: the category submenu empties.
    menu.rebuildGeneratedItems({}, nullptr, nullptr, false, nullptr, none, bookmark);
    EXPECT_TRUE(menu.menu(QStringLiteral("FichierCategory"))->actions().isEmpty());
    EXPECT_TRUE(menu.menu(QStringLiteral("FichierTypeDoc"))->actions().isEmpty());
}

// Both calls must return the same object, already filled with its entries.
TEST_F(MainMenuTest, SharedInstanceIsBuiltOnce)
{
    MainMenu *first = MainMenu::instance();
    EXPECT_EQ(MainMenu::instance(), first);
    EXPECT_NE(first->entry(QStringLiteral("FichierAdd")), nullptr);
}

// Renders a window with its menu bar and the opened File menu into a PNG
// under the build folder, in French and in English, for a look by eye.
TEST_F(MainMenuTest, RendersTheMenuBar)
{
    for (const QString &code : {QStringLiteral("FR"), QStringLiteral("EN")}) {
        Languages::setLanguage(code);
        // Built anew in each pass, after the language is set, so that the captions follow it.
        MainMenu menu;
        menu.setBookItems(MenuRules::bookItems({{QStringLiteral("IN"), Languages::Cons_Invoices()}}, {}));
        QMainWindow window;
        menu.installOn(&window);
        window.setCentralWidget(new QWidget);
        window.resize(620, 60);
        window.show();
        QApplication::processEvents();
        const QPixmap bar = window.grab();
        QMenu *file = menu.menu(QStringLiteral("FileMenu"));
        // The menu is never popped up, so it has to be given its style and its size here before it
        // is grabbed.
        file->ensurePolished();
        file->adjustSize();
        const QPixmap list = file->grab();
        ASSERT_FALSE(bar.isNull());
        ASSERT_FALSE(list.isNull());
        // Over 20 lines this asks for more than 15 pixels each on average, so a collapsed or
        // nearly empty menu fails.
        EXPECT_GT(list.height(), 300); // twenty entries

        // Room for the bar on top and the menu below it, moved 20 pixels to the right, with 5
        // pixels between them and 5 left at the bottom.
        QPixmap sheet(qMax(bar.width(), list.width() + 20), bar.height() + list.height() + 10);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.drawPixmap(0, 0, bar);
        p.drawPixmap(20, bar.height() + 5, list);
        // The painter must let go of the pixmap before it is saved.
        p.end();
        // The build folder macro must expand to a string literal, as it is joined with the file
        // name at compile time; "FR" gives texts_menu_fr.png.
        const QString path = QStringLiteral(VELLUMRY_BINARY_DIR "/texts_menu_%1.png").arg(code.toLower());
        EXPECT_TRUE(sheet.save(path)) << path.toStdString();
    }
}

// Run by ctest under LANG=en_US.UTF-8 with no override: the bar is English.
TEST(MainMenuLocale, FollowsSystemLocale)
{
    // This test stands outside the fixture, so no French override is set. The variable holds the
    // plain File caption expected under the locale of the run, and without it the test is skipped.
    const QString expected = qEnvironmentVariable("VELLUMRY_EXPECT_FILE_MENU");
    if (expected.isEmpty())
        GTEST_SKIP() << "only under a set locale";
    // Clears any override so that the system locale decides, and must come before the menu is
    // built.
    Languages::setLanguage(QString());
    MainMenu menu;
    EXPECT_EQ(menu.text(QStringLiteral("FileMenu")), expected);
    QMainWindow window;
    menu.installOn(&window);
    window.setCentralWidget(new QWidget);
    window.resize(400, 60);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral(VELLUMRY_BINARY_DIR "/texts_menu_system_%1.png").arg(expected.toLower())));
}
