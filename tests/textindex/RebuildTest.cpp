// The rebuild of the text index from the stored PDF files.

#include "TextArchive.h"

#include "app/KtModuleText.h"
#include "textindex/DocIndexRebuild.h"

#include <QSemaphore>

#include <thread>

namespace {

// Reads the stored bytes as the page's text and notes the progress seen
// at each page.
struct FakeReader {
    // Atomic because FilingMeanwhileSucceedsAndIsIndexed runs the rebuild on a second thread while
    // the reader object lives in the test's own.
    std::atomic<int> progress{0};
    std::atomic<bool> cancel{false};
    // One entry for each page read, so after the append its size is the number of the current
    // call, counted from 1.
    QList<int> seen;
    // Runs inside the read of a page, on the thread of the rebuild, and may block it or set
    // cancel; left empty, it is skipped.
    std::function<void(int call)> during;

    DocIndexRebuild::TextOf textOf()
    {
        // The function holds a pointer to this reader, so the reader has to stay in place until
        // the run has ended.
        return [this](const QByteArray &pdf) {
            seen << progress.load();
            if (during)
                during(int(seen.size()));
            return QString::fromUtf8(pdf);
        };
    }
    DocIndexRebuild::Result run(const QString &path)
    {
        return DocIndexRebuild::run(path, textOf(), progress, [this]() { return cancel.load(); });
    }
};

// The row the rebuild writes for a page of that text.
QString indexRow(qint64 id, const QString &text)
{
    // Keywords are taken from the cleaned text, not from the raw one. The two strings go into a
    // single arg() call so that a "%1" inside the text is not taken for a placeholder.
    const QString clear = KtModule::SubClearString(text, true);
    return QStringLiteral("%1|%2|%3").arg(id).arg(clear, KtModule::SubKeyWordList(clear));
}

} // namespace

TEST(RebuildTest, ThreePdfsOfTwoDocumentsGiveThreeRows)
{
    TextArchive a;
    const qint64 one = a.addItem(QStringLiteral("Swisscom"));
    const qint64 two = a.addItem(QStringLiteral("Migros"));
    a.addIndex(one, QStringLiteral("old text"), QStringLiteral("old|"));
    a.addScan(one, 1, "Rechnung Swisscom Kundennummer", QStringLiteral("application/pdf"));
    a.addScan(one, 2, "a picture", QStringLiteral("image/jpeg"));
    // The type in capitals has to count as a PDF too, while the JPEG above gives no row.
    a.addScan(two, 1, "Quittung MIGROS Filiale", QStringLiteral("APPLICATION/PDF"));
    // A long text: stored whole, its keywords from the first 16384 characters only.
    const QString tail = QStringLiteral(" schlusswort");
    // Replacing one byte keeps the length at 16384: five x, a blank, then 16378 x. The tail
    // therefore begins exactly behind the part that gives keywords.
    const QByteArray longText = QByteArray(16384, 'x').replace(5, 1, " ") + tail.toUtf8();
    a.addScan(one, 3, longText, QStringLiteral("application/pdf"));

    FakeReader r;
    const auto result = r.run(a.path);
    EXPECT_EQ(result.outcome, DocIndexRebuild::Outcome::Replaced);
    EXPECT_EQ(result.rows, 3);
    // Only the three PDFs count as steps: 0 × 100 / 3 = 0, 1 × 100 / 3 = 33, 2 × 100 / 3 = 66,
    // each seen before its page is done.
    EXPECT_EQ(r.seen, QList<int>({0, 33, 66}));
    EXPECT_EQ(r.progress, 100);

    const QStringList rows = a.indexRows();
    // Three and not four: the "old text" row must be gone. The rows follow the order in which the
    // scans were added (one, two, one), not grouped by document.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0), indexRow(one, QStringLiteral("Rechnung Swisscom Kundennummer")));
    // Written out instead of built with indexRow(), so that lower case and the keyword order,
    // which is not that of the text, are checked against fixed values.
    EXPECT_EQ(rows.at(1), QStringLiteral("%1|quittung migros filiale|quittung|filiale|migros|").arg(two));
    const QString longClear = KtModule::SubClearString(QString::fromUtf8(longText), true);
    EXPECT_EQ(rows.at(2), QStringLiteral("%1|%2|%3").arg(one).arg(longClear,
                                                               KtModule::SubKeyWordList(longClear.left(16384))));
    // The last word must survive in the text but be missing from the keywords, which shows that
    // the limit cuts only the latter.
    EXPECT_TRUE(longClear.endsWith(QStringLiteral("schlusswort")));
    EXPECT_FALSE(rows.at(2).endsWith(QStringLiteral("schlusswort|")));
}

TEST(RebuildTest, AnythingShortOfACompleteRunKeepsTheOldIndex)
{
    struct Case {
        const char *what;
        std::function<void(TextArchive &, FakeReader &)> arrange;
        DocIndexRebuild::Outcome outcome;
    };
    const QList<Case> cases = {
        {"no stored PDF", [](TextArchive &a, FakeReader &) { a.db.exec(QStringLiteral("DELETE FROM Scan WHERE Typ LIKE '%pdf%'")); },
         DocIndexRebuild::Outcome::NoPdfs},
        {"cancelled after the first page",
         [](TextArchive &, FakeReader &r) { r.during = [&r](int) { r.cancel = true; }; },
         DocIndexRebuild::Outcome::Cancelled},
        {"an insert refused",
         [](TextArchive &a, FakeReader &) {
             // The refusal hits "Seite zwei" only; "Seite eins" passes. The old row "zweiter"
             // would match as well, but it is already stored when the trigger is created.
             a.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DocIndex WHEN NEW.OCR LIKE '%zwei%' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         },
         DocIndexRebuild::Outcome::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TextArchive a;
        const qint64 id = a.addItem(QStringLiteral("Sunrise"));
        a.addIndex(id, QStringLiteral("alter text"), QStringLiteral("alter|"));
        a.addIndex(id, QStringLiteral("zweiter"), QString());
        a.addScan(id, 1, "Seite eins", QStringLiteral("application/pdf"));
        a.addScan(id, 2, "Seite zwei", QStringLiteral("application/pdf"));
        a.addScan(id, 3, "Foto", QStringLiteral("image/png"));
        // Taken before arrange, which changes the scans, the reader or the triggers but no index
        // row, so a difference afterwards can only come from the run.
        const QStringList before = a.indexRows();
        FakeReader r;
        c.arrange(a, r);
        const auto result = r.run(a.path);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(a.indexRows(), before);
        // Progress ends at 100 for these outcomes too, not only after a complete run.
        EXPECT_EQ(r.progress, 100);
        if (c.outcome == DocIndexRebuild::Outcome::Failed) {
            EXPECT_TRUE(result.message.contains(QStringLiteral("refused"))) << qPrintable(result.message);
        }
    }

    // Nothing to work on: no file, or a database that is no archive.
    FakeReader r;
    EXPECT_EQ(r.run(QStringLiteral("/nonexistent/Archive.vellumrydb")).outcome, DocIndexRebuild::Outcome::Failed);
    EXPECT_EQ(r.progress, 100);
    QTemporaryDir dir;
    Database other;
    ASSERT_TRUE(other.open(dir.filePath(QStringLiteral("other.db")), Database::Mode::ReadWriteCreate));
    // A table of the right name but without the columns of an archive: the run has to fail and
    // must not leave a DocIndex table behind.
    ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE Scan (x)")));
    EXPECT_EQ(r.run(other.path()).outcome, DocIndexRebuild::Outcome::Failed);
    EXPECT_FALSE(other.tableExists(QStringLiteral("DocIndex")));
}

TEST(RebuildTest, FilingMeanwhileSucceedsAndIsIndexed)
{
    TextArchive a;
    const qint64 first = a.addItem(QStringLiteral("Coop"));
    a.addScan(first, 1, "erste Seite", QStringLiteral("application/pdf"));
    const qint64 gone = a.addScan(first, 2, "entfernte Seite", QStringLiteral("application/pdf"));
    a.addScan(first, 3, "dritte Seite", QStringLiteral("application/pdf"));

    // The window files a document and removes a page while the rebuild
    // reads its first page.
    QSemaphore reading, filed;
    FakeReader r;
    r.during = [&](int call) {
        // Only the first page waits. "filed" is released a single time, so a second wait would
        // never end.
        if (call == 1) {
            reading.release();
            filed.acquire();
        }
    };
    DocIndexRebuild::Result result;
    std::thread worker([&]() { result = r.run(a.path); });
    // However the filing below ends, the rebuild is let go on.
    struct LetGo {
        QSemaphore &gate;
        std::thread &worker;
        ~LetGo()
        {
            // Release before join: the worker may still be waiting on the gate, and joining first
            // would block both threads for good. Without the join, a failed ASSERT would leave the
            // function with a running std::thread, which ends the program.
            gate.release();
            worker.join();
        }
    };
    qint64 added = 0;
    {
        // Declared before the transaction, hence destroyed after it: the filing is committed or
        // rolled back before the rebuild goes on.
        LetGo letGo{filed, worker};
        ASSERT_TRUE(reading.tryAcquire(1, 5000));
        Transaction tx(a.db, true);
        ASSERT_TRUE(tx.isActive()) << qPrintable(a.db.errorMessage());
        added = a.addItem(QStringLiteral("Fnac"));
        a.addScan(added, 1, "neue Rechnung", QStringLiteral("application/pdf"));
        a.addIndex(added, QStringLiteral("neue rechnung"), QStringLiteral("rechnung|"));
        ASSERT_TRUE(a.db.execute(QStringLiteral("DELETE FROM Scan WHERE rowid = ?"), {gone}));
        EXPECT_TRUE(tx.commit()) << qPrintable(a.db.errorMessage());
    }

    EXPECT_EQ(result.outcome, DocIndexRebuild::Outcome::Replaced);
    // The new document appears once although the filing already wrote a row for it, and the page
    // removed during the run has none.
    EXPECT_EQ(a.indexRows(), QStringList({indexRow(first, QStringLiteral("erste Seite")),
                                          indexRow(first, QStringLiteral("dritte Seite")),
                                          indexRow(added, QStringLiteral("neue Rechnung"))}));
}

// A page the reader gives no text for (the PDF worker failed) is written
// without one (NULL), to be read again, not as an empty text.
TEST(RebuildTest, APageNotReadIsWrittenWithoutText)
{
    TextArchive a;
    const qint64 one = a.addItem(QStringLiteral("Swisscom"));
    a.addScan(one, 1, "Rechnung Swisscom", QStringLiteral("application/pdf"));
    a.addScan(one, 2, "not read", QStringLiteral("application/pdf"));
    std::atomic<int> progress{0};
    const DocIndexRebuild::Result r = DocIndexRebuild::run(
        a.path,
        [](const QByteArray &pdf) -> std::optional<QString> {
            if (pdf == "not read")
                return std::nullopt;
            return QString::fromUtf8(pdf);
        },
        progress, {});
    // A single unread page does not make the run fail; the index is still replaced.
    ASSERT_EQ(r.outcome, DocIndexRebuild::Outcome::Replaced);
    EXPECT_EQ(a.db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE OCR IS NULL AND KeyWords IS NULL")).toInt(), 1);
    EXPECT_EQ(a.db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE OCR IS NOT NULL")).toString(),
              KtModule::SubClearString(QStringLiteral("Rechnung Swisscom"), true));
}
