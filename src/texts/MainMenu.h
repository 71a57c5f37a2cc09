#pragma once
// The application's one menu bar: File, Edit, Window and Help with their named
// entries, built once. Every window that shows a menu bar gets its own
// QMenuBar holding these same menus and actions (createMenuBar), so a caption,
// check mark or enabled state set on an entry shows in every window.
//
// The titles carry keyboard letters (Alt and the letter opens a menu, F10
// the first one); the texts shown stay the captions.
//
// Entries are found by name (the QAction's objectName) at any depth. Commands
// are bound by entry name per window: when an entry is chosen, the handler
// that the active window registered under its name runs. Before a menu opens
// (and before a key equivalent is matched) the menu update runs: every entry
// takes its auto-enabled state, then the active window's update step and the
// update step of the focused control adjust them.

#include "texts/MenuRules.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class Database;
class QWidget;

class MainMenu : public QObject
{
    Q_OBJECT
public:
    // The shared menu bar, built on first use; it lives until the application ends.
    static MainMenu *instance();

    // Builds a menu bar (the shared one comes from instance(); tests may build their own).
    explicit MainMenu(QObject *parent = nullptr);
    ~MainMenu() override;

    // ---- Finding entries
    // The entry of that name at any depth (menu titles, items, separators,
    // submenu holders, generated items), or null.
    QAction *entry(const QString &name) const;
    // The menu of a menu title or submenu holder ("FileMenu", "FichierTypeDoc" …), or null.
    QMenu *menu(const QString &name) const;
    // The four menus in bar order.
    QList<QMenu *> menus() const { return m_menus; }
    // The direct child of that name of the bar (a menu title) or of a menu.
    QAction *child(const QString &name) const;
    QAction *child(const QString &menuName, const QString &name) const;

    // ---- Windows
    // A new menu bar for a window, holding the shared menus; F10 in that
    // window opens its first menu.
    QMenuBar *createMenuBar(QWidget *window);
    // createMenuBar + QMainWindow::setMenuBar.
    void installOn(QMainWindow *window);

    // ---- Changing entries at run time
    // Appends a plain entry to a menu or submenu holder; shortcut as the menu
    // writes it ("Cmd+1", or "1" for the command modifier). Returns the entry,
    // or null when there is no menu of that name.
    QAction *appendEntry(const QString &menuName, const QString &name, const QString &text,
                         const QString &shortcut = QString(), bool autoEnabled = true);
    // Takes the entry of that name out of its menu and deletes it.
    bool close(const QString &name);
    // Sets a caption shown as plain text ("&" stays "&"; a title keeps a
    // keyboard letter); false when no such entry.
    bool setText(const QString &name, const QString &plainText);
    // The caption as set (plain text).
    QString text(const QString &name) const;
    bool setEnabled(const QString &name, bool enabled);
    bool isEnabled(const QString &name) const;
    // Applies a set of enabled states by entry name (MenuRules' results).
    void applyEnabled(const QHash<QString, bool> &states);

    // ---- Commands
    using Handler = std::function<bool()>;
    // Binds a window's handler to the entry of that name; it runs when the
    // entry is chosen while that window is active.
    void bind(QWidget *window, const QString &name, Handler handler);
    // Binds a control's own handler (a web view's copy, …); it runs instead
    // of any other while the control, or a widget inside it, has the focus.
    void bindControl(QWidget *control, const QString &name, Handler handler);
    void unbindAll(QWidget *windowOrControl);
    // The update step of a window (run while it is active) or of a control
    // (run while it has the focus, after its window's step).
    void setUpdateStep(QWidget *windowOrControl, std::function<void()> step);

    // Runs the command of an entry as if it were chosen in window (null: the
    // active window). True when a handler took it.
    bool trigger(const QString &name, QWidget *window = nullptr);
    // Runs the menu update for window (null: the active window); forKey:
    // only to match a key equivalent, no menu is shown.
    void runUpdate(QWidget *window = nullptr, bool forKey = false);
    // Whether the update running now is one for a key equivalent: the
    // generated submenus' entries have none, so a step need not refill them.
    bool updatingForKey() const { return m_updatingForKey; }

    // ---- The generated submenus
    // Refills the book submenu FichierTypeDoc: one FichierTypeItem per entry;
    // icons come from iconFor(code) (a double-resolution picture, shown at half
    // its pixel size; null for none).
    void setBookItems(const QList<MenuRules::GeneratedItem> &items,
                      const std::function<QImage(const QString &code)> &iconFor = {});
    // Refills the category submenu FichierCategory; every category entry gets
    // categoryIcon.
    void setCategoryItems(const QList<MenuRules::GeneratedItem> &items, const QIcon &categoryIcon = QIcon());

    // The whole rebuild of both generated submenus at a menu update of the main
    // window: books (code, name) in their order with their pictures (the dark
    // set in the dark appearance, without falling back to the light one; either
    // set may be missing), then the categories in use in db, each with the
    // bookmark picture.
    void rebuildGeneratedItems(const QList<std::pair<QString, QString>> &books,
                               const QHash<QString, QImage> *icons, const QHash<QString, QImage> *iconsDark,
                               bool darkMode, Database *db, const MenuRules::ListSelection &list,
                               const QImage &bookmark);
    // The picture of a book's entry, by the rule above (null for none).
    static QImage bookIcon(const QString &code, const QHash<QString, QImage> *icons,
                           const QHash<QString, QImage> *iconsDark, bool darkMode);

    // What the generated entries do when chosen (set by the main window):
    // move the selected documents to the book of that code, and give them a
    // category (an empty text removes it).
    std::function<void(const QString &bookCode)> moveToBook;
    std::function<void(const QString &category)> setCategory;

    // A double-resolution picture as an icon of half its pixel size.
    static QIcon halfSizeIcon(const QImage &picture);

    // The five editing entries that text controls serve themselves.
    static bool isStandardEditEntry(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether something serves the entry in window: a handler of a control
    // around the focus, a focused text control for the editing entries, or
    // the window's handler.
    bool hasTaker(const QString &name, QWidget *window) const;
    QMenu *addMenu(const QString &name, const QString &caption);
    QAction *addItem(const QString &menuName, const QString &name, const QString &caption,
                     const QString &shortcut, bool autoEnabled, int role = 0);
    QAction *addSeparator(const QString &menuName, const QString &name);
    QMenu *addSubmenu(const QString &menuName, const QString &name, const QString &caption);
    void connectEntry(QAction *action);
    void dispatch(const QString &name);
    bool runStandardEdit(const QString &name);
    void clearGenerated(QMenu *menu);
    // Gives the four titles their keyboard letters (MenuRules::mnemonicCaptions).
    void markTitles();

    // The four menus, each built with its entries: File, Edit, Window, Help.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    QList<QMenu *> m_menus;
    QList<QPointer<QMenu>> m_ownedMenus; // parentless menus we delete ourselves
    QHash<QWidget *, QHash<QString, Handler>> m_windowHandlers;
    QHash<QWidget *, QHash<QString, Handler>> m_controlHandlers;
    QHash<QWidget *, std::function<void()>> m_updateSteps;
    bool m_updating = false;
    bool m_updatingForKey = false;
    bool m_passingKey = false; // a key handed to the focused control as its own
};

// One entry of the book submenu: moves the selected documents to its book.
class FichierTypeItem : public QObject
{
    Q_OBJECT
public:
    FichierTypeItem(MainMenu *menu, QAction *action, const QString &bookCode);
    QString tag() const { return m_tag; }
    // The command; always handled.
    bool Event_Action();
    static bool IsEventImplemented(const QString &eventName);

private:
    QPointer<MainMenu> m_menu;
    QString m_tag;
};

// One entry of the category submenu: a category ("CAT"), the separator (no
// tag) or the entry that removes the category ("DELCAT").
class FichierCategoryItem : public QObject
{
    Q_OBJECT
public:
    FichierCategoryItem(MainMenu *menu, QAction *action, const QString &plainText, const QString &tag);
    QString tag() const { return m_tag; }
    QString text() const { return m_text; }
    bool Event_Action();
    static bool IsEventImplemented(const QString &eventName);

private:
    QPointer<MainMenu> m_menu;
    QString m_text;
    QString m_tag;
};
