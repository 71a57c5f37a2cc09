#include "viewer/SharedGlContext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>
#include <QThread>

// QtGui's setter of the application's shared context: what the application
// object itself calls when shared contexts were asked for before it
// existed. It is exported but not declared in the public headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

struct State {
    QThread *thread = nullptr;       // making the context
    QOpenGLContext *made = nullptr;  // by the thread, read once it has ended
    QOpenGLContext *owned = nullptr; // set by ensure(), deleted at the end
    bool set = false;
    bool cleanupAdded = false;
};

State &state()
{
    static State s;
    return s;
}

QOpenGLContext *makeContext()
{
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    return context;
}

// At the end of the application, while its display connection still
// exists: the thread waited for, the context unset and deleted. Added
// before the engine starts, it runs after the engine's own end.
void addCleanup()
{
    State &s = state();
    if (s.cleanupAdded)
        return;
    s.cleanupAdded = true;
    qAddPostRoutine([] {
        State &s = state();
        if (s.thread) {
            s.thread->wait();
            delete s.thread;
            s.thread = nullptr;
        }
        delete s.made;
        s.made = nullptr;
        if (s.owned) {
            if (QOpenGLContext::globalShareContext() == s.owned)
                qt_gl_set_global_share_context(nullptr);
            delete s.owned;
            s.owned = nullptr;
        }
        s.set = false;
    });
}

bool alreadySet()
{
    State &s = state();
    if (!s.set && QOpenGLContext::globalShareContext())
        s.set = true; // the application object made its own
    return s.set;
}

} // namespace

void SharedGlContext::ensure()
{
    State &s = state();
    if (alreadySet() || !qGuiApp || QThread::currentThread() != qGuiApp->thread())
        return;
    addCleanup();
    if (s.thread) {
        s.thread->wait();
        // Others may still wait for its end in the event loop.
        s.thread->deleteLater();
        s.thread = nullptr;
    }
    QOpenGLContext *context = s.made;
    s.made = nullptr;
    // A driver that refuses contexts made away from the main thread gets
    // its chance here.
    if (!context || !context->isValid()) {
        delete context;
        context = makeContext();
    }
    s.owned = context;
    qt_gl_set_global_share_context(context);
    s.set = true;
}

void SharedGlContext::ensureInBackground(QObject *context, std::function<void()> then)
{
    State &s = state();
    QPointer<QObject> guard(context);
    auto finish = [guard, then = std::move(then)]() {
        if (!guard)
            return;
        ensure();
        if (then)
            then();
    };
    if (alreadySet() || !qGuiApp) {
        QMetaObject::invokeMethod(context, finish, Qt::QueuedConnection);
        return;
    }
    if (!s.thread) {
        addCleanup();
        QThread *mainThread = qGuiApp->thread();
        s.thread = QThread::create([mainThread] {
            QOpenGLContext *made = makeContext();
            // Handed to the main thread, which sets it and uses it from then on.
            made->moveToThread(mainThread);
            state().made = made;
        });
        s.thread->setObjectName(QStringLiteral("SharedGlContext"));
        s.thread->start(QThread::LowPriority);
    }
    QObject::connect(s.thread, &QThread::finished, context, finish);
}
