#include "app/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <utility>
#include <vector>
#include <memory>

namespace {

// The keys kept, and the filter of the application's events that keeps
// them: installed while a hold lives or keys wait to be given.
class KeptKeys : public QObject
{
public:
    static KeptKeys *instance()
    {
        static QPointer<KeptKeys> self;
        if (!self && QCoreApplication::instance())
            self = new KeptKeys(QCoreApplication::instance());
        return self;
    }

    void hold()
    {
        ++m_holds;
        watch(true);
    }

    void release()
    {
        if (m_holds > 0 && --m_holds == 0)
            giveLater();
    }

    bool holding() const { return m_holds > 0; }
    int kept() const { return int(m_keys.size()); }
    bool free() const { return m_holds == 0 && m_keys.empty(); }

    void whenFree(QObject *context, std::function<void()> call)
    {
        m_waiting.push_back({context, std::move(call)});
        // A hold that ended before, with no key kept, has nothing to end.
        if (free())
            freeLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The window system's keys only: the program's own (and those
            // given back from here) are sent, never spontaneous.
            if (!event->spontaneous())
                return false;
            keep(watched, event);
            return true;
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            // A shortcut the keys matched is sent to its action, an input
            // method's text to the focus: neither is spontaneous.
            if (event == m_giving)
                return false;
            keep(watched, event);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Pointer input would act on what is about to change; it is
            // not taken during a hold (nor kept).
            return m_holds > 0;
        default:
            return false;
        }
    }

private:
    explicit KeptKeys(QObject *parent) : QObject(parent) {}

    struct Kept
    {
        std::unique_ptr<QEvent> event;
        QPointer<QObject> receiver;
    };

    void keep(QObject *receiver, const QEvent *event) { m_keys.push_back({std::unique_ptr<QEvent>(event->clone()), receiver}); }

    void watch(bool on)
    {
        if (on == m_watching)
            return;
        m_watching = on;
        if (on)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }

    // The next key in a turn of the event loop of its own.
    void giveLater()
    {
        if (m_keys.empty()) {
            watch(m_holds > 0);
            if (free())
                freeLater();
            return;
        }
        if (m_scheduled)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &KeptKeys::giveNext, Qt::QueuedConnection);
    }

    void giveNext()
    {
        m_scheduled = false;
        // A hold came meanwhile: its end gives the keys.
        if (m_holds > 0)
            return;
        if (m_keys.empty()) {
            watch(false);
            freeLater();
            return;
        }
        Kept next = std::move(m_keys.front());
        m_keys.pop_front();
        // Planned before the key acts: a dialog it opens gets the rest; the
        // last one lets new keys through before it acts.
        giveLater();
        QObject *to = next.event->type() == QEvent::Shortcut ? next.receiver.data() : focus(next.receiver);
        if (!to)
            return;
        QEvent *const before = m_giving;
        m_giving = next.event.get();
        QCoreApplication::sendEvent(to, next.event.get());
        m_giving = before;
    }

    // The control that has the focus now: that of an open menu or popup,
    // else of the active window; the key's first receiver when there is
    // none.
    static QObject *focus(QObject *typedAt)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget *w = QApplication::focusWidget())
            return w;
        if (QObject *o = QGuiApplication::focusObject())
            return o;
        return typedAt;
    }

    // Those waiting for the end of the holds and of the kept keys, called
    // in a turn of their own; a hold that came meanwhile makes them wait on.
    void freeLater()
    {
        if (m_waiting.empty() || m_freeScheduled)
            return;
        m_freeScheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_freeScheduled = false;
                if (!free())
                    return;
                const std::vector<Waiting> waiting = std::exchange(m_waiting, {});
                for (const Waiting &w : waiting) {
                    if (w.context)
                        w.call();
                }
            },
            Qt::QueuedConnection);
    }

    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> call;
    };

    int m_holds = 0;
    std::deque<Kept> m_keys;
    std::vector<Waiting> m_waiting;
    bool m_freeScheduled = false;
    bool m_watching = false;
    bool m_scheduled = false;
    QEvent *m_giving = nullptr;
};

} // namespace

InputHold::InputHold()
{
    if (KeptKeys *keys = KeptKeys::instance())
        keys->hold();
}

InputHold::~InputHold()
{
    if (KeptKeys *keys = KeptKeys::instance())
        keys->release();
}

bool InputHold::holding()
{
    const KeptKeys *keys = KeptKeys::instance();
    return keys && keys->holding();
}

void InputHold::whenFree(QObject *context, std::function<void()> call)
{
    KeptKeys *keys = KeptKeys::instance();
    if (!keys || (!keys->holding() && keys->kept() == 0)) {
        call();
        return;
    }
    keys->whenFree(context, std::move(call));
}

int InputHold::keysKept()
{
    const KeptKeys *keys = KeptKeys::instance();
    return keys ? keys->kept() : 0;
}
