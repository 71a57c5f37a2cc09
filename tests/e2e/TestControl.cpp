// A control channel for the end-to-end tests, linked only into the test
// build of the program (vellumry_e2e), never into the shipped one. When
// VELLUMRY_TEST_CONTROL names a local socket, the program listens there once
// its application object exists and answers one command a line, each with
// one line: "ok <answer>" or "err <why>". Commands act on the real widgets
// the way a person would (Qt Test clicks and keys) or read what they show:
//
//   ping                       ok pong
//   title                      the main window's title (empty before it shows)
//   page                       the main window's page: 0 list, 1 document view, 2 entry
//   rows                       how many rows the document list holds
//   cell <row> <column>        the text of a cell of the document list
//   clickrow <row>             clicks a row of the document list
//   click <control>            clicks the middle of a shown control (any window's;
//                              "name#n": the n-th of that name, from 0)
//   rclickrow <row>            right-clicks a row of the document list (once answered)
//   popup                      the entries of the open pop-up menu, "|" between (empty: none)
//   popupchoose <entry>        chooses an entry of the open pop-up menu by its text
//   popupplace                 where the open pop-up menu stands on the screen: "x y w h"
//   popupgrab <file.png>       saves a picture of the open pop-up menu
//   screenplace <control>      where a shown control stands on the screen: "x y w h"
//   menu <entry>               chooses an entry of the menu bar by its text (once answered)
//   press <control>            clicks a control once this command has been answered: for
//                              clicks that open a dialog, which waits for its answer
//   dialog                     the open dialog: "<its texts>|<button>|<button>…" (empty: none)
//   answer <button>            clicks a button of the open dialog by its text, or its
//                              default button for "default" (once answered)
//   keys <control> <text>      types a text into a control
//   retype <control> <text>    selects all the text of a control and types over it
//   choose <drop-down> <text>  moves through a drop-down's rows with the arrow keys to a row
//   key <control> <key>        presses a key (a QKeySequence name) in a control
//   prop <control> <property>  a property of a control
//   close <window>             closes a window (by its object name) as its close box does
//   text <control>             the text a control shows (a drop-down: the chosen row's)
//   items <list control>       a list control's rows, "|" between, columns "/" between
//                              (a ticked row ends in " [x]")
//   select <list control> <row> clicks the middle of a row of a list control
//   tick <list control> <row>  clicks the tick box of a row of a list control
//   preview                    "<open> <picture width>x<height>" of the preview pane
//   web                        the document view's web view: "<shown> <what the
//                              program loaded> <the page's address now>"
//   windows                    the visible top-level windows: class|name|title;…
//   suggestions                the rows the suggestion list shows, "|" between (empty when hidden)
//   grab <file.png>            saves a picture of the main window
//   grabtop <file.png>         saves a picture of the active window
//   sourcerows                 the source list's shown rows in order, folders' rows
//                              after their folder: cells 0-7 and the condition's bound
//                              values as SQL literals, fields split by U+001F, values by
//                              U+001D, rows by U+001E
//   itemtexts <view>           the shown rows of a list or tree, "|" between, columns "/"
//   itemselect <view> <row>    clicks the n-th shown row of a list or tree (opened folders'
//                              rows counted after their folder)
//   itemrclick <view> <row>    right-clicks it (once answered: the click may open a menu)
//   itemdclick <view> <row>    double-clicks it
//   clickin <window> <control> clicks a shown control of a shown window (by object names), for
//                              names several windows use
//   itemarrow <tree> <row>     clicks the disclosure arrow of a shown row (opens or closes it)
//   selectedrows               the IDs (cell 20) of the selected rows of the document list, "," between
//   ctrlclickrow <row>         clicks a row of the document list with Ctrl held (adds it to
//                              the selection)
//   popupopen <entry>          opens a submenu of the open pop-up menu by its text
//   edittext <view> <text>     types over the open in-place editor of a list and ends the
//                              edit with Return (once answered)
//   hover <control>            the mouse comes over a control; "unhover": it leaves
//   bubble                     the shown currency bubble: "<title>|<its lines, | between>"
//                              (empty when hidden)
//   webtable <file.html>       a page opened by the web engine: its title, then for each
//                              row of its table body the texts of its cells, " / "
//                              between, rows "|" between
//   clickwith <control> <keys> clicks a control with modifier keys held ("Alt+Shift")
//   cells <item view>          its headings, then its rows, "|" between, cells "/" between
//   clickcell <view> <row> <column> clicks the middle of a cell of an item view
//   clipboard                  the clipboard's text
//   grabwindow <control> <file.png> saves a picture of the window that holds a control
//   drag <list> <row> <target> drags a row of a list control with the mouse and drops what
//                              the program's drag carries on the middle of another control
//                              (once answered; a headless screen carries no drag within one
//                              list, so rows cannot be moved inside a list this way)
//   windowkey <key>            a key (a QKeySequence name) pressed and released on the keyboard:
//                              the window system hands it to the active window, which gives
//                              it to whichever control has the focus
//   windowkeydown <key>        the key pressed and held; "windowkeyup <key>" lets it go
//   focus                      the class and name of the control that has the keyboard focus
//   activate <window>          makes a shown top-level window (by object name) the active one,
//                              as a click on it would; answered once it is
//   menuin <window> <entry>    chooses an entry of that window's own menu bar while the window
//                              is active (once answered)
//   menubaropen <window> <menu> clicks a menu's title on that window's own menu bar while the
//                              window is active; answered once the menu shows
//   webbusy                    the document view's web view: "<a load runs> <its spinner shows>"
//   startframe                 the main window's start: "<native windows made>|<the status
//                              line's text when the window was first shown on screen>|<whether
//                              it showed then>"
//   appearance <light|dark>    the application's palette becomes a light or a dark one, as
//                              when the desktop's appearance changes
//   surface                    how the main window's frames are composed: "raster" (drawn by
//                              the processor) or "opengl" (through OpenGL)
//   webscreen <file.png>       saves what the screen shows where the document view's web
//                              view stands
//   dclickrow <row>            double-clicks a row of the document list, as a person opens
//                              its document
//   winid                      the main window's window on the window system (a number)
//   leavebehind <pdf> <file>   starts work behind the window as the parts do: it asks the
//                              PDF worker for the pages of <pdf> and waits for the answer,
//                              then works 4 s more and writes <file>
//
// Line breaks and tabs in answers become spaces.

#include "ControlsTestSupport.h"

#include "controls/KtSearchResult.h"
#include "doclist/KtListBox.h"
#include "controls/SourceListModel.h"
#include "filing/EntryFormPart.h"
#include "doclist/KtInfoList.h"
#include "mainwindow/MainWindow.h"
#include "platform/Behind.h"
#include "platform/PdfWorker.h"
#include "mainwindow/ListPagePart.h"
#include "sourcelist/SourceListPart.h"
#include "viewer/KtPreview.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeView>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace {

QString oneLine(QString s)
{
    s.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// A rectangle as the commands answer it: "x y w h".
// Chooses a menu entry once this answer has gone: the command it runs may
// open a dialog that waits.
QString triggerSoon(QAction *a)
{
    QPointer<QAction> action(a);
    QTimer::singleShot(50, qApp, [action]() {
        if (action)
            action->trigger();
    });
    return QStringLiteral("ok");
}

QString placeOf(const QRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control of the open dialog by its name, else of the main window, else a
// widget of that name in any window; "name#2" is the third widget of that
// name. The dialog comes first: while it is open it is the only window a
// person can type into, and its controls may share names with the main
// window's (several windows name their name field "FieldName").
QWidget *widgetNamed(const QString &nameAndIndex)
{
    MainWindow *main = MainWindow::instance();
    if (!main)
        return nullptr;
    const QString name = nameAndIndex.section(QLatin1Char('#'), 0, 0);
    const int index = nameAndIndex.contains(QLatin1Char('#')) ? nameAndIndex.section(QLatin1Char('#'), 1).toInt() : 0;
    if (QWidget *dialog = QApplication::activeModalWidget(); dialog && index == 0)
        if (auto *w = dialog->findChild<QWidget *>(name))
            return w;
    if (index == 0)
        if (auto *w = qobject_cast<QWidget *>(main->control(name)))
            return w;
    QList<QWidget *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            found << top;
        found << top->findChildren<QWidget *>(name);
    }
    return found.value(index);
}

// Clicks a point of the list canvas inside the row, found by walking down
// the canvas.
bool clickRow(KtListBox *list, int row)
{
    QWidget *target = list->CanvasList;
    const int x = target->width() / 3;
    for (int y = 2; y < target->height(); y += 2) {
        if (list->rowAt(x, y) == row) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(x, y + 4));
            return true;
        }
    }
    return false;
}

// The shown rows of a list or tree in the order a person sees them, the
// rows of an opened folder right after it; their first cells.
QList<QModelIndex> shownRows(const QAbstractItemView *view)
{
    QList<QModelIndex> out;
    const QAbstractItemModel *m = view->model();
    if (!m)
        return out;
    const auto *tree = qobject_cast<const QTreeView *>(view);
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < m->rowCount(parent); ++row) {
            const QModelIndex index = m->index(row, 0, parent);
            out << index;
            if (tree && tree->isExpanded(index))
                walk(index);
        }
    };
    walk(QModelIndex());
    return out;
}

// Commands added for the organising scenarios; an empty text for any other.
QString answerMore(const QString &line)
{
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    MainWindow *main = MainWindow::instance();
    if (!main || !main->isVisible())
        return QString();
    if (command == QLatin1String("sourcerows")) {
        SourceListModel *model = main->sourceList()->ListDBRows;
        if (!model)
            return QStringLiteral("err no source list");
        QStringList rows;
        for (const QModelIndex &index : model->rowsInOrder()) {
            const SourceRow row = model->row(index);
            QStringList fields(row.cells.begin(), row.cells.end());
            QStringList values;
            // Written as SQL literals, for a shell that has no bound values.
            for (const QVariant &v : row.values) {
                const int type = v.metaType().id();
                if (v.isNull())
                    values << QStringLiteral("NULL");
                else if (type == QMetaType::Bool)
                    values << QString::number(v.toBool() ? 1 : 0);
                else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
                         || type == QMetaType::UInt || type == QMetaType::ULongLong)
                    values << v.toString();
                else
                    values << QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
                                  + QLatin1Char('\'');
            }
            fields << values.join(QChar(0x1d));
            rows << fields.join(QChar(0x1f));
        }
        return QStringLiteral("ok ") + rows.join(QChar(0x1e));
    }
    if (command == QLatin1String("itemtexts")) {
        auto *view = qobject_cast<QAbstractItemView *>(widgetNamed(rest));
        if (!view)
            return QStringLiteral("err no list ") + rest;
        QStringList out;
        for (const QModelIndex &index : shownRows(view)) {
            QStringList cells;
            for (int column = 0; column < view->model()->columnCount(index.parent()); ++column)
                cells << index.siblingAtColumn(column).data().toString();
            out << cells.join(QLatin1Char('/'));
        }
        return QStringLiteral("ok ") + out.join(QLatin1Char('|'));
    }
    if (command == QLatin1String("clickin")) {
        const QString window = rest.section(QLatin1Char(' '), 0, 0);
        const QString name = rest.section(QLatin1Char(' '), 1, 1);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() != window || !top->isVisible())
                continue;
            auto *w = top->findChild<QWidget *>(name);
            if (!w || !w->isVisible())
                return QStringLiteral("err not shown: ") + name;
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            return QStringLiteral("ok");
        }
        return QStringLiteral("err no window ") + window;
    }
    if (command == QLatin1String("itemarrow")) {
        auto *view = qobject_cast<QTreeView *>(widgetNamed(rest.section(QLatin1Char(' '), 0, 0)));
        if (!view)
            return QStringLiteral("err no tree ") + rest.section(QLatin1Char(' '), 0, 0);
        const QModelIndex index = shownRows(view).value(rest.section(QLatin1Char(' '), 1, 1).toInt());
        if (!index.isValid())
            return QStringLiteral("err no such row");
        view->scrollTo(index);
        const QRect r = view->visualRect(index);
        // The middle of the indentation left of the caption.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() - view->indentation() / 2, r.center().y()));
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("itemselect") || command == QLatin1String("itemrclick")
        || command == QLatin1String("itemdclick")) {
        auto *view = qobject_cast<QAbstractItemView *>(widgetNamed(rest.section(QLatin1Char(' '), 0, 0)));
        if (!view)
            return QStringLiteral("err no list ") + rest.section(QLatin1Char(' '), 0, 0);
        const QModelIndex index = shownRows(view).value(rest.section(QLatin1Char(' '), 1, 1).toInt());
        if (!index.isValid())
            return QStringLiteral("err no such row");
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        if (command == QLatin1String("itemselect")) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        } else if (command == QLatin1String("itemdclick")) {
            // A double click arrives as a press, then a second press that is a double click.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            QPointer<QWidget> target(view->viewport());
            // The menu opens where the mouse is.
            QCursor::setPos(target->mapToGlobal(at));
            QTimer::singleShot(0, qApp, [target, at]() {
                if (target)
                    QTest::mouseClick(target, Qt::RightButton, {}, at);
            });
        }
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("selectedrows")) {
        KtListBox *list = main->listPage()->KtListItems;
        if (!list)
            return QStringLiteral("err no list");
        QStringList ids;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Selected(row))
                ids << list->Cell(row, 20);
        return QStringLiteral("ok ") + ids.join(QLatin1Char(','));
    }
    if (command == QLatin1String("ctrlclickrow")) {
        KtListBox *list = main->listPage()->KtListItems;
        if (!list)
            return QStringLiteral("err no list");
        QWidget *canvas = list->CanvasList;
        const int x = canvas->width() / 3;
        for (int y = 2; y < canvas->height(); y += 2) {
            if (list->rowAt(x, y) == rest.toInt()) {
                QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(x, y + 4));
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral("err row not shown");
    }
    if (command == QLatin1String("popupopen")) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return QStringLiteral("err no menu");
        for (QAction *a : menu->actions()) {
            if (a->menu() && QString(a->text()).remove(QLatin1Char('&')) == rest) {
                // Highlighted and opened with the right arrow key, as from the keyboard.
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Right);
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral("err no such submenu");
    }
    if (command == QLatin1String("edittext")) {
        auto *view = qobject_cast<QAbstractItemView *>(widgetNamed(rest.section(QLatin1Char(' '), 0, 0)));
        if (!view)
            return QStringLiteral("err no list");
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return QStringLiteral("err no editor open");
        QPointer<QLineEdit> target(editor);
        const QString text = rest.section(QLatin1Char(' '), 1);
        QTimer::singleShot(0, qApp, [target, text]() {
            if (!target)
                return;
            target->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(target, text);
            if (target)
                QTest::keyClick(target, Qt::Key_Return);
        });
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("hover") || command == QLatin1String("unhover")) {
        QWidget *w = widgetNamed(rest);
        if (!w)
            return QStringLiteral("err no control ") + rest;
        if (command == QLatin1String("hover")) {
            const QPointF at = QRectF(w->rect()).center();
            QEnterEvent enter(at, w->mapTo(w->window(), at), w->mapToGlobal(at));
            QApplication::sendEvent(w, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
        }
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("bubble")) {
        const KtInfoList *bubble = main->listPage()->KtInfoList1;
        if (!bubble || !bubble->isVisible())
            return QStringLiteral("ok ");
        return QStringLiteral("ok ") + bubble->myTitle + QLatin1Char('|')
               + QString(bubble->myInfo).replace(QLatin1Char('\n'), QLatin1Char('|'));
    }
    return QString();
}

// What the main window was like when it first came on screen, and how often
// its native window was made: once, unless something made it anew (the whole
// window then goes black for a moment).
struct StartWatch : QObject
{
    int surfaces = 0;
    bool exposed = false;
    QString statusText;
    bool statusShown = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::PlatformSurface && type != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        MainWindow *main = MainWindow::instance();
        if (!window || !main || main->windowHandle() != window)
            return false;
        if (type == QEvent::PlatformSurface) {
            if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated)
                ++surfaces;
        } else if (!exposed && window->isExposed()) {
            exposed = true;
            if (auto *label = qobject_cast<QLabel *>(main->control(QStringLiteral("LabelInfo")))) {
                statusText = label->text();
                statusShown = label->isVisibleTo(main);
            }
        }
        return false;
    }
};

StartWatch *startWatch()
{
    static StartWatch *watch = [] {
        auto *w = new StartWatch;
        w->setParent(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    return watch;
}

// The key of a QKeySequence name ("Escape", "Space"); Qt::Key_unknown when none.
QKeyCombination keyNamed(const QString &name)
{
    const QKeySequence seq(name);
    return seq.isEmpty() ? QKeyCombination(Qt::Key_unknown) : seq[0];
}

// Commands added for the viewer scenarios; an empty text for any other.
QString answerViewer(const QString &line)
{
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("startframe")) {
        const StartWatch *w = startWatch();
        return QStringLiteral("ok %1|%2|%3").arg(w->surfaces).arg(w->statusText).arg(w->statusShown ? 1 : 0);
    }
    if (command == QLatin1String("windowkey") || command == QLatin1String("windowkeydown")
        || command == QLatin1String("windowkeyup")) {
        const QKeyCombination k = keyNamed(rest);
        if (k.key() == Qt::Key_unknown)
            return QStringLiteral("err unknown key");
        QWidget *top = QApplication::activeWindow();
        QWindow *window = top ? top->windowHandle() : nullptr;
        if (!window)
            return QStringLiteral("err no active window");
        if (command == QLatin1String("windowkey"))
            QTest::keyClick(window, k.key(), k.keyboardModifiers());
        else if (command == QLatin1String("windowkeydown"))
            QTest::keyPress(window, k.key(), k.keyboardModifiers());
        else
            QTest::keyRelease(window, k.key(), k.keyboardModifiers());
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("activate") || command == QLatin1String("menuin")
        || command == QLatin1String("menubaropen")) {
        QWidget *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == rest.section(QLatin1Char(' '), 0, 0) && top->isVisible())
                window = top;
        if (!window)
            return QStringLiteral("err no window ") + rest.section(QLatin1Char(' '), 0, 0);
        if (QApplication::activeWindow() != window) {
            window->raise();
            window->activateWindow();
            for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i)
                QTest::qWait(10);
        }
        if (QApplication::activeWindow() != window)
            return QStringLiteral("err not active");
        if (command == QLatin1String("activate"))
            return QStringLiteral("ok");
        auto *bar = window->findChild<QMenuBar *>();
        if (!bar)
            return QStringLiteral("err no menu bar");
        const QString entry = rest.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("menubaropen")) {
            for (QAction *a : bar->actions()) {
                if (QString(a->text()).remove(QLatin1Char('&')) != entry)
                    continue;
                const QRect place = bar->actionGeometry(a);
                if (place.isEmpty())
                    return QStringLiteral("err menu not shown");
                QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
                for (int i = 0; i < 100 && !qobject_cast<QMenu *>(QApplication::activePopupWidget()); ++i)
                    QTest::qWait(10);
                return qobject_cast<QMenu *>(QApplication::activePopupWidget()) ? QStringLiteral("ok")
                                                                                 : QStringLiteral("err no menu opened");
            }
            return QStringLiteral("err no such menu");
        }
        QList<QMenu *> open;
        for (QAction *a : bar->actions())
            if (a->menu())
                open << a->menu();
        while (!open.isEmpty()) {
            QMenu *menu = open.takeFirst();
            // Opening the menu lets the window set which of its entries are on.
            emit menu->aboutToShow();
            for (QAction *a : menu->actions()) {
                if (a->menu()) {
                    open << a->menu();
                    continue;
                }
                if (QString(a->text()).remove(QLatin1Char('&')) != entry)
                    continue;
                if (!a->isEnabled())
                    return QStringLiteral("err entry is off");
                return triggerSoon(a);
            }
        }
        return QStringLiteral("err no such menu entry");
    }
    if (command == QLatin1String("focus")) {
        const QWidget *w = QApplication::focusWidget();
        return w ? QStringLiteral("ok %1|%2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                 : QStringLiteral("ok ");
    }
    if (command == QLatin1String("appearance")) {
        if (rest != QLatin1String("light") && rest != QLatin1String("dark"))
            return QStringLiteral("err light or dark");
        // The same light and dark colours as the widget tests draw with.
        const QPalette p = rest == QLatin1String("dark") ? ControlsTest::darkPalette() : ControlsTest::lightPalette();
        QApplication::setPalette(p);
        return QStringLiteral("ok");
    }
    MainWindow *main = MainWindow::instance();
    if (!main || !main->isVisible())
        return QString();
    if (command == QLatin1String("webbusy")) {
        auto *web = main->findChild<WebView *>();
        if (!web)
            return QStringLiteral("err no web view");
        return QStringLiteral("ok %1 %2").arg(web->isLoading() ? 1 : 0).arg(web->busyShown() ? 1 : 0);
    }
    if (command == QLatin1String("surface")) {
        const QWindow *window = main->windowHandle();
        if (!window)
            return QStringLiteral("err no native window");
        switch (window->surfaceType()) {
        case QSurface::RasterSurface:
            return QStringLiteral("ok raster");
        case QSurface::OpenGLSurface:
            return QStringLiteral("ok opengl");
        default:
            return QStringLiteral("ok other %1").arg(int(window->surfaceType()));
        }
    }
    if (command == QLatin1String("dclickrow")) {
        KtListBox *list = main->listPage()->KtListItems;
        if (!list)
            return QStringLiteral("err no list");
        QWidget *target = list->CanvasList;
        const int x = target->width() / 3;
        for (int y = 2; y < target->height(); y += 2) {
            if (list->rowAt(x, y) == rest.toInt()) {
                const QPoint at(x, y + 4);
                QTest::mouseClick(target, Qt::LeftButton, {}, at);
                QTest::mouseDClick(target, Qt::LeftButton, {}, at);
                QTest::mouseRelease(target, Qt::LeftButton, {}, at);
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral("err row not shown");
    }
    if (command == QLatin1String("winid"))
        return QStringLiteral("ok %1").arg(main->winId());
    if (command == QLatin1String("webscreen")) {
        auto *web = main->findChild<WebView *>();
        if (!web || !web->isVisible())
            return QStringLiteral("err no web view shown");
        const QPoint at = web->mapTo(main, QPoint(0, 0));
        const QPixmap shown =
            main->screen()->grabWindow(main->winId(), at.x(), at.y(), web->width(), web->height());
        return !shown.isNull() && shown.save(rest) ? QStringLiteral("ok") : QStringLiteral("err not saved");
    }
    return QString();
}

// Opens a page in a web engine page of its own and reads its table as the
// browser built it; an empty text when it does not load within the limit.
QString webTable(const QString &file)
{
    QEventLoop loop;
    bool loaded = false;
    QString result;
    // Made last, the page goes first: a script answer still pending at the
    // limit is given (empty) as the page goes, while what it writes to lives.
    QWebEnginePage page;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        if (!ok) {
            loop.quit();
            return;
        }
        page.runJavaScript(QStringLiteral("[document.title].concat(Array.from(document.querySelectorAll('tbody tr'))"
                                          ".map(r => Array.from(r.cells).map(c => c.textContent).join(' / '))).join('|')"),
                           [&](const QVariant &v) {
                               result = v.toString();
                               loop.quit();
                           });
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    page.load(QUrl::fromLocalFile(file));
    loop.exec();
    return loaded ? result : QString();
}

QString answer(const QString &line)
{
    if (line.startsWith(QLatin1String("leavebehind "))) {
        // Answered when the worker is stopped (the window's close, the
        // program's end), by the worker's deadline or its own failure.
        Behind::run([pdf = line.section(QLatin1Char(' '), 1, 1), file = line.section(QLatin1Char(' '), 2)]() {
            PdfJob::Request request;
            request.want = PdfJob::Request::Pages;
            request.path = pdf;
            PdfWorker::shared().ask(request);
            QThread::sleep(4);
            QFile done(file);
            if (done.open(QIODevice::WriteOnly))
                done.write("ended\n");
        });
        return QStringLiteral("ok");
    }
    if (const QString more = answerMore(line); !more.isEmpty())
        return more;
    if (const QString more = answerViewer(line); !more.isEmpty())
        return more;
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    MainWindow *main = MainWindow::instance();
    if (command == QLatin1String("ping"))
        return QStringLiteral("ok pong");
    if (command == QLatin1String("windows")) {
        QStringList out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out << QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(w->metaObject()->className()),
                                                      w->objectName(), w->windowTitle());
        return QStringLiteral("ok ") + out.join(QLatin1Char(';'));
    }
    if (command == QLatin1String("dialog")) {
        QWidget *d = QApplication::activeModalWidget();
        if (!d)
            return QStringLiteral("ok ");
        QStringList out;
        QString texts;
        for (const QLabel *label : d->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                texts += (texts.isEmpty() ? QString() : QStringLiteral(" ")) + label->text();
        out << texts;
        for (const QAbstractButton *b : d->findChildren<QAbstractButton *>())
            if (b->isVisible() && !b->text().isEmpty())
                out << QString(b->text()).remove(QLatin1Char('&'));
        return QStringLiteral("ok ") + out.join(QLatin1Char('|'));
    }
    if (command == QLatin1String("answer")) {
        QWidget *d = QApplication::activeModalWidget();
        if (!d)
            return QStringLiteral("err no dialog");
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
            auto *push = qobject_cast<QPushButton *>(b);
            const bool wanted = rest == QLatin1String("default") ? push && push->isDefault()
                                                                  : QString(b->text()).remove(QLatin1Char('&')) == rest;
            if (b->isVisible() && wanted) {
                QPointer<QAbstractButton> button(b);
                QTimer::singleShot(0, qApp, [button]() {
                    if (button)
                        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                });
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral("err no such button");
    }
    if (command == QLatin1String("popup") || command == QLatin1String("popupchoose")) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return command == QLatin1String("popup") ? QStringLiteral("ok ") : QStringLiteral("err no menu");
        QStringList out;
        for (QAction *a : menu->actions()) {
            const QString text = QString(a->text()).remove(QLatin1Char('&'));
            if (command == QLatin1String("popupchoose") && text == rest && a->isEnabled()) {
                QPointer<QAction> action(a);
                QPointer<QMenu> open(menu);
                // Highlighted and taken with Return, as from the keyboard:
                // the menu's caller gets it as the chosen entry.
                QTimer::singleShot(0, qApp, [action, open]() {
                    if (!open || !action)
                        return;
                    open->setActiveAction(action);
                    QTest::keyClick(open, Qt::Key_Return);
                });
                return QStringLiteral("ok");
            }
            if (!a->isSeparator())
                out << text;
        }
        return command == QLatin1String("popup") ? QStringLiteral("ok ") + out.join(QLatin1Char('|'))
                                                 : QStringLiteral("err no such entry");
    }
    if (command == QLatin1String("popupgrab")) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return QStringLiteral("err no menu");
        return menu->grab().save(rest) ? QStringLiteral("ok") : QStringLiteral("err not saved");
    }
    if (command == QLatin1String("popupplace")) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return QStringLiteral("err no menu");
        return QStringLiteral("ok ") + placeOf(menu->geometry());
    }
    if (command == QLatin1String("webtable")) {
        const QString table = webTable(rest);
        return table.isEmpty() ? QStringLiteral("err not loaded") : QStringLiteral("ok ") + table;
    }
    if (command == QLatin1String("clipboard"))
        return QStringLiteral("ok ") + QGuiApplication::clipboard()->text();
    if (command == QLatin1String("grabtop")) {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w)
            return QStringLiteral("err no active window");
        return w->grab().save(rest) ? QStringLiteral("ok") : QStringLiteral("err not saved");
    }
    if (!main || !main->isVisible())
        return command == QLatin1String("title") ? QStringLiteral("ok ") : QStringLiteral("err no main window");
    if (command == QLatin1String("title"))
        return QStringLiteral("ok ") + main->windowTitle();
    if (command == QLatin1String("page"))
        return QStringLiteral("ok %1").arg(main->MainPage ? main->MainPage->currentIndex() : -1);
    if (command == QLatin1String("rows"))
        return QStringLiteral("ok %1").arg(main->listPage()->KtListItems ? main->listPage()->KtListItems->ListCount() : -1);
    if (command == QLatin1String("cell")) {
        const int row = rest.section(QLatin1Char(' '), 0, 0).toInt();
        const int column = rest.section(QLatin1Char(' '), 1, 1).toInt();
        if (!main->listPage()->KtListItems || row < 0 || row >= main->listPage()->KtListItems->ListCount())
            return QStringLiteral("err no such row");
        return QStringLiteral("ok ") + main->listPage()->KtListItems->Cell(row, column);
    }
    if (command == QLatin1String("clickrow")) {
        if (!main->listPage()->KtListItems)
            return QStringLiteral("err no list");
        return clickRow(main->listPage()->KtListItems, rest.toInt()) ? QStringLiteral("ok") : QStringLiteral("err row not shown");
    }
    if (command == QLatin1String("rclickrow")) {
        KtListBox *list = main->listPage()->KtListItems;
        const int row = rest.toInt();
        if (!list)
            return QStringLiteral("err no list");
        QWidget *canvas = list->CanvasList;
        for (int y = 2; y < canvas->height(); y += 2) {
            if (list->rowAt(canvas->width() / 3, y) == row) {
                QPointer<QWidget> target(canvas);
                const QPoint at(canvas->width() / 3, y + 4);
                QTimer::singleShot(0, qApp, [target, at]() {
                    if (target)
                        QTest::mouseClick(target, Qt::RightButton, {}, at);
                });
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral("err row not shown");
    }
    if (command == QLatin1String("menu")) {
        // Each entry with the menu that holds it: opening a menu first lets
        // the window set which of its entries are on.
        QList<std::pair<QAction *, QMenu *>> entries;
        QList<QMenu *> open;
        for (QAction *a : main->menuBar()->actions())
            if (a->menu())
                open << a->menu();
        while (!open.isEmpty()) {
            QMenu *menu = open.takeFirst();
            for (QAction *a : menu->actions()) {
                if (a->menu())
                    open << a->menu();
                else
                    entries.append({a, menu});
            }
        }
        for (const auto &[a, menu] : entries) {
            if (QString(a->text()).remove(QLatin1Char('&')) != rest)
                continue;
            // The menu bar serves the active window, and its entries are
            // set for that window: nothing activates windows on a headless
            // screen, not even when a dialog closes, so the main window is
            // activated first, as a click into its menu bar would.
            if (QApplication::activeWindow() != main) {
                main->activateWindow();
                for (int i = 0; i < 50 && QApplication::activeWindow() != main; ++i)
                    QTest::qWait(10);
            }
            emit menu->aboutToShow();
            if (!a->isEnabled())
                return QStringLiteral("err entry is off");
            return triggerSoon(a);
        }
        return QStringLiteral("err no such menu entry");
    }
    if (command == QLatin1String("preview")) {
        KtPreview *p = main->viewer()->KtPreview1;
        if (!p)
            return QStringLiteral("err no preview pane");
        return QStringLiteral("ok %1 %2x%3")
            .arg(p->isShow ? 1 : 0)
            .arg(p->picture().width())
            .arg(p->picture().height());
    }
    if (command == QLatin1String("web")) {
        auto *web = main->findChild<WebView *>();
        if (!web)
            return QStringLiteral("err no web view");
        return QStringLiteral("ok %1 %2 %3")
            .arg(web->isVisible() ? 1 : 0)
            .arg(web->loadedBase().toString(QUrl::FullyEncoded), web->url().toString(QUrl::FullyEncoded));
    }
    if (command == QLatin1String("suggestions")) {
        QStringList out;
        KtSearchResult *r = main->entryForm()->KtSearchResult1;
        for (int i = 0; r && r->isVisible() && i < r->ListCount(); ++i)
            out << r->List(i);
        return QStringLiteral("ok ") + out.join(QLatin1Char('|'));
    }
    if (command == QLatin1String("grab"))
        return main->grab().save(rest) ? QStringLiteral("ok") : QStringLiteral("err not saved");

    const QString name = rest.section(QLatin1Char(' '), 0, 0);
    const QString argument = rest.section(QLatin1Char(' '), 1);
    QWidget *w = widgetNamed(name);
    if (!w)
        return QStringLiteral("err no control ") + name;
    if (command == QLatin1String("press")) {
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, qApp, [target]() {
            if (target)
                QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        });
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("prop"))
        return QStringLiteral("ok ") + w->property(argument.toLatin1().constData()).toString();
    if (command == QLatin1String("close"))
        return w->close() ? QStringLiteral("ok") : QStringLiteral("err not closed");
    if (command == QLatin1String("click")) {
        if (!w->isVisible())
            return QStringLiteral("err not shown: ") + name;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return QStringLiteral("ok");
    }
    // Keys go where the control hands its focus on: its focus proxy, or
    // the one-line entry of a composed control such as the search field.
    QWidget *typed = w->focusProxy() ? w->focusProxy() : w;
    if (!w->inherits("QLineEdit") && !w->inherits("QComboBox") && !w->inherits("QAbstractScrollArea")
        && !w->inherits("QAbstractSpinBox") && typed == w)
        if (auto *line = w->findChild<QLineEdit *>())
            typed = line;
    // The document list takes its keys in its row canvas.
    if (auto *list = qobject_cast<KtListBox *>(w))
        typed = list->CanvasList;
    if (command == QLatin1String("keys") || command == QLatin1String("retype")) {
        typed->setFocus(Qt::OtherFocusReason);
        if (command == QLatin1String("retype"))
            QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typed, argument);
        return QStringLiteral("ok");
    }
    if (auto *box = qobject_cast<QComboBox *>(w); box && command == QLatin1String("choose")) {
        box->setFocus(Qt::OtherFocusReason);
        for (int step = 0; step <= 2 * box->count() && box->currentText() != argument; ++step)
            QTest::keyClick(box, step < box->count() ? Qt::Key_Down : Qt::Key_Up);
        return box->currentText() == argument ? QStringLiteral("ok") : QStringLiteral("err no such row");
    }
    if (command == QLatin1String("key")) {
        const QKeySequence seq(argument);
        if (seq.isEmpty())
            return QStringLiteral("err unknown key");
        typed->setFocus(Qt::OtherFocusReason);
        const QKeyCombination k = seq[0];
        QTest::keyClick(typed, k.key(), k.keyboardModifiers());
        return QStringLiteral("ok");
    }
    if (auto *view = qobject_cast<QTreeView *>(w); view && command == QLatin1String("items")) {
        QStringList out;
        const QAbstractItemModel *m = view->model();
        for (int row = 0; m && row < m->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < m->columnCount(); ++column)
                cells << m->index(row, column).data().toString();
            while (cells.size() > 1 && cells.last().isEmpty())
                cells.removeLast();
            const bool ticked = m->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            out << cells.join(QLatin1Char('/')) + (ticked ? QStringLiteral(" [x]") : QString());
        }
        return QStringLiteral("ok ") + out.join(QLatin1Char('|'));
    }
    if (auto *view = qobject_cast<QTreeView *>(w); view && command == QLatin1String("select")) {
        const QModelIndex index = view->model() ? view->model()->index(argument.toInt(), 0) : QModelIndex();
        if (!index.isValid())
            return QStringLiteral("err no such row");
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return QStringLiteral("ok");
    }
    if (auto *view = qobject_cast<QTreeView *>(w); view && command == QLatin1String("tick")) {
        const QModelIndex index = view->model() ? view->model()->index(argument.toInt(), 0) : QModelIndex();
        if (!index.isValid())
            return QStringLiteral("err no such row");
        view->scrollTo(index);
        const QRect r = view->visualRect(index);
        // The tick box is the first thing of the row's first cell.
        const int box = view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 3 + box / 2, r.center().y()));
        return QStringLiteral("ok");
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(w); view && command == QLatin1String("drag")) {
        const int row = argument.section(QLatin1Char(' '), 0, 0).toInt();
        const QModelIndex index = view->model() ? view->model()->index(row, 0) : QModelIndex();
        QWidget *to = widgetNamed(argument.section(QLatin1Char(' '), 1, 1));
        if (!index.isValid() || !to)
            return QStringLiteral("err no such row or target");
        view->scrollTo(index);
        QPointer<QWidget> source(view->viewport());
        QPointer<QWidget> target(to);
        const QPoint from = view->visualRect(index).center();
        if (auto *list = qobject_cast<QAbstractScrollArea *>(to))
            target = list->viewport();
        const QPoint at = target->rect().center();
        QTimer::singleShot(0, qApp, [source, target, from, at]() {
            if (!source || !target)
                return;
            QTest::mousePress(source, Qt::LeftButton, {}, from);
            const int step = QApplication::startDragDistance() + 4;
            QTest::mouseMove(source, from + QPoint(0, 1));
            QTest::mouseMove(source, from + QPoint(step, step));
            // A headless screen carries no drag: the drag the program made
            // has ended at once, and its payload is handed to the target the
            // way the window system hands it over where the pointer lets go.
            QDrag *drag = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *made = top->findChild<QDrag *>())
                    drag = made;
            if (drag && drag->mimeData() && target) {
                const Qt::DropActions actions = drag->supportedActions();
                QDragEnterEvent enter(at, actions, drag->mimeData(), Qt::LeftButton, {});
                QApplication::sendEvent(target, &enter);
                QDragMoveEvent move(at, actions, drag->mimeData(), Qt::LeftButton, {});
                QApplication::sendEvent(target, &move);
                if (enter.isAccepted() && move.isAccepted()) {
                    QDropEvent drop(QPointF(at), actions, drag->mimeData(), Qt::LeftButton, {});
                    QApplication::sendEvent(target, &drop);
                }
            }
            if (source)
                QTest::mouseRelease(source, Qt::LeftButton, {}, from + QPoint(step, step));
        });
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("text")) {
        const QVariant text = w->property(w->inherits("QComboBox") ? "currentText" : "text");
        return QStringLiteral("ok ") + text.toString();
    }
    if (command == QLatin1String("clickwith")) {
        // Modifier keys held during a click ("Alt+Shift", "Ctrl"): the
        // application takes them as held while the click is handled.
        Qt::KeyboardModifiers held;
        for (const QString &key : argument.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
            if (key == QLatin1String("Alt"))
                held |= Qt::AltModifier;
            else if (key == QLatin1String("Shift"))
                held |= Qt::ShiftModifier;
            else if (key == QLatin1String("Ctrl"))
                held |= Qt::ControlModifier;
            else if (key == QLatin1String("Meta"))
                held |= Qt::MetaModifier;
            else
                return QStringLiteral("err unknown modifier ") + key;
        }
        if (!w->isVisible())
            return QStringLiteral("err not shown: ") + name;
        QTest::mouseClick(w, Qt::LeftButton, held, w->rect().center());
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("screenplace")) {
        if (!w->isVisible())
            return QStringLiteral("err not shown: ") + name;
        return QStringLiteral("ok ") + placeOf(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    if (command == QLatin1String("grabwindow"))
        return w->window()->grab().save(argument) ? QStringLiteral("ok") : QStringLiteral("err not saved");
    if (auto *view = qobject_cast<QAbstractItemView *>(w); view && command == QLatin1String("cells")) {
        QStringList out;
        const QAbstractItemModel *m = view->model();
        QStringList headings;
        for (int column = 0; m && column < m->columnCount(); ++column)
            headings << m->headerData(column, Qt::Horizontal).toString();
        out << headings.join(QLatin1Char('/'));
        for (int row = 0; m && row < m->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < m->columnCount(); ++column)
                cells << m->index(row, column).data().toString();
            out << cells.join(QLatin1Char('/'));
        }
        return QStringLiteral("ok ") + out.join(QLatin1Char('|'));
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(w); view && command == QLatin1String("clickcell")) {
        const QAbstractItemModel *m = view->model();
        const QModelIndex index = m ? m->index(argument.section(QLatin1Char(' '), 0, 0).toInt(),
                                               argument.section(QLatin1Char(' '), 1, 1).toInt())
                                    : QModelIndex();
        if (!index.isValid())
            return QStringLiteral("err no such cell");
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return QStringLiteral("ok");
    }
    return QStringLiteral("err unknown command");
}

void startControl()
{
    const QString name = qEnvironmentVariable("VELLUMRY_TEST_CONTROL");
    if (name.isEmpty())
        return;
    // Watching from before the main window exists.
    startWatch();
    auto *server = new QLocalServer(qApp);
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        qWarning("test control: cannot listen on %s", qPrintable(name));
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server]() {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket]() {
                while (socket->canReadLine()) {
                    const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                    socket->write((oneLine(answer(line)) + QLatin1Char('\n')).toUtf8());
                    socket->flush();
                }
            });
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startControl)
