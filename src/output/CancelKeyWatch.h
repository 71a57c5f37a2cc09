#pragma once
// The user's cancel key while a long command runs on the main thread:
// Escape, or Ctrl+"." (the platform's usual pair). While a watch lives,
// such a key pressed anywhere in the application is noted (and kept from
// the widgets); pressed() lets the interface work once and tells whether
// it was seen.

#include <QObject>

class CancelKeyWatch : public QObject
{
public:
    CancelKeyWatch();
    ~CancelKeyWatch() override;

    // Yields once to the event loop, then answers whether the key was
    // pressed since the watch began.
    bool pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
};
