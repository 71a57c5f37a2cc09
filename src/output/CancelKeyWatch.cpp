#include "output/CancelKeyWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

CancelKeyWatch::CancelKeyWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

CancelKeyWatch::~CancelKeyWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CancelKeyWatch::pressed()
{
    QCoreApplication::processEvents();
    return m_pressed;
}

bool CancelKeyWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape
            || (key->key() == Qt::Key_Period && key->modifiers().testFlag(Qt::ControlModifier))) {
            m_pressed = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
