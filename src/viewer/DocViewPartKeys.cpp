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
#include "viewer/WebView.h"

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
    if (WebView *view = m_links.viewer->HTMLScan) {
        // The viewer has drawn the page and been given the keyboard: the
        // keys held go on once it has taken it.
        connect(view, &WebView::FirstPageShown, this, [this, view] {
            // Keys typed over the page's picture while the focus stayed
            // on a list of the window after the double-click: the viewer is
            // given the keyboard for them all the same.
            const QWidget *focus = QApplication::focusWidget();
            if (!m_heldKeys.isEmpty() && !(focus && (focus == view || view->isAncestorOf(focus)))) {
                view->setFocus(Qt::OtherFocusReason);
                view->giveViewerKeyboard();
            }
            releaseHeldKeys();
        });
        // The keys sent to the viewer have done their work: those held
        // meanwhile follow.
        connect(view, &WebView::ViewerKeysSent, this, &DocViewPart::releaseHeldKeys);
        // A load that ends without a page to wait for (given up, or its
        // file unreadable) lets them go too, once the view has settled.
        connect(view, &WebView::LoadingChanged, this, [this](bool loading) {
            if (!loading)
                QTimer::singleShot(0, this, [this] {
                    if (!pdfOnItsWay())
                        releaseHeldKeys();
                });
        });
    }
}

bool DocViewPart::pdfOnItsWay() const
{
    const WebView *view = m_links.viewer->HTMLScan;
    return view && (view->groundShown() || view->awaitingFirstPage() || view->viewerKeysPending());
}

bool DocViewPart::SubPageKey(QKeyEvent *key)
{
    // A PDF of one page among the document's stored pages turns them at
    // once, as soon as its pages are counted.
    const WebView *view = m_links.viewer->HTMLScan;
    if (view->sentByItself(key))
        return false;
    const bool turnsStored = m_heldKeys.isEmpty() && m_links.viewer->TotalPage > 1 && view->pdfPages() == 1;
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
    ViewerPart *viewer = m_links.viewer;
    WebView *view = viewer->HTMLScan;
    // A PDF of several pages: its viewer moves through the pages of the
    // file itself, its own counter following. The key goes to it, also when
    // the focus left it for the window (another key typed in it). One of a
    // single page among the document's stored pages turns them.
    const bool onePageOfSeveral = viewer->TotalPage > 1 && view->pdfPages() == 1;
    if (viewer->showsPdfViewer() && !onePageOfSeveral) {
        QWidget *focused = QApplication::focusWidget();
        if (event && focused && (focused == view || view->isAncestorOf(focused)) && !view->viewerTakingKeyboard())
            return false;
        view->setFocus(Qt::OtherFocusReason);
        QWidget *target = QApplication::focusWidget();
        if (target && target != view && view->isAncestorOf(target)) {
            if (event && !view->viewerTakingKeyboard()) {
                QKeyEvent again(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                                event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                                event->isAutoRepeat(), ushort(event->count()));
                QApplication::sendEvent(target, &again);
            } else {
                // A key held, or typed before the viewer has taken the
                // keyboard it was given: sent once it takes it, after those
                // before it.
                view->sendViewerKey(key, modifiers);
            }
        }
        return true;
    }
    // Anything else shows one stored page at a time: the keys turn them as
    // the page arrows do.
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Right:
        SubTurnPage(viewer->ActualPage + 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Left:
        SubTurnPage(viewer->ActualPage - 1);
        break;
    case Qt::Key_Home:
        SubTurnPage(1);
        break;
    case Qt::Key_End:
        SubTurnPage(viewer->TotalPage);
        break;
    default:
        break;
    }
    return true;
}

void DocViewPart::SubTurnPage(int page)
{
    ViewerPart *viewer = m_links.viewer;
    page = std::clamp(page, 1, std::max(1, viewer->TotalPage));
    if (viewer->TotalPage < 2 || page == viewer->ActualPage)
        return;
    viewer->ActualPage = page;
    viewer->SubReadPreview();
    const int row = m_links.documents.currentRow();
    if (m_links.page() == 1 && row >= 0)
        viewer->SubReadView(m_links.documents.cell(row, 20));
}

void DocViewPart::ButtonPLeft_Action(MenuButton *)
{
    ViewerPart *viewer = m_links.viewer;
    if (viewer->ActualPage <= 1)
        return;
    --viewer->ActualPage;
    viewer->SubReadPreview();
    const int row = m_links.documents.currentRow();
    if (m_links.page() == 1 && row >= 0)
        viewer->SubReadView(m_links.documents.cell(row, 20));
}

void DocViewPart::ButtonPRight_Action(MenuButton *)
{
    ViewerPart *viewer = m_links.viewer;
    if (viewer->ActualPage >= viewer->TotalPage)
        return;
    ++viewer->ActualPage;
    viewer->SubReadPreview();
    const int row = m_links.documents.currentRow();
    if (m_links.page() == 1 && row >= 0)
        viewer->SubReadView(m_links.documents.cell(row, 20));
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
