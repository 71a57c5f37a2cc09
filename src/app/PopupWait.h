#pragma once
// What the small popup panels of the main window (the rename bubble, the date
// picker) share: the wait of their PopUp in a local event loop, the ways the
// application ends that wait from outside the panel, the panel's opacity and
// its soft shadow.
//
// The wait keeps the application's events flowing, so the owner's handlers,
// timers and every other handler of the window run nested inside the caller
// of PopUp. It ends when the panel calls finish(), or when closeRequested()
// answers a cause outside the panel:
//   - a mouse press outside the panel (after the press has been delivered, so
//     the pressed control reacts first and a focus change it brings counts
//     before the close);
//   - the panel's window stops being the active window;
//   - the application stops being the active one.
// A PopUp called while another one of the same panel waits (from a handler
// nested in the first wait) takes the panel over: the first wait then ends as
// TakenOver once the second has returned.

#include <QObject>
#include <QImage>
#include <functional>

class QEventLoop;
class QPainterPath;
class QWidget;

class PopupWait : public QObject
{
    Q_OBJECT
public:
    // The panel is the parent: the wait lives and dies with it.
    explicit PopupWait(QWidget *panel);
    ~PopupWait() override;

    enum class End {
        Finished,  // finish() was called for this wait
        TakenOver, // a later wait of the same panel took it over
        Gone,      // the panel was destroyed while waiting
    };

    // Waits until finish() is called, the wait is taken over or the panel is
    // destroyed. On Gone the caller must touch nothing of the panel.
    End wait();
    // Ends the innermost wait (nothing when none runs).
    void finish();
    bool isWaiting() const { return m_loop != nullptr; }

    // Asked to end the wait for a cause outside the panel (see above); the
    // owner sets its own state and calls finish().
    std::function<void()> closeRequested;

    // Opacity of a widget and its children in percent (0 transparent, 100
    // opaque), through a QGraphicsOpacityEffect made on first use.
    static void setOpacityPercent(QWidget *widget, int percent);
    // The current opacity percent (100 when no effect was ever set).
    static int opacityPercent(const QWidget *widget);

    // The pointer arrow on a panel's top edge at y = base: 30 pixels wide at
    // the base, 12 high with a flat tip 2 pixels wide centred on x = centre,
    // drawn from left to right.
    static void addPointer(QPainterPath &path, double centre, double base);


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel;
    QEventLoop *m_loop = nullptr;
    quint64 m_current = 0;  // number of the newest wait
    quint64 m_finished = 0; // number of the last wait finish() ended
    int m_depth = 0;       // waits running (nested ones included)
};
