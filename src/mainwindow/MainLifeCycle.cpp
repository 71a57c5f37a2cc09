// The main window from opening to closing: the open step, the start-up tick
// 200 ms later, the refusal to close while the index rebuild runs, the close
// step, keys that reach the window itself, and its activation.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "textindex/TextIndexPart.h"
#include "app/App.h"
#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputPart.h"
#include "platform/PdfWorker.h"
#include "platform/ModeTimer.h"
#include "settings/SettingsPart.h"
#include "sourcelist/SourceListPart.h"
#include "tags/TagsPart.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("Tervox Vellumry");

// The application's visible top-level window of that name, if any.
QWidget *topLevelNamed(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

void Main::Event_Open()
{
    // The window does not move by its background until a page asks for it.
    KtModule::enableMove = true;
    MoveByBackground(false);
    setWindowTitle(kTitle);
    SubAccentColor();
    state.DicScanPath.clear();
    m_entryForm->DicFieldAdd.clear();
    sourceList()->Var_Book = {};
    sourceList()->Var_Option.clear();
    sourceList()->Var_Total.clear();
    m_tags->forgetTags();
    m_listPage->CurrencyTotal.clear();
    m_listPage->CurrencySel.clear();
    const QString noPage = Languages::Cons_Page() + QStringLiteral(" 0/0");
    m_listPage->showPagePosition(noPage);
    m_docView->SubShowPagePosition(noPage);
    state.DocType = QStringLiteral("IN");
    // Files and text may be dropped on the window.
    setAcceptDrops(true);
    m_settings->SubConfigRead();
    // The window comes on screen laid out as it stays: the toolbar in the
    // user's mode, every control in its place.
    m_toolbar->SubIconAndText();
    // Everything that touches the archive or the web view waits until the
    // window is on screen.
    TimerOpen->setRunMode(ModeTimer::Single);
}

void Main::TimerOpen_Action()
{
    m_toolbar->SubIconAndText();
    m_entryForm->SubCheckDetailURL();
    // The first start whose settings hold no date runs the maintenance pass
    // before any archive is open; the pass records today's date.
    if (state.LastIndexUpdate.trimmed().isEmpty())
        m_databases->SubUpdateDBIndex(true);
    // A failure leaves an empty but working window; start-up goes on, once
    // the opening has ended (an older archive is upgraded first, behind the
    // window).
    m_databases->SubDBOpen(LastOpenDB, [this, window = QPointer<Main>(this)](bool) {
        if (window && !Closed)
            startUpOpened();
    });
}

void Main::startUpOpened()
{
    KtModule::AppActive = true;
    SubResize();
    // The list takes its own view mode again, after the layout.
    m_listPage->layOutViewAgain();
    m_listPage->focusListWhole();
    // Documents handed over while the program was starting join one entry;
    // from now on they go straight to the entry form.
    App::HandOverStartItem();
    m_toolbar->repaintArchiveAndViewButtons();
    KtModule::AppStarted = true;
    // The search field takes the focus at the end of start-up, unless
    // documents handed over at start opened the entry page: it keeps its
    // own focus, the company field while that is empty, as on Add.
    if (MainPage->currentIndex() != 2)
        m_listPage->focusSearch();
    else if (m_entryForm->text(EntryForm::Field::Company).isEmpty())
        m_entryForm->focus(EntryForm::Field::Company, false);
    TimerOpen->setRunMode(ModeTimer::Off);
    m_textIndex->readImportFolderSoon();
    // Whether the web view can show PDF files; asked once the first rows
    // are shown and the list is at rest, the answer comes later.
    QTimer::singleShot(0, this, &Main::SubCheckAcrobatReaderAtRest);
}

void Main::SubCheckAcrobatReaderAtRest()
{
    if (Closed)
        return;
    if (m_listPage->SearchOffset != 0 || m_listPage->listCountsWaiting()) {
        QTimer::singleShot(50, this, &Main::SubCheckAcrobatReaderAtRest);
        return;
    }
    viewer()->SubCheckAcrobatReader();
}

void Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shown while start-up is pending: the start-up tick does not wait out
    // its timer's period. The window paints its frame first, then the tick
    // opens the archive and the list paints its first rows: two short
    // stretches of the event loop instead of one long one.
    if (TimerOpen && TimerOpen->RunMode() == ModeTimer::Single)
        m_tickAfterPaint = true;
}

bool Main::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && m_tickAfterPaint) {
        m_tickAfterPaint = false;
        // A timer, not a queued call: the event loop turns between the
        // paint and the tick.
        QTimer::singleShot(1, Qt::PreciseTimer, this, [this]() {
            if (Closed || !TimerOpen || TimerOpen->RunMode() != ModeTimer::Single)
                return;
            TimerOpen->setRunMode(ModeTimer::Off);
            TimerOpen_Action();
        });
    }
    return handled;
}

bool Main::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting);
    // The index rebuild writes into the open archive: the window stays
    // until it has ended. Nothing is shown. So does work of the parts
    // running behind the window (a synchronisation, the maintenance pass,
    // an export, shared files).
    if (m_databases->busy() || m_output->busy())
        return true;
    return m_textIndex->docIndexRunning();
}

void Main::Event_Close()
{
    Closed = true;
    // Nothing of the close waits on a PDF: the worker is ended, and every
    // request still open (a page check, a text, a thumbnail) answers at once.
    PdfWorker::shared().stop();
    // Windows whose own close step writes settings go first.
    if (MainMenu::instance()->entry(QStringLiteral("WindowPrefs")))
        if (QWidget *prefs = topLevelNamed(QStringLiteral("WinPrefs")))
            prefs->close();
    if (KtModule::WinTagsOpen)
        if (QWidget *tags = topLevelNamed(QStringLiteral("WinTags")))
            tags->close();
    m_settings->SubConfigWrite();
    // The working folders are emptied, only inside the app's own caches.
    m_output->SubDelCaches();
    m_output->SubDelPrint();
    m_output->SubDelVellumryFiles(true);
    if (db.isOpen()) {
        // A write left open is undone, not left to the file's journal.
        if (db.inTransaction())
            db.exec(QStringLiteral("ROLLBACK"));
        db.close();
        emit databaseClosed();
    }
    // Every other window closes, one after the other. A window may take
    // others with it as it closes (its pop-ups, windows it owns): each is
    // watched before the first closes, and one already gone is passed over.
    QList<QPointer<QWidget>> others;
    for (QWidget *w : QApplication::topLevelWidgets())
        others << w;
    for (const QPointer<QWidget> &other : others) {
        if (!other || other == this || !other->isVisible() || other->isAncestorOf(this))
            continue;
        other->close();
    }
}

void Main::closeEvent(QCloseEvent *event)
{
    if (Closed) {
        event->accept();
        return;
    }
    // A write running aside ends first, with what follows it: the window
    // closes then, as asked now.
    if (m_listPage->writingAside()) {
        event->ignore();
        closeAfterWrites();
        return;
    }
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    // Typing on the entry page is not thrown away without a word: quitting
    // asks as leaving the page does, and "yes" files it first (a Save that
    // asks the PDF worker for its pages, or whose write runs aside, closes
    // the window once it has filed). A quit that nobody can answer (asked
    // by a signal) files nothing half-typed: the entry is dropped unsaved.
    if (MainPage->currentIndex() == 2 && !KtMsgDialog::isUnattended()
        && !m_entryForm->SubMayQuitEntry([this]() { closeAfterWrites(); })) {
        event->ignore();
        return;
    }
    // A Save still waiting for its pages files nothing once the window goes.
    m_entryForm->SubDropSave();
    Event_Close();
    event->accept();
}

void Main::closeAfterWrites()
{
    if (m_closeAfterWrites)
        return;
    m_closeAfterWrites = true;
    // Between two events, never inside the answer of the write that ended.
    m_listPage->afterWrites([this]() {
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_closeAfterWrites = false;
                close();
            },
            Qt::QueuedConnection);
    });
}

bool Main::Event_KeyDown(const QString &key)
{
    Q_UNUSED(key);
    return true;
}

void Main::keyPressEvent(QKeyEvent *event)
{
    // Whatever no control took ends here.
    if (Event_KeyDown(event->text()))
        event->accept();
}

void Main::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        SubAccentColor();
    }
    QMainWindow::changeEvent(event);
}

void Main::Event_Activate()
{
    // Whatever brought the window to the front, its cover goes at once.
    SubHideMe(false);
    SubAccentColor();
}

void Main::Event_Deactivate()
{
    if (MainPage->currentIndex() != 2)
        return;
    // The entry form closes its suggestions and drops an unconfirmed tag.
    m_entryForm->hideSuggestions();
    if (state.FieldType == FieldTypes::Tags)
        QMetaObject::invokeMethod(control(QStringLiteral("KtTags1")), "ClearFocus");
}
