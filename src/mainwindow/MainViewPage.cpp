// The document view page's page arrows and its return to the list page by
// Escape or Space. While the page shows, the keys count whichever control of
// the window has the keyboard focus: the web view takes it as soon as it
// shows a document, and gives it to the window at the first key. Keys typed
// into a text field, into another window or a dialog leave the page alone.

#include "mainwindow/Main.h"

#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/ViewKeys.h"
#include "platform/ModeTimer.h"
#include "viewer/ViewerPart.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTextEdit>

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
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!ViewKeys::watched(key->key()))
            return false;
        // A key goes to the control with the focus, then up to its parents
        // while none takes it: each sighting is the same key.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !m_main || widget->window() != m_main)
            return false;
        if (type == QEvent::KeyRelease) {
            if (!key->isAutoRepeat())
                m_keys->release(key->key());
        } else if (m_main->MainPage && m_main->MainPage->currentIndex() == 1
                   && !takesText(QApplication::focusWidget())) {
            m_keys->press(key->key());
        }
        return false;
    }

private:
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
    if (viewer()->ActualPage <= 1)
        return;
    --viewer()->ActualPage;
    viewer()->SubReadPreview();
    const int row = KtListItems->ListIndex();
    if (MainPage->currentIndex() == 1 && row >= 0)
        viewer()->SubReadView(KtListItems->Cell(row, 20));
}

void Main::ButtonPRight_Action(MenuButton *)
{
    if (viewer()->ActualPage >= viewer()->TotalPage)
        return;
    ++viewer()->ActualPage;
    viewer()->SubReadPreview();
    const int row = KtListItems->ListIndex();
    if (MainPage->currentIndex() == 1 && row >= 0)
        viewer()->SubReadView(KtListItems->Cell(row, 20));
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
