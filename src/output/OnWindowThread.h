#pragma once
// For work running behind the window: runs call on the window's thread (the
// application's) and waits there until it has returned, so that a question
// or a message of the work waits for the user while the work waits for the
// answer. Never called from the window's thread itself.

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

template <typename Call>
void onWindowThread(Call &&call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Call>(call), Qt::BlockingQueuedConnection);
}
