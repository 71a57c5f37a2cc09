// The text index and the suggestions on large archives:
//  - the rebuild of DocIndex from the stored PDFs, against its floor: the
//    text extraction alone (QPdfDocument::getAllText over the same PDFs)
//    plus the same DELETE and INSERTs run by the sqlite3 shell in one
//    transaction on a copy; its writes alone against that shell run; its
//    peak memory at 10,000 documents and at the full size;
//  - the extraction of 200 multi-page PDFs through the extractor's queue
//    (AddFile / Finish) against the same extraction called directly;
//  - the company suggestion for one page with its indexes built, and the
//    time and memory of that build; the same build in the background after
//    a change, with documents filed meanwhile on the owner's connection.
// Each measured step runs in a process of its own (for its peak memory).
//
//   bench_textindex [documents=100000] [folder]
//   bench_textindex build|rebuild|extract|suggest <file> [documents]   (internal steps)
//   bench_textindex queue <folder>

#include "ArchiveFixture.h"

#include "app/KtModuleText.h"
#include "platform/Database.h"
#include "textindex/CompanySuggester.h"
#include "textindex/DocIndexRebuild.h"
#include "textindex/KtExtractOCR.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long currentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toLong() * 4;
}

const QString kPdf = QStringLiteral("%pdf%");

// ---- the steps, each in its own process; they print their figures.

int buildStep(const QString &file, int documents)
{
    ArchiveFixture::Options o;
    o.documents = documents;
    QString error;
    if (!ArchiveFixture::build(file, o, &error)) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

// With cached, every distinct stored PDF is read once before the clock
// starts, so the run shows the rebuild's own reading and writing.
int rebuildStep(const QString &file, bool cached)
{
    QHash<QByteArray, QString> texts;
    if (cached) {
        Database db;
        if (!db.open(file, Database::Mode::ReadOnly))
            return 1;
        Statement st = db.prepare(QStringLiteral("SELECT Image FROM Scan WHERE Typ LIKE ?"));
        st.bind(1, kPdf);
        while (st.next()) {
            const QByteArray pdf = st.blob(0);
            const QByteArray key = QCryptographicHash::hash(pdf, QCryptographicHash::Sha1);
            if (!texts.contains(key))
                texts.insert(key, KtExtractOCR::pdfText(pdf));
        }
    }
    std::atomic<int> progress{0};
    QElapsedTimer t;
    t.start();
    const auto r = DocIndexRebuild::run(
        file,
        [&](const QByteArray &pdf) {
            return cached ? texts.value(QCryptographicHash::hash(pdf, QCryptographicHash::Sha1))
                          : KtExtractOCR::pdfText(pdf);
        },
        progress, DocIndexRebuild::Cancelled());
    if (r.outcome != DocIndexRebuild::Outcome::Replaced) {
        std::fprintf(stderr, "rebuild failed: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("%lld %lld %ld %d\n", static_cast<long long>(t.elapsed()), static_cast<long long>(r.writeNs / 1000000),
                peakKb(), r.rows);
    return 0;
}

// The PDF library alone, in this process: the floor of the extraction that
// the program has the PDF worker do.
QString libraryText(QPdfDocument &doc)
{
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.getAllText(i).text();
    return pages.join(QLatin1Char('\n'));
}

QString libraryText(const QByteArray &pdf)
{
    QByteArray data = pdf;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    return libraryText(doc);
}

QString libraryText(const QString &path)
{
    QPdfDocument doc;
    doc.load(path);
    return libraryText(doc);
}

int extractStep(const QString &file)
{
    Database db;
    if (!db.open(file, Database::Mode::ReadOnly))
        return 1;
    QList<QByteArray> pdfs;
    Statement st = db.prepare(QStringLiteral("SELECT Image FROM Scan WHERE Typ LIKE ? ORDER BY rowid"));
    st.bind(1, kPdf);
    while (st.next())
        pdfs << st.blob(0);
    QElapsedTimer t;
    t.start();
    qint64 chars = 0;
    for (const QByteArray &pdf : pdfs)
        chars += libraryText(pdf).size();
    std::printf("%lld %ld %lld\n", static_cast<long long>(t.elapsed()), peakKb(), static_cast<long long>(chars));
    return 0;
}

// Keyword lists and company names of a real archive's variety: 3,000
// companies, each with its own words, and a large vocabulary of common
// words drawn with a skewed frequency.
QString synthWord(QRandomGenerator &rng)
{
    static const char *const kSyllables[] = {"ka", "ro", "mi", "te", "lu", "sa", "ne", "po", "di", "ve", "ba", "zu",
                                             "fi", "go", "re", "ta", "mo", "li", "ch", "st", "an", "er", "in", "un"};
    QString w;
    const int n = 3 + rng.bounded(4);
    for (int i = 0; i < n; ++i)
        w += QString::fromLatin1(kSyllables[rng.bounded(24)]);
    return w;
}

struct Vocabulary {
    QStringList pool;                 // common words, most frequent first
    QStringList companies;
    QList<QStringList> companyWords;  // by company
    QString commonWord(QRandomGenerator &rng) const
    {
        // Roughly Zipf: the index is the square of a uniform number.
        const double u = rng.generateDouble();
        return pool.at(int(u * u * (pool.size() - 1)));
    }
    QString page(QRandomGenerator &rng, int company, int ownWords, int common) const
    {
        QStringList words;
        for (int i = 0; i < ownWords; ++i)
            words << companyWords.at(company).at(rng.bounded(int(companyWords.at(company).size())));
        for (int i = 0; i < common; ++i)
            words << commonWord(rng);
        return words.join(QLatin1Char(' '));
    }
};

Vocabulary vocabulary()
{
    QRandomGenerator rng(11);
    Vocabulary v;
    for (int i = 0; i < 100000; ++i)
        v.pool << synthWord(rng);
    for (int c = 0; c < 3000; ++c) {
        v.companies << QStringLiteral("%1 %2 AG").arg(synthWord(rng), synthWord(rng));
        QStringList own;
        for (int i = 0; i < 40; ++i)
            own << synthWord(rng) + synthWord(rng).left(3);
        v.companyWords << own;
    }
    return v;
}

int suggestStep(const QString &file)
{
    Database db;
    if (!db.open(file))
        return 1;
    const Vocabulary v = vocabulary();
    QRandomGenerator rng(5);
    QHash<qint64, int> companyOf;
    {
        // Every document gets one of the companies, every stored text a
        // keyword list of the company's and common words.
        Transaction tx(db);
        QList<qint64> ids;
        Statement items = db.prepare(QStringLiteral("SELECT ID FROM Item ORDER BY ID"));
        while (items.next())
            ids << items.int64(0);
        Statement name = db.prepare(QStringLiteral("UPDATE Item SET Name = ? WHERE ID = ?"));
        for (const qint64 id : ids) {
            const double u = rng.generateDouble();
            const int c = int(u * u * (v.companies.size() - 1));
            companyOf.insert(id, c);
            name.reset();
            name.bindAll({v.companies.at(c), id});
            name.exec();
        }
        QList<std::pair<qint64, qint64>> rows;
        Statement index = db.prepare(QStringLiteral("SELECT rowid, ItemID FROM DocIndex"));
        while (index.next())
            rows.append({index.int64(0), index.int64(1)});
        Statement set = db.prepare(QStringLiteral("UPDATE DocIndex SET KeyWords = ? WHERE rowid = ?"));
        for (const auto &[rowid, item] : rows) {
            set.reset();
            set.bindAll({KtModule::SubKeyWordList(v.page(rng, companyOf.value(item), 30, 50)), rowid});
            set.exec();
        }
        if (!tx.commit())
            return 1;
    }

    const long before = currentKb();
    CompanySuggester suggester;
    suggester.refresh(db);
    const long after = currentKb();

    // Pages of documents filed before: the company found, and the time.
    QList<qint64> samples;
    QList<qint64> ids = companyOf.keys();
    std::sort(ids.begin(), ids.end());
    int right = 0;
    const int pages = 40;
    for (int i = 0; i < pages; ++i) {
        const qint64 id = ids.at(rng.bounded(int(ids.size())));
        const int c = companyOf.value(id);
        const QString page = KtModule::SubClearString(
            v.page(rng, c, 30, 150) + QLatin1Char(' ') + (i % 2 ? v.companies.at(c) : QString()), true);
        QElapsedTimer t;
        t.start();
        const auto out = suggester.suggest(db, page);
        samples << t.nsecsElapsed() / 1000;
        if (out.company == v.companies.at(c))
            ++right;
    }
    std::sort(samples.begin(), samples.end());
    qint64 total = 0;
    for (qint64 s : samples)
        total += s;
    const qint64 syncBuildMs = suggester.lastBuildMs();

    // After a change (a document filed), the indexes built again in the
    // background: the owner's thread pays only for asking, and a document
    // filed every 50 ms meanwhile waits at most for one slice of reading.
    auto fileOne = [&db, &v](int n) {
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO Item (Typ, SaveDate, Name, ToDel) VALUES ('IN', '2024-01-01', ?, 0)"),
                   {v.companies.at(n % v.companies.size())});
        db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (?, '', 'filed|now|')"),
                   {db.lastInsertRowId()});
        return tx.commit();
    };
    // The same filing with no build running, for comparison.
    qint64 quietWriteUs = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer w;
        w.start();
        fileOne(i);
        quietWriteUs = std::max(quietWriteUs, w.nsecsElapsed() / 1000);
        QThread::msleep(20);
    }
    suggester.refresh(db);
    fileOne(0);
    bool handedOver = false;
    suggester.wake = [&]() { handedOver = true; };
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer ask;
    ask.start();
    const bool readyAtOnce = suggester.ready(db);
    qint64 askUs = ask.nsecsElapsed() / 1000;
    qint64 longestWriteUs = 0;
    int writes = 0;
    int rounds = 0;
    // The owner's thread between the asks: the events it handles (the
    // hand-over among them), each timed.
    qint64 longestEventsUs = 0;
    auto pump = [&]() {
        QElapsedTimer e;
        e.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestEventsUs = std::max(longestEventsUs, e.nsecsElapsed() / 1000);
        QThread::msleep(1);
    };
    while (!readyAtOnce) {
        QElapsedTimer w;
        w.start();
        if (!fileOne(++writes)) {
            std::fprintf(stderr, "filing failed: %s\n", qPrintable(db.errorMessage()));
            return 1;
        }
        longestWriteUs = std::max(longestWriteUs, w.nsecsElapsed() / 1000);
        // Each write makes the build in progress out of date; writing stops
        // after two seconds so that one build can finish.
        const qint64 until = wall.elapsed() + 50;
        while (wall.elapsed() < until)
            pump();
        if (wall.elapsed() > 2000)
            break;
    }
    for (;;) {
        ask.restart();
        handedOver = false;
        const bool now = suggester.ready(db);
        askUs = std::max(askUs, ask.nsecsElapsed() / 1000);
        ++rounds;
        if (now)
            break;
        while (!handedOver)
            pump();
    }
    const qint64 handOverMs = wall.elapsed();
    ask.restart();
    suggester.ready(db);
    const qint64 freshAskUs = ask.nsecsElapsed() / 1000;

    std::printf("%lld %lld %lld %lld %ld %ld %d %d %lld %lld %lld %lld %lld %d %d %lld %lld %lld\n",
                static_cast<long long>(syncBuildMs), static_cast<long long>(total / samples.size()),
                static_cast<long long>(samples.at(samples.size() / 2)), static_cast<long long>(samples.last()),
                (after - before), peakKb(), right, pages,
                static_cast<long long>(suggester.keywordIndex().memoryBytes() / 1024),
                static_cast<long long>(suggester.keywordIndex().words()), static_cast<long long>(handOverMs),
                static_cast<long long>(askUs), static_cast<long long>(longestWriteUs), writes, rounds,
                static_cast<long long>(freshAskUs), static_cast<long long>(longestEventsUs),
                static_cast<long long>(quietWriteUs));
    return 0;
}

int queueStep(const QString &folder)
{
    // 200 PDFs of 6 pages each.
    QStringList files;
    QRandomGenerator rng(3);
    for (int i = 0; i < 200; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("doc%1.pdf").arg(i));
        QPdfWriter writer(path);
        QPainter p(&writer);
        for (int page = 0; page < 6; ++page) {
            if (page > 0)
                writer.newPage();
            QStringList words;
            for (int w = 0; w < 250; ++w)
                words << synthWord(rng);
            p.drawText(QRectF(200, 200, 9000, 13000), Qt::TextWordWrap, words.join(QLatin1Char(' ')));
        }
        p.end();
        files << path;
    }
    // Three rounds each, in turn (the machine may be busy); the best of each.
    qint64 directMs = -1, queueMs = -1;
    bool same = true;
    KtExtractOCR extractor;
    int finished = 0;
    qint64 queued = 0;
    QObject::connect(&extractor, &KtExtractOCR::Finish, [&](const QString &, const QString &text) {
        ++finished;
        queued += text.size();
    });
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        qint64 direct = 0;
        for (const QString &f : files)
            direct += libraryText(f).size();
        const qint64 d = t.elapsed();
        directMs = directMs < 0 ? d : std::min(directMs, d);

        finished = 0;
        queued = 0;
        t.restart();
        for (const QString &f : files)
            extractor.AddFile(f);
        // Blocks between events, as the window's own loop does.
        while (finished < files.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 q = t.elapsed();
        queueMs = queueMs < 0 ? q : std::min(queueMs, q);
        same = same && direct == queued;
    }
    std::printf("%lld %lld %d\n", static_cast<long long>(directMs), static_cast<long long>(queueMs), same ? 1 : 0);
    return 0;
}

int step(const QStringList &args)
{
    const QString what = args.value(1), file = args.value(2);
    if (what == QLatin1String("build"))
        return buildStep(file, args.value(3).toInt());
    if (what == QLatin1String("rebuild"))
        return rebuildStep(file, args.value(3) == QLatin1String("cached"));
    if (what == QLatin1String("extract"))
        return extractStep(file);
    if (what == QLatin1String("suggest"))
        return suggestStep(file);
    if (what == QLatin1String("queue"))
        return queueStep(file);
    return 2;
}

QList<QByteArray> runSelf(const QStringList &args, qint64 *ms = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    if (ms)
        *ms = t.elapsed();
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
        return {};
    }
    return p.readAllStandardOutput().trimmed().split(' ');
}

// The same DELETE and INSERTs as SQL text for the sqlite3 shell: the rows
// the rebuild wrote, dumped by the shell itself.
bool writeShellScript(const QString &rebuilt, const QString &script)
{
    QProcess dump;
    dump.setStandardOutputFile(script + QStringLiteral(".rows"));
    dump.start(QStringLiteral("sqlite3"), {rebuilt, QStringLiteral(".mode insert DocIndex"),
                                           QStringLiteral("SELECT ItemID, OCR, KeyWords FROM DocIndex ORDER BY rowid")});
    dump.waitForFinished(-1);
    if (dump.exitCode() != 0)
        return false;
    QFile out(script);
    QFile rows(script + QStringLiteral(".rows"));
    if (!out.open(QIODevice::WriteOnly) || !rows.open(QIODevice::ReadOnly))
        return false;
    out.write("BEGIN;\nDELETE FROM DocIndex;\n");
    while (!rows.atEnd())
        out.write(rows.read(1 << 20));
    out.write("COMMIT;\n");
    return true;
}

qint64 runShell(const QString &file, const QString &script)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardInputFile(script);
    p.start(QStringLiteral("sqlite3"), {file});
    p.waitForFinished(-1);
    if (p.exitCode() != 0 || !p.readAllStandardError().isEmpty())
        return -1;
    return t.elapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    // QtPdf needs a GUI application; no window is shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && !args[1].at(0).isDigit())
        return step(args);

    const int full = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString dir = tmp.path();
    for (const int n : {10000, full}) {
        const QString base = dir + QStringLiteral("/base-%1.vellumrydb").arg(n);
        const QString work = dir + QStringLiteral("/work.vellumrydb");
        const QString copy = dir + QStringLiteral("/copy.vellumrydb");
        qint64 buildMs = 0;
        runSelf({QStringLiteral("build"), base, QString::number(n)}, &buildMs);
        QFile::remove(work);
        QFile::copy(base, work);
        const QList<QByteArray> rebuild = runSelf({QStringLiteral("rebuild"), work});
        const QList<QByteArray> extract = runSelf({QStringLiteral("extract"), base});
        // The writes, against the shell's: each three times in turn on fresh
        // copies (the machine may be busy), the best of each.
        const QString script = dir + QStringLiteral("/inserts.sql");
        qint64 shell = -1, writesBest = -1;
        if (writeShellScript(work, script)) {
            for (int round = 0; round < 3; ++round) {
                QFile::remove(copy);
                QFile::copy(base, copy);
                const qint64 s1 = runShell(copy, script);
                if (s1 >= 0 && (shell < 0 || s1 < shell))
                    shell = s1;
                QFile::remove(copy);
                QFile::copy(base, copy);
                const QList<QByteArray> w = runSelf({QStringLiteral("rebuild"), copy, QStringLiteral("cached")});
                if (w.size() >= 2 && (writesBest < 0 || w[1].toLongLong() < writesBest))
                    writesBest = w[1].toLongLong();
            }
        }
        if (rebuild.size() < 4 || extract.size() < 3) {
            std::fprintf(stderr, "a step failed\n");
            return 1;
        }
        const double whole = rebuild[0].toDouble(), writes = double(writesBest), floorExtract = extract[0].toDouble();
        std::printf("\n%d documents (archive %.0f MB, built in %lld ms), %d stored PDFs:\n", n,
                    QFileInfo(base).size() / 1048576.0, static_cast<long long>(buildMs), rebuild[3].toInt());
        std::printf("  rebuild              %8.0f ms   peak %7ld KB\n", whole, rebuild[2].toLong());
        std::printf("  its writes           %8.0f ms   sqlite3 shell DELETE + INSERTs %lld ms   ratio %.2f"
                    "   (best of 3; %s ms in the run above)\n",
                    writes, static_cast<long long>(shell), shell > 0 ? writes / double(shell) : 0.0,
                    rebuild[1].constData());
        std::printf("  getAllText alone     %8.0f ms   floor (+ shell) %.0f ms   ratio %.2f\n", floorExtract,
                    floorExtract + double(shell), whole / (floorExtract + double(shell)));
        QFile::remove(work);
        QFile::remove(copy);
        QFile::remove(script);
        QFile::remove(script + QStringLiteral(".rows"));
        if (n == full) {
            QFile::copy(base, work);
            const QList<QByteArray> s = runSelf({QStringLiteral("suggest"), work});
            if (s.size() >= 10)
                std::printf("\ncompany suggestion on %d documents (3,000 companies, %lld distinct keywords):\n"
                            "  indexes built in %lld ms, keyword index %lld KB, resident growth %ld KB, peak %ld KB\n"
                            "  one page: mean %.1f ms, median %.1f ms, slowest %.1f ms; company found %d of %d\n",
                            n, s[9].toLongLong(), s[0].toLongLong(), s[8].toLongLong(), s[4].toLong(), s[5].toLong(),
                            s[1].toDouble() / 1000, s[2].toDouble() / 1000, s[3].toDouble() / 1000, s[6].toInt(),
                            s[7].toInt());
            if (s.size() >= 18)
                std::printf("  built again in the background after a change: handed over after %lld ms (asked %d times after the writes;\n"
                            "  a document filed every 50 ms for the first 2 s: %d filed, slowest %.1f ms, %.1f ms with no build);\n"
                            "  asking costs the window at most %.2f ms (%.3f ms when up to date), its longest pass of\n"
                            "  events meanwhile (the hand-over included) %.1f ms\n",
                            s[10].toLongLong(), s[14].toInt(), s[13].toInt(), s[12].toDouble() / 1000,
                            s[17].toDouble() / 1000, s[11].toDouble() / 1000, s[15].toDouble() / 1000,
                            s[16].toDouble() / 1000);
            QFile::remove(work);
        }
    }
    const QString pdfs = dir + QStringLiteral("/pdfs");
    QDir().mkpath(pdfs);
    const QList<QByteArray> q = runSelf({QStringLiteral("queue"), pdfs});
    if (q.size() >= 3)
        std::printf("\n200 PDFs of 6 pages (best of 3): getAllText alone %lld ms, through AddFile/Finish %lld ms, ratio %.2f%s\n",
                    q[0].toLongLong(), q[1].toLongLong(), q[0].toDouble() > 0 ? q[1].toDouble() / q[0].toDouble() : 0.0,
                    q[2].toInt() ? "" : " (texts differ!)");
    // Texts that differ from the library's own reading are a wrong result.
    if (q.size() < 3 || !q[2].toInt()) {
        std::printf("FAILED: the extractor's queue did not hand over the library's texts\n");
        return 1;
    }
    return 0;
}
