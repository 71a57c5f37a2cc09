#pragma once
// The user's cancel key while a command's work runs behind the window:
// Escape, or Ctrl+"." (the platform's usual pair). While a watch lives, such
// a key pressed anywhere in the application cancels the work and is kept
// from the widgets, unless a menu, a drop-down list or one of the window's
// popup panels is open where it is pressed: Escape is then theirs (it
// closes them) and the work goes on.

#include "platform/Behind.h"

#include <QObject>

#include <functional>

class QEvent;

class CancelKeyWatch : public QObject
{
public:
    explicit CancelKeyWatch(std::function<void()> cancel);
    ~CancelKeyWatch() override;

    // Watches until the work of future has ended, and cancels that future
    // when the key is pressed.
    template <typename T>
    static void until(QFuture<T> future)
    {
        auto *watch = new CancelKeyWatch([future]() mutable { future.cancel(); });
        // The key is let go at once: what follows the work (its report in
        // a message window) may run before the watch is deleted.
        Behind::ended(future, watch, [watch](const QFuture<T> &) {
            watch->stop();
            watch->deleteLater();
        });
    }

    // Lets the key go: from now on it reaches the widgets.
    void stop();

    // Whether event is a press of the cancel key.
    static bool isCancelKey(const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_cancel;
    // A menu or popup was open when the toolkit asked about the key now
    // coming.
    bool m_popupHadKey = false;
};
