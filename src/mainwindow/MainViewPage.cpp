// The document view page's page arrows and its return to the list page by
// Escape or Space. The keys come from the window's own key events while the
// page shows (the web view included), never from the keyboard's global
// state: keys typed in another window, a dialog or the search field leave
// the page alone.

#include "mainwindow/Main.h"

#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/ViewKeys.h"
#include "platform/ModeTimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>

namespace {

// Watches the key events of the application for those of the main window.
class ViewKeyFilter : public QObject
{
public:
    ViewKeyFilter(Main *main, ViewKeys *keys) : QObject(main), m_main(main), m_keys(keys) {}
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
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !m_main || widget->window() != m_main)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!ViewKeys::watched(key->key()))
            return false;
        if (type == QEvent::KeyRelease) {
            if (!key->isAutoRepeat())
                m_keys->release(key->key());
        } else if (onViewPage(widget)) {
            m_keys->press(key->key());
        }
        return false;
    }

private:
    // Inside the document view page or its web view, while the page shows;
    // the window itself only when the keyboard focus is nowhere else.
    bool onViewPage(QWidget *widget) const
    {
        QStackedWidget *pages = m_main->MainPage;
        if (!pages || pages->currentIndex() != 1)
            return false;
        auto within = [this, pages](const QWidget *w) {
            if (!w)
                return false;
            const QWidget *page = pages->widget(1);
            const QWidget *web = m_main->control<QWidget>(QStringLiteral("HTMLScan"));
            return w == page || (page && page->isAncestorOf(w)) || (web && (w == web || web->isAncestorOf(w)));
        };
        if (within(widget))
            return true;
        if (widget == m_main || widget == m_main->centralWidget()) {
            QWidget *focus = m_main->focusWidget();
            return !focus || within(focus);
        }
        return false;
    }

    QPointer<Main> m_main;
    ViewKeys *m_keys;
};

} // namespace

void Main::SubViewPageOpen()
{
    if (DocViewKeys)
        return;
    DocViewKeys = new ViewKeys;
    qApp->installEventFilter(new ViewKeyFilter(this, DocViewKeys));
}

void Main::ButtonPLeft_Action(MenuButton *)
{
    if (ActualPage <= 1)
        return;
    --ActualPage;
    SubReadPreview();
    const int row = KtListItems->ListIndex();
    if (MainPage->currentIndex() == 1 && row >= 0)
        SubReadView(KtListItems->Cell(row, 20));
}

void Main::ButtonPRight_Action(MenuButton *)
{
    if (ActualPage >= TotalPage)
        return;
    ++ActualPage;
    SubReadPreview();
    const int row = KtListItems->ListIndex();
    if (MainPage->currentIndex() == 1 && row >= 0)
        SubReadView(KtListItems->Cell(row, 20));
}

void Main::TimerViewKeyDown_Action()
{
    if (MainPage->currentIndex() != 1) {
        TimerViewKeyDown->setRunMode(ModeTimer::Off);
        if (DocViewKeys)
            DocViewKeys->clear();
        return;
    }
    // For a moment after every page change, and while the application is in
    // the background, the keys do nothing.
    if (DocViewKeys && !SpaceKeyUsed && KtModule::AppActive && DocViewKeys->leaveAsked()) {
        DocViewKeys->clear();
        MainPage->setCurrentIndex(0);
        KtListItems->SetFocus();
        return;
    }
    if (DocViewKeys)
        DocViewKeys->tickDone();
}
