#include "store/WriteAside.h"

#include "platform/Behind.h"
#include "platform/Database.h"

namespace WriteAside {

QFuture<Codes> run(const QString &path, int busyTimeoutMs, Work work)
{
    return Behind::run([path, busyTimeoutMs, work = std::move(work)]() {
        Codes codes;
        Database db;
        codes.open = db.open(path, Database::Mode::ReadWrite, busyTimeoutMs);
        // The changed pages stay in memory until the commit, so that the
        // other connections to the file (the window's) go on reading until
        // then instead of waiting for the write lock.
        if (codes.open)
            db.exec(QStringLiteral("PRAGMA cache_spill=OFF"));
        work(db);
        codes.error = db.errorCode();
        codes.system = db.systemErrorCode();
        return codes;
    });
}

} // namespace WriteAside
