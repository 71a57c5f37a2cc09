// The preferences window as a whole: its single instance, the opening and
// closing steps, the page buttons and the animated page switch, the header
// band and moving the window by it, and its menu commands.

#include "prefs/WinPrefs.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/WinAbout.h"
#include "app/WindowState.h"
#include "controls/ControlFit.h"
#include "controls/PrefButton.h"
#include "prefs/CurrencyLists.h"
#include "prefs/PrefsCurrency.h"
#include "prefs/PrefsPart.h"
#include "texts/MainMenu.h"
#include "texts/MenuRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {

QPointer<WinPrefs> s_instance;

const QString kWindowEntry = QStringLiteral("WindowPrefs");

} // namespace

// The window's content under the menu bar: paints the header band behind
// the page buttons and lets the window be moved by that band.
class PrefsContent : public QWidget
{
public:
    PrefsContent(WinPrefs *window) : QWidget(window), m_window(window) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_window->Event_Paint(g, width());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_window->Event_MouseMove(int(e->position().x()), int(e->position().y()));
        QWidget::mouseMoveEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_window->Event_MouseMove(int(e->position().x()), int(e->position().y()));
        if (e->button() == Qt::LeftButton && m_window->isMovable() && window()->windowHandle()) {
            window()->windowHandle()->startSystemMove();
            return;
        }
        QWidget::mousePressEvent(e);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The page panel is anchored to all four sides.
        if (m_window->MainPage)
            m_window->MainPage->setGeometry(0, PrefsLayout::HeaderHeight, width(),
                                            qMax(0, height() - PrefsLayout::HeaderHeight));
    }

private:
    WinPrefs *m_window;
};

// ---- the single instance

WinPrefs *WinPrefs::instance()
{
    return exists() ? s_instance.data() : nullptr;
}

WinPrefs *WinPrefs::open()
{
    if (WinPrefs *open = instance())
        return open;
    PrefsPart *part = PrefsPart::current();
    if (!part)
        return nullptr;
    auto *window = new WinPrefs(part->state(), makeLink ? makeLink(part->links()) : part->links());
    s_instance = window;
    window->Event_Open();
    window->show();
    return window;
}

bool WinPrefs::exists()
{
    return s_instance && !s_instance->m_closed;
}

bool WinPrefs::pagesShown() const
{
    return MainPage && MainPage->isVisible();
}

int WinPrefs::shownPage() const
{
    return MainPage ? MainPage->currentIndex() : -1;
}

bool WinPrefs::onPages(const QWidget *widget) const
{
    return MainPage && widget && (widget == MainPage || MainPage->isAncestorOf(widget));
}

void WinPrefs::Show()
{
    if (WinPrefs *w = open()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

// ---- construction

WinPrefs::WinPrefs(WindowState &state, PrefsMainLink link)
    : QMainWindow(nullptr), m_state(state), m_link(std::move(link)), m_mainAlive(m_link.window)
{
    setObjectName(QStringLiteral("WinPrefs"));
    m_run.setOperations({
        m_link.updateIndex,
        [this](const QString &sql) -> std::optional<QString> {
            if (m_state.db.exec(sql))
                return std::nullopt;
            return m_state.db.errorMessage();
        },
        m_link.indexBusy,
        m_link.stopIndex,
        m_link.startIndex,
        m_link.indexProgress,
        m_link.setIndexProgress,
        [this]() { showRunState(); },
    });
    Layout();
    CreateControls();
    AddMenuHandlers();
    openControls();
    // The main window closes this one first, so that a changed currency
    // list is committed before the main window writes the settings file.
    m_link.window->installEventFilter(this);
    // A main window that goes without closing takes this one with it.
    connect(m_link.window, &QObject::destroyed, this, [this]() {
        TimerWinHeight->stop();
        TimerUpdate->stop();
        hide();
        if (!m_closed) {
            m_closed = true;
            MainMenu::instance()->close(kWindowEntry);
        }
        if (m_nested == 0)
            deleteLater();
    });
}

WinPrefs::~WinPrefs()
{
    if (m_mainAlive)
        m_mainAlive->removeEventFilter(this);
    // Never leave the Window menu's entry behind, however the window went.
    if (!m_closed)
        MainMenu::instance()->close(kWindowEntry);
}

void WinPrefs::Layout()
{
    setWindowTitle(Cons_Preferences());
    setMenuBar(MainMenu::instance()->createMenuBar(this));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_content = new PrefsContent(this);
    m_content->setObjectName(QStringLiteral("PrefsContent"));
    setCentralWidget(m_content);
    setContentHeight(720);
}

int WinPrefs::contentHeight() const
{
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    return height() - bar;
}

void WinPrefs::setContentHeight(int height)
{
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    setFixedSize(PrefsLayout::WindowWidth, height + bar);
}

// The controls' own opening steps, in creation order: the pop-ups fill
// their rows and the page buttons fit their widths (the last one lays the
// row out).
void WinPrefs::openControls()
{
    PopupListSort_Open(PopupListSort);
    PopupDoubleClick_Open(PopupDoubleClick);
    PopupKtFormat_Open(PopupKtFormat);
    PopupFirstDay_Open(PopupFirstDay);
    PopupListSortScan_Open(PopupListSortScan);
    PopupListMailClient_Open(PopupListMailClient);
    // The pop-ups of the general page grow to their longest row, towards
    // the page's free right side, up to its right margin; beyond it (a large
    // desktop font), to the left as well, where their captions give way.
    const std::pair<QComboBox *, QLabel *> popups[] = {{PopupListSort, Label16},     {PopupDoubleClick, Label24},
                                                       {PopupKtFormat, Label26},     {PopupFirstDay, Label14},
                                                       {PopupListSortScan, Label21}, {PopupListMailClient, Label23}};
    for (const auto &[popup, caption] : popups)
        ControlFit::widenBesideCaption(popup, caption, PrefsLayout::WindowWidth - 20, popup->x() - caption->geometry().right() - 1);
    for (PrefButton *b : m_toolbar)
        b->open();
}

// ---- opening and closing

void WinPrefs::Event_Open()
{
    setContentHeight(720);
    ListCurrency->setHeaderLabels({Cons_Personal()});
    ListCurrencyAll->setHeaderLabels({Cons_Code(), Cons_Description()});
    SubCurrencyRead();
    KtModule::KtShowWithinMain(this, false);
    ListCurrency->setCodes(PrefsCurrency::personalCodes(m_link.currencyRows()));

    Active = false;
    loadGeneralPage();
    loadScannerPage();
    SubDBInfo();
    // Currencies are dragged out of the personal list by no gesture, so
    // the window takes no drop of rows to remove.
    Active = true;

    MainPage->setVisible(true);
    ToolbarMenu(0)->Set();
    MainMenu::instance()->appendEntry(QStringLiteral("WindowMenu"), kWindowEntry, windowTitle(),
                                      QStringLiteral("1"));

    // A rebuild of the text index runs: the page follows it to its end;
    // nothing else runs on the archive beside it.
    if (m_link.indexBusy && m_link.indexBusy()) {
        ButtonVacuum->setEnabled(false);
        m_run.follow();
        showRunState();
        TimerUpdate->start();
    }
}

void WinPrefs::Event_Activate()
{
    m_link.hideMe(true);
}

bool WinPrefs::Event_KeyDown(int key)
{
    // Escape that no control took closes the window, as its close box does;
    // every other key ends here.
    if (key == Qt::Key_Escape && !m_closed)
        close();
    return true;
}

void WinPrefs::Event_Close()
{
    if (m_closed)
        return;
    m_closed = true;
    TimerWinHeight->stop();
    TimerUpdate->stop();
    if (CurrencyChanged)
        SubCurrencyCommit();
    m_link.rebuildBookPopup();
    MainMenu::instance()->close(kWindowEntry);
}

void WinPrefs::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
    QMainWindow::closeEvent(event);
    if (m_nested == 0)
        deleteLater();
}

WinPrefs::Nested::Nested(WinPrefs *window) : w(window)
{
    ++w->m_nested;
}

WinPrefs::Nested::~Nested()
{
    if (--w->m_nested == 0 && w->m_closed)
        w->deleteLater();
}

void WinPrefs::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closed) {
        Event_Activate();
        MainMenu::instance()->runUpdate(this);
    }
    QMainWindow::changeEvent(event);
}

void WinPrefs::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(event->key()))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

bool WinPrefs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link.window && event->type() == QEvent::Close && !m_closed)
        close();
    return QMainWindow::eventFilter(watched, event);
}

// ---- page switching

void WinPrefs::MenuAction(int page)
{
    if (page < 0 || page >= PrefsLayout::PageCount)
        return;
    for (int i = 0; i < PrefsLayout::PageCount; ++i)
        if (i != page)
            ToolbarMenu(i)->Reset();
    ToolbarMenu(page)->Set();
    SubWinSize(PrefsLayout::pageHeight(page));
    MainPage->setCurrentIndex(page);
    if (page == 3) {
        const Qt::KeyboardModifiers held = heldModifiers ? heldModifiers()
                                                         : QGuiApplication::keyboardModifiers()
                                                               | QGuiApplication::queryKeyboardModifiers();
        if (held.testFlag(Qt::AltModifier) && held.testFlag(Qt::ShiftModifier))
            m_link.openConsole();
    }
}

void WinPrefs::SubWinSize(int height)
{
    MainPage->setVisible(false);
    WinHeight = height;
    m_height.start(contentHeight(), height);
    TimerWinHeight->start();
}

void WinPrefs::TimerWinHeight_Action()
{
    const bool finished = m_height.tick(contentHeight(), [this](int h) {
        setContentHeight(h);
        return contentHeight();
    });
    if (finished) {
        MainPage->setVisible(true);
        TimerWinHeight->stop();
    }
}

void WinPrefs::ToolbarMenu_Action(PrefButton *button)
{
    for (int i = 0; i < PrefsLayout::PageCount; ++i)
        if (ToolbarMenu(i) == button)
            MenuAction(i);
}

void WinPrefs::ToolbarMenu_ButtonColor(PrefButton *button, QColor &colour)
{
    if (KtModule::AppActive && button->Selected())
        colour = myAccentColor;
}

void WinPrefs::ToolbarMenu_Open(PrefButton *button)
{
    if (button != ToolbarMenu(3))
        return;
    QList<int> widths;
    for (PrefButton *b : m_toolbar)
        widths << b->width();
    const QList<int> lefts = PrefsLayout::buttonLefts(widths, PrefsLayout::WindowWidth);
    for (int i = 0; i < PrefsLayout::PageCount; ++i)
        ToolbarMenu(i)->move(lefts.at(i), ToolbarMenu(i)->y());
}

// ---- header band

void WinPrefs::Event_Paint(QPainter &g, int width)
{
    const int band = PrefsLayout::HeaderHeight;
    g.fillRect(QRect(0, 0, width, band),
               KtModule::AppActive ? KtColor::KtheaderColor() : KtColor::KtheaderDisabledColor());
    g.setPen(KtColor::KtpanelFrameColor());
    g.drawLine(0, band - 1, width, band - 1);
    myAccentColor = KtModule::AppActive ? KtColor::KtaccentColor() : KtColor::KtdisabledControlColor();
}

void WinPrefs::Event_MouseMove(int x, int y)
{
    Q_UNUSED(x)
    setMovable(KtModule::enableMove && y < PrefsLayout::HeaderHeight);
}

void WinPrefs::setMovable(bool movable)
{
    misMovable = movable;
}

// ---- menu bar

void WinPrefs::AddMenuHandlers()
{
    MainMenu *menu = MainMenu::instance();
    menu->bind(this, QStringLiteral("HelpAbout"), [this]() { return _HelpAbout_Action(); });
    menu->bind(this, QStringLiteral("HelpOnWeb"), [this]() { return _HelpOnWeb_Action(); });
    menu->bind(this, QStringLiteral("HelpUserGuide"), [this]() { return _HelpUserGuide_Action(); });
    menu->bind(this, kWindowEntry, [this]() { return _WindowPrefs_Action(); });
    menu->bind(this, QStringLiteral("WindowMain"), [this]() { return _WindowMain_Action(); });
    menu->bind(this, QStringLiteral("WindowClose"), [this]() { return _WindowClose_Action(); });
    menu->setUpdateStep(this, [this]() { Event_EnableMenuItems(); });
}

void WinPrefs::Event_EnableMenuItems()
{
    MainMenu::instance()->applyEnabled(MenuRules::preferencesEnabling());
}

bool WinPrefs::_HelpAbout_Action()
{
    const Nested nested(this);
    WinAbout::instance()->exec();
    return true;
}

bool WinPrefs::_HelpOnWeb_Action()
{
    WinAbout::openWebSite(openUrl);
    return true;
}

bool WinPrefs::_HelpUserGuide_Action()
{
    KtModule::KtUserGuide();
    return true;
}

bool WinPrefs::_WindowPrefs_Action()
{
    show();
    raise();
    activateWindow();
    return true;
}

bool WinPrefs::_WindowMain_Action()
{
    m_link.window->show();
    m_link.window->raise();
    m_link.window->activateWindow();
    return true;
}

bool WinPrefs::_WindowClose_Action()
{
    close();
    return true;
}
