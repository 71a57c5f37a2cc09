#include "output/CancelKeyWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

CancelKeyWatch::CancelKeyWatch(std::function<void()> cancel) : m_cancel(std::move(cancel))
{
    QCoreApplication::instance()->installEventFilter(this);
}

CancelKeyWatch::~CancelKeyWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CancelKeyWatch::isCancelKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Escape
           || (key->key() == Qt::Key_Period && key->modifiers().testFlag(Qt::ControlModifier));
}

bool CancelKeyWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (isCancelKey(event)) {
        if (m_cancel)
            m_cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
