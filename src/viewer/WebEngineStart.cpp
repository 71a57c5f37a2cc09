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
    // Without its sandbox the engine starts no zygote: the window would wait
    // for its helper processes to start and answer (seconds on a busy
    // machine); each page's process is started when it is needed instead.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QList<QByteArray> switches = flags.split(' ');
    const bool noSandbox =
        qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0 || switches.contains("--no-sandbox");
    if (noSandbox && !switches.contains("--no-zygote"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-zygote").trimmed());
    namedModule() = options.module;
}

QString WebEngineStart::moduleFile()
{
    return namedModule();
}
