// Helper of the interruption test: mirrors a source archive into a
// destination with a small page cache, so rows reach the destination file
// before the commit, and reports its progress on standard output. When the
// given number of progress steps is reached it says "paused" and waits for
// a line on standard input; the test kills it there.
//
//   sync_mirror_child <source> <destination> <pause-at-step>

#include "databases/DatabaseMirror.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    Database source, destination;
    if (!source.open(args[1]) || !destination.open(args[2]))
        return 3;
    destination.exec(QStringLiteral("PRAGMA cache_size=20"));
    const qint64 pauseAt = args[3].toLongLong();
    qint64 steps = 0;
    DatabaseMirror::Hooks hooks;
    hooks.step = [&]() {
        ++steps;
        if (steps % 100 == 0) {
            std::printf("step %lld\n", static_cast<long long>(steps));
            std::fflush(stdout);
        }
        if (steps == pauseAt) {
            std::printf("paused\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        }
    };
    const DatabaseMirror::Result result = DatabaseMirror::run(source, destination, true, hooks);
    std::printf("done %d %s\n", result.ok ? 1 : 0, qPrintable(result.message));
    return result.ok ? 0 : 1;
}
