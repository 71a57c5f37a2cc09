// Insert and read throughput of the database layer on a temporary file.

#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    Database db;
    if (!db.open(dir.filePath(QStringLiteral("bench.vellumrydb")), Database::Mode::ReadWriteCreate))
        return 1;
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT, Amount DOUBLE)"));

    QElapsedTimer t;
    t.start();
    {
        // One transaction holds all the inserts, so the timing covers a single commit rather than
        // one per row. The enclosing block ends the statement and the transaction before the read
        // starts.
        Transaction tx(db);
        Statement ins = db.prepare(QStringLiteral("INSERT INTO T (Name, Amount) VALUES (?, ?)"));
        for (int i = 0; i < rows; ++i) {
            // Names repeat every 997 rows: row index 997 gets "Company 0" again. Building the text
            // counts towards the insert time.
            ins.bind(1, QStringLiteral("Company %1").arg(i % 997));
            ins.bind(2, i * 0.5);
            if (!ins.exec())
                return 1;
        }
        if (!tx.commit())
            return 1;
    }
    const double insertMs = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    Statement sel = db.prepare(QStringLiteral("SELECT Name, Amount FROM T"));
    double sum = 0;
    qsizetype chars = 0;
    while (sel.next()) {
        // Both columns are fetched and summed, and the totals printed, as a check on the data:
        // 200,000 rows give an Amount sum of 9,999,950,000.
        chars += sel.text(0).size();
        sum += sel.real(1);
    }
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    // Rows per millisecond times 1000 gives rows/s: 200,000 rows in 400 ms print as 500,000.
    std::printf("rows %d  insert %.1f ms (%.0f rows/s)  read %.1f ms (%.0f rows/s)  [%lld %.0f]\n", rows, insertMs,
                rows / insertMs * 1000, readMs, rows / readMs * 1000, static_cast<long long>(chars), sum);
    return 0;
}
