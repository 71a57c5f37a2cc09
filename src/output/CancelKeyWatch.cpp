#include "output/CancelKeyWatch.h"

#include "app/PopupPanel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool cancelCombination(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Escape
           || (key->key() == Qt::Key_Period && key->modifiers().testFlag(Qt::ControlModifier));
}

} // namespace

CancelKeyWatch::CancelKeyWatch(std::function<void()> cancel) : m_cancel(std::move(cancel))
{
    QCoreApplication::instance()->installEventFilter(this);
}

CancelKeyWatch::~CancelKeyWatch()
{
    stop();
}

void CancelKeyWatch::stop()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CancelKeyWatch::isCancelKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress && cancelCombination(event);
}

bool CancelKeyWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Seen at the window before its control: the control decides.
    if (!watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    // The toolkit asks the control (and its parents) whether it takes a key
    // before the key comes; an open drop-down list closes on that question
    // already, so whether a popup had the key is seen there. What was seen
    // holds until the key is released.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (cancelCombination(event) && PopupPanel::takesEscape(widget))
            m_popupHadKey = true;
        return false;
    case QEvent::KeyRelease:
        m_popupHadKey = false;
        return false;
    default:
        break;
    }
    if (!isCancelKey(event))
        return false;
    if (m_popupHadKey || PopupPanel::takesEscape(widget))
        return false;
    if (m_cancel)
        m_cancel();
    return true;
}
