// The document view page's page arrows, the keys that move through the
// document's pages, and its return to the list page by Escape or Space.
// While the page shows, the keys count whichever control of the window has
// the keyboard focus: the web view takes it as soon as it shows a document,
// and gives it to the window at the first key that is not a page key. Keys
// typed into a text field, into another window or a dialog leave the page
// alone.

#include "viewer/DocViewPart.h"

#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"
#include "mainwindow/ViewKeys.h"
#include "platform/ModeTimer.h"
#include "viewer/ViewerPart.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

// A control where Escape and Space belong to the text typed.
bool takesText(const QWidget *w)
{
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    const auto *text = qobject_cast<const QTextEdit *>(w);
    if (text && !text->isReadOnly())
        return true;
    const auto *plain = qobject_cast<const QPlainTextEdit *>(w);
    return plain && !plain->isReadOnly();
}

// Watches the key events of the application for those of the main window;
// presses count while the page shows (viewShown). The page keys go to
// pageKey first, which answers whether it took them. Its owner holds it.
class ViewKeyFilter : public QObject
{
public:
    ViewKeyFilter(QObject *owner, QWidget *window, ViewKeys *keys, std::function<bool()> viewShown,
                  std::function<bool(QKeyEvent *)> pageKey)
        : QObject(owner), m_window(window), m_keys(keys), m_viewShown(std::move(viewShown)),
          m_pageKey(std::move(pageKey))
    {
    }
    ~ViewKeyFilter() override { delete m_keys; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationDeactivate) {
            m_keys->clear();
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // A key goes to the control with the focus, then up to its parents
        // while none takes it: each sighting is the same key.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !m_window || widget->window() != m_window)
            return false;
        if (type == QEvent::KeyPress && ViewerPart::isPageKey(key) && m_viewShown()
            && !takesText(QApplication::focusWidget()))
            return m_pageKey(key);
        if (!ViewKeys::watched(key->key()))
            return false;
        if (type == QEvent::KeyRelease) {
            if (!key->isAutoRepeat())
                m_keys->release(key->key());
        } else if (m_viewShown() && !takesText(QApplication::focusWidget())) {
            m_keys->press(key->key());
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    ViewKeys *m_keys;
    std::function<bool()> m_viewShown;
    std::function<bool(QKeyEvent *)> m_pageKey;
};

} // namespace

void DocViewPart::SubViewPageOpen()
{
    if (DocViewKeys)
        return;
    DocViewKeys = new ViewKeys;
    const auto viewShown = [this]() { return m_links.page() == 1; };
    const auto pageKey = [this](QKeyEvent *key) { return SubPageKey(key); };
    qApp->installEventFilter(new ViewKeyFilter(this, m_links.window, DocViewKeys, viewShown, pageKey));
    m_viewOpened = true;
}

void DocViewPart::webFirstPageShown()
{
    // The viewer has drawn the page and been given the keyboard: the keys
    // held go on once it has taken it. Keys typed over the page's picture
    // while the focus stayed on a list of the window after the
    // double-click: the viewer is given the keyboard for them all the same.
    if (!m_viewOpened)
        return;
    if (!m_heldKeys.isEmpty())
        m_links.keyboardToPdfViewer();
    releaseHeldKeys();
}

void DocViewPart::webViewerKeysSent()
{
    // The keys sent to the viewer have done their work: those held
    // meanwhile follow.
    if (m_viewOpened)
        releaseHeldKeys();
}

void DocViewPart::webLoadingChanged(bool loading)
{
    // A load that ends without a page to wait for (given up, or its file
    // unreadable) lets them go too, once the view has settled.
    if (!m_viewOpened || loading)
        return;
    QTimer::singleShot(0, this, [this] {
        if (!pdfOnItsWay())
            releaseHeldKeys();
    });
}

bool DocViewPart::pdfOnItsWay() const
{
    return m_links.pdfOnItsWay();
}

bool DocViewPart::SubPageKey(QKeyEvent *key)
{
    // A PDF of one page among the document's stored pages turns them at
    // once, as soon as its pages are counted.
    if (m_links.keySentByViewer(key))
        return false;
    const bool turnsStored = m_heldKeys.isEmpty() && m_links.pageCount() > 1 && m_links.pdfPages() == 1;
    if (!turnsStored && pdfOnItsWay()) {
        m_heldKeys.append({key->key(), key->modifiers()});
        return true;
    }
    // Keys held for a load that has ended go first.
    if (!m_heldKeys.isEmpty()) {
        m_heldKeys.append({key->key(), key->modifiers()});
        QTimer::singleShot(0, this, &DocViewPart::releaseHeldKeys);
        return true;
    }
    return pageKey(key->key(), key->modifiers(), key);
}

void DocViewPart::releaseHeldKeys()
{
    while (!m_heldKeys.isEmpty() && m_links.page() == 1) {
        // A key that turned the page starts the next one's load: the keys
        // after it wait for that one.
        if (pdfOnItsWay())
            return;
        const HeldKey key = m_heldKeys.takeFirst();
        pageKey(key.key, key.modifiers, nullptr);
    }
    m_heldKeys.clear();
}

bool DocViewPart::pageKey(int key, Qt::KeyboardModifiers modifiers, QKeyEvent *event)
{
    // A PDF of several pages: its viewer moves through the pages of the
    // file itself, its own counter following. The key goes to it, also when
    // the focus left it for the window (another key typed in it). One of a
    // single page among the document's stored pages turns them.
    const bool onePageOfSeveral = m_links.pageCount() > 1 && m_links.pdfPages() == 1;
    if (m_links.showsPdfViewer() && !onePageOfSeveral)
        return m_links.keyToPdfViewer(key, modifiers, event);
    // Anything else shows one stored page at a time: the keys turn them as
    // the page arrows do.
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Right:
        SubTurnPage(m_links.shownPage() + 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Left:
        SubTurnPage(m_links.shownPage() - 1);
        break;
    case Qt::Key_Home:
        SubTurnPage(1);
        break;
    case Qt::Key_End:
        SubTurnPage(m_links.pageCount());
        break;
    default:
        break;
    }
    return true;
}

void DocViewPart::SubTurnPage(int page)
{
    const int count = m_links.pageCount();
    page = std::clamp(page, 1, std::max(1, count));
    if (count < 2 || page == m_links.shownPage())
        return;
    showStoredPage(page);
}

void DocViewPart::ButtonPLeft_Action(MenuButton *)
{
    const int shown = m_links.shownPage();
    if (shown <= 1)
        return;
    showStoredPage(shown - 1);
}

void DocViewPart::ButtonPRight_Action(MenuButton *)
{
    const int shown = m_links.shownPage();
    if (shown >= m_links.pageCount())
        return;
    showStoredPage(shown + 1);
}

void DocViewPart::showStoredPage(int page)
{
    m_links.showStoredPage(page);
    const int row = m_links.documents.currentRow();
    if (m_links.page() == 1 && row >= 0)
        m_links.viewDocument(m_links.documents.cell(row, 20));
}

void DocViewPart::TimerViewKeyDown_Action()
{
    if (m_links.page() != 1) {
        TimerViewKeyDown->setRunMode(ModeTimer::Off);
        if (DocViewKeys)
            DocViewKeys->clear();
        m_heldKeys.clear();
        return;
    }
    // For a moment after every page change, and while the application is in
    // the background, the keys do nothing.
    if (DocViewKeys && !m_links.keysHeldOff() && KtModule::AppActive && DocViewKeys->leaveAsked()) {
        DocViewKeys->clear();
        m_links.showPage(0);
        m_links.focusList();
        return;
    }
    if (DocViewKeys)
        DocViewKeys->tickDone();
}
