#include "viewer/WebEngineStart.h"

#include <QByteArray>
#include <QCoreApplication>

#include <unistd.h>

namespace {

QString &namedModule()
{
    static QString file;
    return file;
}

} // namespace

void WebEngineStart::prepare(const Options &options)
{
    // The engine reads the OpenGL context it would share with the windows
    // when it starts, even though its views draw in software (the web
    // engine's module chooses that), and fails without one; the
    // application object makes that context when asked before it exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if ((options.sandboxOff || ::geteuid() == 0) && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine starts its page processes from a zygote, a small process of
    // its own made once at its start, with or without its sandbox. Started
    // straight from this process instead (--no-zygote), each page process
    // is a fork of the whole program, its list and its archive's pages
    // included: the window's thread then meets a page fault on every page
    // it writes again (100 to 200 ms of freeze on saving an edit or showing
    // a PDF). One zygote is enough: the second, for helpers without a
    // sandbox, would double the wait for zygotes at the engine's start.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains("--no-unsandboxed-zygote"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-unsandboxed-zygote").trimmed());
    namedModule() = options.module;
}

QString WebEngineStart::moduleFile()
{
    return namedModule();
}
