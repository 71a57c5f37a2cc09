/*
 * Builds one set of menus shared by the menu bars of several windows and routes each chosen entry,
 * by its object name, to the code that serves it. Windows and controls register handlers and an
 * update step under their own widget pointer. A choice goes first to the focused control and its
 * parents, then to the text-editing commands, then to the window. Before a menu opens or a key
 * equivalent is matched, the entries return to their default enabled state and the registered
 * steps adjust them. The book and category submenus are refilled from data, and their entries call
 * the menu's callbacks directly instead of going through the name lookup.
 */
#include "texts/MainMenu.h"

#include "platform/Database.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace {

// These are dynamic properties stored on the actions themselves, so they live and die with the
// entry. An action that lacks one yields an invalid QVariant, which runUpdate takes as "leave this
// entry alone" and clearGenerated as "not generated".
const char *const kAutoEnabled = "autoEnabled";   // bool: available at every menu update
const char *const kShortcutText = "shortcutText"; // the key equivalent as the menu writes it
const char *const kPlainText = "plainText";       // the caption as set, before escaping
const char *const kGenerated = "generatedItem";   // entry of a generated submenu

// The QPointer turns null when the menu is destroyed, so instance() then builds a new one instead
// of handing out a dangling pointer.
QPointer<MainMenu> g_instance;

// Lists the entries depth first: a menu's title, then each action, followed at once by the
// contents of its submenu. The list is rebuilt from the live menus on each call, so entries added
// or closed need no separate index, but it should not be kept across changes.
QList<QAction *> allEntries(const QList<QMenu *> &menus)
{
    QList<QAction *> result;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            result.append(a);
            if (QMenu *sub = a->menu<QMenu *>())
                walk(sub);
        }
    };
    for (QMenu *m : menus) {
        result.append(m->menuAction());
        walk(m);
    }
    return result;
}

} // namespace

MainMenu *MainMenu::instance()
{
    // Built on the first call, with the application as its parent. QMenu is a widget, so the
    // QApplication must exist by then.
    if (!g_instance)
        g_instance = new MainMenu(qApp);
    return g_instance;
}

MainMenu::MainMenu(QObject *parent)
    : QObject(parent)
{
    // The build order is the order of m_menus and so the order of titles in the bars. markTitles
    // comes after all four because it chooses the mnemonics from the whole set of titles.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    markTitles();
    if (qApp)
        qApp->installEventFilter(this);
}

MainMenu::~MainMenu()
{
    // The menus have no parent widget (several bars show them); a menu still
    // alive is ours to delete. Menus left at application exit are deleted by
    // QApplication with the other top-level widgets.
    for (const QPointer<QMenu> &m : std::as_const(m_ownedMenus))
        delete m.data();
}

// ---- Building

void MainMenu::markTitles()
{
    // The titles are reached from the keyboard too: Alt and a letter, or
    // F10 for the first (createMenuBar).
    QStringList titles;
    // Reads the caption as set, not the one shown, so the marking can be repeated after setText
    // without marks from an earlier pass getting in.
    for (QMenu *m : std::as_const(m_menus))
        titles << m->menuAction()->property(kPlainText).toString();
    // The loop below relies on getting one caption per title, in the same order.
    const QStringList marked = MenuRules::mnemonicCaptions(titles);
    for (qsizetype i = 0; i < m_menus.size(); ++i)
        m_menus.at(i)->menuAction()->setText(marked.at(i));
}

// Gives the menu and its title action the same name, because entry() and menu() search by action
// name. The update is connected here only: a submenu opens from a menu that has already run it.
QMenu *MainMenu::addMenu(const QString &name, const QString &caption)
{
    auto *menu = new QMenu;
    menu->setObjectName(name);
    QAction *title = menu->menuAction();
    title->setObjectName(name);
    title->setProperty(kAutoEnabled, true);
    title->setProperty(kPlainText, caption);
    title->setText(MenuRules::escapedCaption(caption));
    title->setVisible(true);
    m_menus.append(menu);
    m_ownedMenus.append(menu);
    connect(menu, &QMenu::aboutToShow, this, [this]() { runUpdate(); });
    return menu;
}

// Adds an entry at the end of the named menu, or returns nullptr when that name is unknown or
// belongs to an entry without a menu. The name is the command's identity for bind, trigger and
// entry, and the first match wins there, so a duplicate would be hidden from lookups.
QAction *MainMenu::addItem(const QString &menuName, const QString &name, const QString &caption,
                           const QString &shortcut, bool autoEnabled, int role)
{
    QMenu *target = menu(menuName);
    if (!target)
        return nullptr;
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setProperty(kAutoEnabled, autoEnabled);
    action->setProperty(kPlainText, caption);
    action->setText(MenuRules::escapedCaption(caption));
    action->setVisible(true);
    action->setMenuRole(static_cast<QAction::MenuRole>(role));
    action->setProperty(kShortcutText, shortcut);
    // A menu displays the first shortcut of the list, so F11 is what the user sees, while
    // kShortcutText still holds the written key.
    if (name == QLatin1String("WindowFullScreen")) {
        // The desktop's own full-screen key first, then the written one.
        action->setShortcuts({QKeySequence(Qt::Key_F11),
                              QKeySequence(MenuRules::portableShortcut(shortcut), QKeySequence::PortableText)});
    } else if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(MenuRules::portableShortcut(shortcut), QKeySequence::PortableText));
    }
    // This is only the starting state; runUpdate sets it again from kAutoEnabled at each update.
    action->setEnabled(autoEnabled);
    target->addAction(action);
    connectEntry(action);
    return action;
}

QAction *MainMenu::addSeparator(const QString &menuName, const QString &name)
{
    QMenu *target = menu(menuName);
    if (!target)
        return nullptr;
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setSeparator(true);
    action->setProperty(kAutoEnabled, true);
    action->setProperty(kPlainText, QStringLiteral("-"));
    target->addAction(action);
    return action;
}

// The submenu is a child of its menu and is deleted with it, so it goes into neither m_ownedMenus
// nor m_menus. Hence child(name) with one argument does not find it, while entry() and menu() do.
QMenu *MainMenu::addSubmenu(const QString &menuName, const QString &name, const QString &caption)
{
    QMenu *target = menu(menuName);
    if (!target)
        return nullptr;
    auto *sub = new QMenu(target);
    sub->setObjectName(name);
    QAction *holder = sub->menuAction();
    holder->setObjectName(name);
    holder->setProperty(kAutoEnabled, true);
    holder->setProperty(kPlainText, caption);
    holder->setText(MenuRules::escapedCaption(caption));
    holder->setVisible(true);
    target->addMenu(sub);
    return sub;
}

// Captions are looked up once, while the menu is built; a later change of language does not reach
// them unless setText is called. Entries passed false are disabled again at each update until a
// window's or control's step enables them. The two submenus start empty and are filled by
// rebuildGeneratedItems.
void MainMenu::Untitled0()
{
    addMenu(QStringLiteral("FileMenu"), Languages::Cons_File());
    const QString m = QStringLiteral("FileMenu");
    addItem(m, QStringLiteral("FichierAdd"), Languages::Cons_AddToDB(), QStringLiteral("Cmd+N"), true);
    addSeparator(m, QStringLiteral("UntitledSeparator"));
    addItem(m, QStringLiteral("FichierDisplay"), Languages::Cons_Display(), QString(), false);
    addItem(m, QStringLiteral("FichierEdit"), Languages::Cons_Edit(), QString(), false);
    addItem(m, QStringLiteral("FichierRemove"), Languages::Cons_Delete(), QString(), false);
    addSubmenu(m, QStringLiteral("FichierTypeDoc"), Languages::Cons_TypeDoc());
    addSubmenu(m, QStringLiteral("FichierCategory"), Languages::Cons_Category());
    addItem(m, QStringLiteral("FichierTags"), Languages::Cons_Tags(), QString(), true);
    addItem(m, QStringLiteral("FichierGroup"), Languages::Cons_Group(), QString(), true);
    addSeparator(m, QStringLiteral("UntitledSeparator0"));
    addItem(m, QStringLiteral("FichierBackup"), Languages::Cons_Backup(), QStringLiteral("Cmd+Shift+S"), true);
    addItem(m, QStringLiteral("FichierRestore"), Languages::Cons_Restore(), QStringLiteral("Cmd+Shift+R"), true);
    addItem(m, QStringLiteral("FichierSync"), Languages::Cons_Sync(), QStringLiteral("Cmd+S"), true);
    addItem(m, QStringLiteral("FichierExport"), Languages::Cons_Export(), QStringLiteral("Cmd+E"), false);
    addItem(m, QStringLiteral("FichierEmptyTrash"), Languages::Cons_EmptyTrash(), QString(), true);
    addSeparator(m, QStringLiteral("UntitledSeparator1"));
    addItem(m, QStringLiteral("FichierPrint"), Languages::Cons_Print(), QStringLiteral("Cmd+P"), false);
    addItem(m, QStringLiteral("FichierPrintList"), Languages::Cons_PrintHTML(), QStringLiteral("Cmd+Shift+P"), false);
    addItem(m, QStringLiteral("WindowClose"), Languages::Cons_Close(), QStringLiteral("Cmd+W"), true);
    addItem(m, QStringLiteral("FileQuit"), Languages::Cons_Quit(), QStringLiteral("Cmd+Q"), true,
            QAction::QuitRole);
}

// The five editing names must match those in isStandardEditEntry, or text controls stop receiving
// them. EditClear and FichierRemove share one caption, so only the name tells them apart.
void MainMenu::Untitled1()
{
    addMenu(QStringLiteral("EditMenu"), Languages::Cons_EditM());
    const QString m = QStringLiteral("EditMenu");
    addItem(m, QStringLiteral("EditCut"), Languages::Cons_Cut(), QStringLiteral("Cmd+X"), true);
    addItem(m, QStringLiteral("EditCopy"), Languages::Cons_Copy(), QStringLiteral("Cmd+C"), true);
    addItem(m, QStringLiteral("EditPaste"), Languages::Cons_Paste(), QStringLiteral("Cmd+V"), true);
    addItem(m, QStringLiteral("EditClear"), Languages::Cons_Delete(), QString(), true);
    addSeparator(m, QStringLiteral("UntitledMenu0"));
    addItem(m, QStringLiteral("EditSelectAll"), Languages::Cons_SelectAll(), QStringLiteral("Cmd+A"), true);
    addItem(m, QStringLiteral("EditPrefs"), Languages::Cons_Preferences(), QStringLiteral("Cmd+,"), true,
            QAction::PreferencesRole);
}

void MainMenu::Untitled2()
{
    addMenu(QStringLiteral("WindowMenu"), Languages::Cons_WindowM());
    const QString m = QStringLiteral("WindowMenu");
    addItem(m, QStringLiteral("WindowDock"), Languages::Cons_WindowDock(), QStringLiteral("Cmd+M"), true);
    addItem(m, QStringLiteral("WindowZoom"), Languages::Cons_WindowZoom(), QString(), true);
    addSeparator(m, QStringLiteral("UntitledSeparator2"));
    addItem(m, QStringLiteral("WindowFullScreen"), Languages::Cons_WindowFullScreenOn(),
            QStringLiteral("Cmd+Control+F"), true);
    addSeparator(m, QStringLiteral("UntitledSeparator3"));
    // The product name, the same in every language.
    addItem(m, QStringLiteral("WindowMain"), QStringLiteral("Tervox Vellumry"), QStringLiteral("Cmd+0"), true);
}

void MainMenu::Untitled3()
{
    addMenu(QStringLiteral("HelpMenu"), Languages::Cons_Help());
    const QString m = QStringLiteral("HelpMenu");
    addItem(m, QStringLiteral("HelpAbout"), Languages::Cons_About(), QString(), true, QAction::AboutRole);
    addItem(m, QStringLiteral("HelpResetMSG"), Languages::Cons_ResetMSG(), QString(), true,
            QAction::ApplicationSpecificRole);
    // The result is used unchecked, which holds because addMenu has just created HelpMenu.
    addSeparator(m, QStringLiteral("HelpSep"))->setMenuRole(QAction::ApplicationSpecificRole);
    addItem(m, QStringLiteral("HelpOnWeb"), Languages::Cons_WebSite(), QString(), true);
    addItem(m, QStringLiteral("HelpUserGuide"), Languages::Cons_HelpItem(), QString(), true);
}

// Serves entries made by addItem. The name is read when the entry fires, and generated entries are
// connected to their own handler objects instead.
void MainMenu::connectEntry(QAction *action)
{
    connect(action, &QAction::triggered, this, [this, action]() { dispatch(action->objectName()); });
}

// ---- Finding entries

QAction *MainMenu::entry(const QString &name) const
{
    // Generated entries have no object name, so an empty name would match the first of them.
    if (name.isEmpty())
        return nullptr;
    for (QAction *a : allEntries(m_menus))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Works for the four menus and for submenus at any depth; a plain entry has no menu and gives
// nullptr, as an unknown name does.
QMenu *MainMenu::menu(const QString &name) const
{
    QAction *a = entry(name);
    return a ? a->menu<QMenu *>() : nullptr;
}

// Looks at the titles of the top menus only, which is how setText recognises a title.
QAction *MainMenu::child(const QString &name) const
{
    for (QMenu *m : m_menus)
        if (m->menuAction()->objectName() == name)
            return m->menuAction();
    return nullptr;
}

// Searches the menu's direct entries without descending: in FileMenu it finds the title of
// FichierCategory but none of the categories inside it.
QAction *MainMenu::child(const QString &menuName, const QString &name) const
{
    QMenu *m = menu(menuName);
    if (!m)
        return nullptr;
    for (QAction *a : m->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// ---- Windows

QMenuBar *MainMenu::createMenuBar(QWidget *window)
{
    // The bar belongs to its window, but the menus it shows are the shared ones. Destroying a
    // window therefore removes its bar and leaves the menus to the others.
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu"));
    for (QMenu *m : std::as_const(m_menus))
        bar->addMenu(m);
    // F10 opens the first menu, as in the desktop's own applications; the
    // menu bar itself answers only to Alt and a title's letter.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    f10->setObjectName(QStringLiteral("MenuBarKey"));
    // Each bar has its own F10, so the key must be limited to the bar's window; with an
    // application-wide context several bars would compete for it.
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, bar, [bar]() {
        for (QAction *title : bar->actions())
            if (title->isVisible() && title->isEnabled()) {
                bar->setActiveAction(title);
                return;
            }
    });
    return bar;
}

void MainMenu::installOn(QMainWindow *window)
{
    // QMainWindow takes ownership of the new bar and disposes of the one it had.
    window->setMenuBar(createMenuBar(window));
}

// ---- Changing entries

QAction *MainMenu::appendEntry(const QString &menuName, const QString &name, const QString &text,
                               const QString &shortcut, bool autoEnabled)
{
    return addItem(menuName, name, text, shortcut, autoEnabled);
}

// Removes an entry from the menus that show it. Returns false for an unknown name and for the four
// top menus. Handlers bound under the name stay registered.
bool MainMenu::close(const QString &name)
{
    QAction *a = entry(name);
    if (!a)
        return false;
    for (QMenu *m : m_menus) {
        if (m->menuAction() == a)
            return false; // the four menus stay
    }
    for (QObject *w : a->associatedObjects())
        if (auto *widget = qobject_cast<QWidget *>(w))
            widget->removeAction(a);
    // Entries made by addItem or addSeparator belong to this object and are deleted, later rather
    // than now because close may be running from the entry's own triggered signal. A submenu's
    // title belongs to its QMenu and is only taken out of the menu.
    if (a->parent() == this || a->parent() == nullptr)
        a->deleteLater();
    return true;
}

bool MainMenu::setText(const QString &name, const QString &plainText)
{
    QAction *a = entry(name);
    if (!a)
        return false;
    a->setProperty(kPlainText, plainText);
    a->setText(MenuRules::escapedCaption(plainText));
    // The new text has just replaced the mnemonic, and the letters are chosen across all titles,
    // so every title is marked again.
    if (child(name) == a)
        markTitles();
    return true;
}

QString MainMenu::text(const QString &name) const
{
    QAction *a = entry(name);
    return a ? a->property(kPlainText).toString() : QString();
}

// The state lasts until the next runUpdate, which resets entries carrying kAutoEnabled. A lasting
// choice therefore has to be made in an update step.
bool MainMenu::setEnabled(const QString &name, bool enabled)
{
    QAction *a = entry(name);
    if (!a)
        return false;
    a->setEnabled(enabled);
    return true;
}

bool MainMenu::isEnabled(const QString &name) const
{
    QAction *a = entry(name);
    return a && a->isEnabled();
}

void MainMenu::applyEnabled(const QHash<QString, bool> &states)
{
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        setEnabled(it.key(), it.value());
}

// ---- Commands

void MainMenu::bind(QWidget *window, const QString &name, Handler handler)
{
    if (!window)
        return;
    // Connected only when the widget is in none of the three tables, so several registrations
    // share one cleanup. The cleanup matters because the tables are keyed by address: a new widget
    // at a reused address would otherwise inherit old handlers.
    if (!m_windowHandlers.contains(window) && !m_controlHandlers.contains(window) && !m_updateSteps.contains(window))
        connect(window, &QObject::destroyed, this, [this, window]() { unbindAll(window); });
    // Binding the same name again for this window replaces the earlier handler.
    m_windowHandlers[window].insert(name, std::move(handler));
}

// These handlers apply while the focus is on the control or on a widget inside it, and they come
// before text editing and the window's handlers.
void MainMenu::bindControl(QWidget *control, const QString &name, Handler handler)
{
    if (!control)
        return;
    if (!m_windowHandlers.contains(control) && !m_controlHandlers.contains(control) && !m_updateSteps.contains(control))
        connect(control, &QObject::destroyed, this, [this, control]() { unbindAll(control); });
    m_controlHandlers[control].insert(name, std::move(handler));
}

// Also runs while the widget is being destroyed, so the pointer may be used only as a key and
// never dereferenced.
void MainMenu::unbindAll(QWidget *windowOrControl)
{
    m_windowHandlers.remove(windowOrControl);
    m_controlHandlers.remove(windowOrControl);
    m_updateSteps.remove(windowOrControl);
}

// One step per widget, a later one replacing it. runUpdate calls it after the defaults are
// restored, so the step need only state what differs from them.
void MainMenu::setUpdateStep(QWidget *windowOrControl, std::function<void()> step)
{
    if (!windowOrControl)
        return;
    if (!m_windowHandlers.contains(windowOrControl) && !m_controlHandlers.contains(windowOrControl)
        && !m_updateSteps.contains(windowOrControl))
        connect(windowOrControl, &QObject::destroyed, this, [this, windowOrControl]() { unbindAll(windowOrControl); });
    m_updateSteps.insert(windowOrControl, std::move(step));
}

bool MainMenu::isStandardEditEntry(const QString &name)
{
    static const QStringList names = {QStringLiteral("EditCut"), QStringLiteral("EditCopy"),
                                      QStringLiteral("EditPaste"), QStringLiteral("EditClear"),
                                      QStringLiteral("EditSelectAll")};
    return names.contains(name);
}

// Returns true whenever the focus is in a text control, even if a read-only field made the command
// do nothing. That keeps a Cut in such a field from falling through to the window's handler.
bool MainMenu::runStandardEdit(const QString &name)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        const bool editable = !line->isReadOnly();
        if (name == QLatin1String("EditCut") && editable)
            line->cut();
        else if (name == QLatin1String("EditCopy"))
            line->copy();
        else if (name == QLatin1String("EditPaste") && editable)
            line->paste();
        else if (name == QLatin1String("EditClear") && editable)
            line->del();
        else if (name == QLatin1String("EditSelectAll"))
            line->selectAll();
        return true;
    }
    // QTextEdit and QPlainTextEdit share no base class with these methods, hence the generic
    // lambda. Clear removes just the selection here, whereas QLineEdit::del also deletes the
    // character after the cursor when nothing is selected.
    auto textCommand = [&name](auto *edit) {
        const bool editable = !edit->isReadOnly();
        if (name == QLatin1String("EditCut") && editable)
            edit->cut();
        else if (name == QLatin1String("EditCopy"))
            edit->copy();
        else if (name == QLatin1String("EditPaste") && editable)
            edit->paste();
        else if (name == QLatin1String("EditClear") && editable)
            edit->textCursor().removeSelectedText();
        else if (name == QLatin1String("EditSelectAll"))
            edit->selectAll();
        return true;
    };
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return textCommand(text);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return textCommand(plain);
    return false;
}

// Answers whether a handler or text control would serve the entry, without running it. It repeats
// the search of trigger, so a change to the order or limits of one belongs in the other too.
bool MainMenu::hasTaker(const QString &name, QWidget *window) const
{
    if (!window)
        window = QApplication::activeWindow();
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (window && w->window() != window)
            break;
        const auto it = m_controlHandlers.constFind(w);
        if (it != m_controlHandlers.constEnd() && it->contains(name))
            return true;
        if (w->isWindow())
            break;
    }
    if (isStandardEditEntry(name)) {
        const QWidget *focus = QApplication::focusWidget();
        if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
            || qobject_cast<const QPlainTextEdit *>(focus))
            return true;
    }
    if (window) {
        const auto it = m_windowHandlers.constFind(window);
        if (it != m_windowHandlers.constEnd() && it->contains(name))
            return true;
    }
    return false;
}

// Runs the first taker found and returns that handler's own result; a handler that returns false
// does not pass the command on. Without a window, the active one is used.
bool MainMenu::trigger(const QString &name, QWidget *window)
{
    if (!window)
        window = QApplication::activeWindow();
    // 1. A control that has the focus (or holds it) and serves this entry itself.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        // When the focus lies in another window, its controls must not answer for this one.
        if (window && w->window() != window)
            break;
        const auto it = m_controlHandlers.constFind(w);
        // value() returns a copy, so the handler may unbind itself or destroy its control while it
        // runs.
        if (it != m_controlHandlers.constEnd() && it->contains(name))
            return it->value(name)();
        if (w->isWindow())
            break;
    }
    // 2. The standard editing commands of text controls.
    if (isStandardEditEntry(name) && runStandardEdit(name))
        return true;
    // Select All in a control that is no text control (the document list,
    // the tag field, a list of rows) is that control's own Cmd+A.
    if (name == QLatin1String("EditSelectAll") && !hasTaker(name, window)) {
        // hasTaker has already ruled out a window handler, so returning from here skips nothing in
        // step 3.
        if (QWidget *focus = QApplication::focusWidget(); focus && (!window || focus->window() == window)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            // Sent as a key the control takes itself, not as the shortcut
            // that brought it here.
            m_passingKey = true;
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
            m_passingKey = false;
            // A key event starts out accepted and is ignored by widgets that have no use for it,
            // so this tells whether something took Select All.
            return press.isAccepted();
        }
    }
    // 3. The handler the window registered under the entry's name.
    if (window) {
        const auto it = m_windowHandlers.constFind(window);
        if (it != m_windowHandlers.constEnd() && it->contains(name))
            return it->value(name)();
    }
    return false;
}

void MainMenu::dispatch(const QString &name)
{
    trigger(name, nullptr);
}

// Works in layers, each able to override the one before: defaults, the window's step, then the
// step nearest the focus. FichierEdit, built with false, is first disabled, may be enabled by the
// window's step, and may be disabled again by the focused control's.
void MainMenu::runUpdate(QWidget *window, bool forKey)
{
    // A step that causes another update returns here, which prevents endless recursion and keeps
    // the outer pass from being reset halfway.
    if (m_updating)
        return;
    m_updating = true;
    m_updatingForKey = forKey;
    if (!window)
        window = QApplication::activeWindow();
    for (QAction *a : allEntries(m_menus)) {
        const QVariant autoEnabled = a->property(kAutoEnabled);
        // Generated entries lack the property and keep the state they were given.
        if (autoEnabled.isValid())
            a->setEnabled(autoEnabled.toBool());
    }
    if (window) {
        // The step is copied out of the table, so it may replace or remove its own registration
        // while running.
        if (const auto step = m_updateSteps.value(window))
            step();
        // The focused control's step: the nearest widget around the focus that has one.
        for (QWidget *w = QApplication::focusWidget(); w && w != window && w->window() == window;
             w = w->parentWidget()) {
            if (const auto step = m_updateSteps.value(w)) {
                step();
                break;
            }
        }
    }
    m_updating = false;
    m_updatingForKey = false;
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A key equivalent is matched against the entries' enabled state, so the
    // entries are brought up to date first, as when a menu opens.
    if (event->type() == QEvent::ShortcutOverride && m_passingKey) {
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary press. Otherwise
        // the passed Ctrl+A could match EditSelectAll again and lead back into trigger.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // Plain typing and held keys skip the update, which walks every entry and runs the steps.
        // F11 is named because it is an entry's shortcut without a modifier.
        if ((command || key->key() == Qt::Key_F11) && !key->isAutoRepeat())
            runUpdate(static_cast<QWidget *>(watched)->window(), true);
    }
    return QObject::eventFilter(watched, event);
}

// ---- Generated submenus

void MainMenu::clearGenerated(QMenu *menu)
{
    // Empties the whole submenu but deletes only generated entries. Deletion is deferred because a
    // rebuild may be started by the very entry being removed; its handler object is its child and
    // goes with it.
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        QAction *a = actions.at(i);
        menu->removeAction(a);
        if (a->property(kGenerated).toBool())
            a->deleteLater();
    }
}

// Replaces the entire content of the submenu, so an empty list leaves it empty. iconFor may be
// unset, and a null picture leaves the entry without an icon.
void MainMenu::setBookItems(const QList<MenuRules::GeneratedItem> &items,
                            const std::function<QImage(const QString &)> &iconFor)
{
    QMenu *sub = menu(QStringLiteral("FichierTypeDoc"));
    if (!sub)
        return;
    clearGenerated(sub);
    for (const MenuRules::GeneratedItem &item : items) {
        auto *action = new QAction(MenuRules::escapedCaption(item.text), sub);
        action->setProperty(kGenerated, true);
        action->setProperty(kPlainText, item.text);
        action->setData(item.tag);
        // Only the checked entry is made checkable, so the others carry no check state.
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (iconFor) {
            const QImage picture = iconFor(item.tag);
            if (!picture.isNull())
                action->setIcon(halfSizeIcon(picture));
        }
        auto *handler = new FichierTypeItem(this, action, item.tag);
        connect(action, &QAction::triggered, handler, &FichierTypeItem::Event_Action);
        sub->addAction(action);
    }
}

// Rebuilds the submenu like setBookItems. The tag decides what an entry does: "CAT" entries get
// the icon and set their category, "DELCAT" clears it.
void MainMenu::setCategoryItems(const QList<MenuRules::GeneratedItem> &items, const QIcon &categoryIcon)
{
    QMenu *sub = menu(QStringLiteral("FichierCategory"));
    if (!sub)
        return;
    clearGenerated(sub);
    for (const MenuRules::GeneratedItem &item : items) {
        auto *action = new QAction(sub);
        action->setProperty(kGenerated, true);
        action->setProperty(kPlainText, item.text);
        action->setData(item.tag);
        if (item.separator) {
            action->setSeparator(true);
        } else {
            action->setText(MenuRules::escapedCaption(item.text));
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (item.tag == QLatin1String("CAT") && !categoryIcon.isNull())
                action->setIcon(categoryIcon);
        }
        auto *handler = new FichierCategoryItem(this, action, item.text, item.tag);
        connect(action, &QAction::triggered, handler, &FichierCategoryItem::Event_Action);
        sub->addAction(action);
    }
}

QIcon MainMenu::halfSizeIcon(const QImage &picture)
{
    if (picture.isNull())
        return QIcon();
    QPixmap pixmap = QPixmap::fromImage(picture);
    // Two picture pixels count as one logical pixel: a 32 by 32 image is laid out as 16 by 16 and
    // stays sharp on high-density screens.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

QImage MainMenu::bookIcon(const QString &code, const QHash<QString, QImage> *icons,
                          const QHash<QString, QImage> *iconsDark, bool darkMode)
{
    // There is no fallback from the dark set to the light one: a missing set or an unknown code
    // gives a null image, hence no icon.
    const QHash<QString, QImage> *set = darkMode ? iconsDark : icons;
    return set ? set->value(code) : QImage();
}

void MainMenu::rebuildGeneratedItems(const QList<std::pair<QString, QString>> &books,
                                     const QHash<QString, QImage> *icons, const QHash<QString, QImage> *iconsDark,
                                     bool darkMode, Database *db, const MenuRules::ListSelection &list,
                                     const QImage &bookmark)
{
    // The lambda captures by reference, which is sound because setBookItems calls it only during
    // this call and does not store it.
    setBookItems(MenuRules::bookItems(books, list), [&](const QString &code) {
        return bookIcon(code, icons, iconsDark, darkMode);
    });
    // Without a database the category list is empty, but the submenu is still rebuilt so that no
    // old entries remain.
    const QStringList categories = db ? MenuRules::categoriesInUse(*db) : QStringList();
    setCategoryItems(MenuRules::categoryItems(categories, list, Languages::Cons_DelCategory()),
                     halfSizeIcon(bookmark));
}

// ---- Generated entries

FichierTypeItem::FichierTypeItem(MainMenu *menu, QAction *action, const QString &bookCode)
    : QObject(action), m_menu(menu), m_tag(bookCode)
{
    setObjectName(QStringLiteral("FichierTypeItem"));
}

// Passes the book code to the moveToBook callback. With no callback set nothing happens, and the
// result is still true.
bool FichierTypeItem::Event_Action()
{
    if (m_menu && m_menu->moveToBook)
        m_menu->moveToBook(m_tag);
    return true;
}

bool FichierTypeItem::IsEventImplemented(const QString &eventName)
{
    return eventName == QLatin1String("Action");
}

FichierCategoryItem::FichierCategoryItem(MainMenu *menu, QAction *action, const QString &plainText,
                                         const QString &tag)
    : QObject(action), m_menu(menu), m_text(plainText), m_tag(tag)
{
    setObjectName(QStringLiteral("FichierCategoryItem"));
}

// Passes on the stored plain text, because the action's own text is escaped for menu display.
// "DELCAT" sends an empty string, meaning no category, and other tags, such as a separator's, do
// nothing.
bool FichierCategoryItem::Event_Action()
{
    if (m_menu && m_menu->setCategory) {
        if (m_tag == QLatin1String("CAT"))
            m_menu->setCategory(m_text);
        else if (m_tag == QLatin1String("DELCAT"))
            m_menu->setCategory(QString());
    }
    return true;
}

bool FichierCategoryItem::IsEventImplemented(const QString &eventName)
{
    return eventName == QLatin1String("Action");
}
