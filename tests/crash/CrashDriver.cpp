// Driver of the crash runs: one write operation of the store, repeated on
// an archive in a folder of its own until the harness kills the process
// with SIGKILL, and the checks of what the kill left.
//
//   crash_driver prepare <kind> <folder>   makes the archives of that kind
//   crash_driver run <kind> <folder>       repeats the operation forever
//   crash_driver check <kind> <folder>     checks the folder; "ok" and exit 0,
//                                          or one line per fault and exit 1
//
// Kinds: file, copy, sync, backup, restore, maintenance, export, export-fat;
// and window
// (prepare and check only: the program's window does the writing, driven
// and killed by WindowCrashTest).
//
// Each operation that returned is logged as one line of <folder>/commits.log,
// written and synced before the next one starts, so the check knows what
// the archive must hold at least. An operation that finished but was not
// logged yet (the kill fell between) may show too; the checks allow the one
// step after the last logged one.

#include "databases/ArchiveCopy.h"
#include "databases/DatabaseMirror.h"
#include "filing/DocumentRows.h"
#include "output/ExportRun.h"
#include "output/FolderFiles.h"
#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "store/ChangeStamp.h"
#include "store/FirstDocument.h"
#include "store/Maintenance.h"
#include "store/VersionCheck.h"

#include "ArchiveFixture.h"
#include "RecordingStoreUi.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qint64 kBaseStamp = 3786000000;

struct Folder
{
    QDir dir;
    QString live() const { return dir.filePath(QStringLiteral("live.vellumrydb")); }
    QString a() const { return dir.filePath(QStringLiteral("a.vellumrydb")); }
    QString b() const { return dir.filePath(QStringLiteral("b.vellumrydb")); }
    QString backup() const { return dir.filePath(QStringLiteral("backup.vellumrydb")); }
    QString log() const { return dir.filePath(QStringLiteral("commits.log")); }
};

QStringList g_faults;

void fault(const QString &text)
{
    g_faults << text;
}

// The commit log: one line per finished operation, synced before the next.
class CommitLog
{
public:
    explicit CommitLog(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600))
    {
    }
    ~CommitLog() { ::close(m_fd); }
    void add(const QString &line)
    {
        const QByteArray bytes = line.toUtf8() + '\n';
        if (m_fd < 0 || ::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(m_fd) != 0) {
            std::fprintf(stderr, "cannot log\n");
            std::_Exit(4);
        }
    }

private:
    int m_fd;
};

QStringList logLines(const Folder &f)
{
    QFile file(f.log());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    return lines;
}

// The number of the last logged step (lines "<n> ..."), 0 for none.
qint64 lastStep(const Folder &f)
{
    const QStringList lines = logLines(f);
    return lines.isEmpty() ? 0 : lines.last().section(QLatin1Char(' '), 0, 0).toLongLong();
}

bool openDb(Database &db, const QString &path)
{
    if (!db.open(path)) {
        fault(QStringLiteral("cannot open %1: %2").arg(path, db.errorMessage()));
        return false;
    }
    return true;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sorted document IDs with their page and text row counts: what a
// document set is compared by.
QString documentSet(Database &db)
{
    Statement s = db.prepare(QStringLiteral(
        "SELECT ID, (SELECT count(*) FROM Scan WHERE ItemID = Item.ID), "
        "(SELECT count(*) FROM DocIndex WHERE ItemID = Item.ID) FROM Item ORDER BY ID"));
    QStringList parts;
    while (s.next())
        parts << QStringLiteral("%1:%2:%3").arg(s.int64(0)).arg(s.int64(1)).arg(s.int64(2));
    if (s.hasError())
        fault(QStringLiteral("cannot list documents: %1").arg(db.errorMessage()));
    return parts.join(QLatin1Char(','));
}

QString documentSetOf(const QString &path)
{
    Database db;
    return openDb(db, path) ? documentSet(db) : QString();
}

// What every check asks of an archive after the kill: it opens through the
// program's own opening (version check and upgrade), and its pages are
// sound.
bool opensSound(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        fault(QStringLiteral("archive missing: %1").arg(QFileInfo(path).fileName()));
        return false;
    }
    RecordingStoreUi ui;
    const VersionCheck::Result r = VersionCheck::check(path, &ui);
    if (!r.usable) {
        fault(QStringLiteral("the archive does not open: %1 %2").arg(QFileInfo(path).fileName(), ui.errors.join(QLatin1Char(' '))));
        return false;
    }
    Database db;
    if (!openDb(db, path))
        return false;
    const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok")) {
        fault(QStringLiteral("integrity_check of %1: %2").arg(QFileInfo(path).fileName(), integrity));
        return false;
    }
    return true;
}

qint64 stampOf(Database &db)
{
    return db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name = 'DBLastChange'")).toLongLong();
}

bool fixture(const QString &path, int documents, quint32 seed, bool stale = false)
{
    ArchiveFixture::Options o;
    o.documents = documents;
    o.seed = seed;
    o.textChars = 2000;
    o.stalePasses = stale;
    QString error;
    if (!ArchiveFixture::build(path, o, &error)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

bool emptyArchive(const Folder &f)
{
    Database db;
    return ArchiveFiles::createFile(db, f.dir.path(), QStringLiteral("live"), nullptr)
           == ArchiveFiles::CreateStatus::Created;
}

// ---- filing: new documents, the first document, and rewrites of stored ones.
// Each document's Info names its page count and page size ("crash-<step>-p<n>-s<bytes>"),
// so a check can tell a whole document from a half-filed one.

QList<DocumentRows::Page> pagesFor(int count, int size, qint64 step)
{
    QList<DocumentRows::Page> pages;
    for (int p = 0; p < count; ++p)
        pages << DocumentRows::Page{QByteArray(512, 'p'), QByteArray(size, char('a' + (step + p) % 26)),
                                    QStringLiteral("application/pdf"),
                                    QStringLiteral("crash_%1_%2.pdf").arg(step).arg(p + 1),
                                    QStringLiteral("texte de la page %1 du pas %2").arg(p + 1).arg(step)};
    return pages;
}

[[noreturn]] void runFile(const Folder &f)
{
    Database db;
    if (!db.open(f.live()))
        std::_Exit(3);
    CommitLog log(f.log());
    QList<qint64> ids;
    for (qint64 step = 1;; ++step) {
        const int count = 1 + int(step % 4);
        const int size = 20000 + int(step % 7) * 30000;
        const QString marker = QStringLiteral("crash-%1-p%2-s%3").arg(step).arg(count).arg(size);
        FilingRecord::ItemRow row;
        row.typ = QStringLiteral("DO");
        row.saveDate = QStringLiteral("2026-12-14 20:00:00");
        row.name = QStringLiteral("Société %1").arg(step);
        row.info = marker;
        row.category = QStringLiteral("Crash");
        row.itemDate = QVariant(QStringLiteral("2026-12-14"));
        QString error;
        if (step % 3 == 0 && !ids.isEmpty()) {
            const qint64 id = ids[int(step % ids.size())];
            const QList<DocumentRows::Page> pages = pagesFor(count, size, step);
            if (DocumentRows::update(db, id, row, &pages, &error) != DocumentRows::Saved::Done)
                std::_Exit(5);
            log.add(QStringLiteral("%1 U %2").arg(step).arg(id));
        } else if (step % 5 == 0) {
            FirstDocument::Document doc;
            doc.company = QStringLiteral("Tervox");
            doc.category = QStringLiteral("Aide");
            doc.reference = QStringLiteral("crash-%1-p1-s%2").arg(step).arg(size);
            doc.fileName = QStringLiteral("guide.pdf");
            doc.preview = QByteArray(512, 'g');
            doc.image = QByteArray(size, 'g');
            doc.text = QStringLiteral("guide");
            const qint64 id = FirstDocument::add(db, doc, &error);
            if (id <= 0)
                std::_Exit(5);
            ids << id;
            log.add(QStringLiteral("%1 F %2").arg(step).arg(id));
        } else {
            const qint64 id = DocumentRows::insert(db, row, pagesFor(count, size, step), &error);
            if (id <= 0)
                std::_Exit(5);
            ids << id;
            log.add(QStringLiteral("%1 I %2").arg(step).arg(id));
        }
    }
}

// Every document after `afterId` is whole: the pages and texts its marker
// names; and no page or text row is without its document.
void checkWhole(Database &db, qint64 afterId)
{
    static const QRegularExpression markerRx(QStringLiteral("^crash-(\\d+)-p(\\d+)-s(\\d+)$"));
    Statement s = db.prepare(QStringLiteral("SELECT ID, Info FROM Item WHERE ID > ?"));
    s.bind(1, afterId);
    while (s.next()) {
        const qint64 id = s.int64(0);
        const QRegularExpressionMatch m = markerRx.match(s.text(1));
        if (!m.hasMatch()) {
            fault(QStringLiteral("document %1 without its marker: %2").arg(id).arg(s.text(1)));
            continue;
        }
        const qint64 pages = m.captured(2).toLongLong();
        const qint64 size = m.captured(3).toLongLong();
        const QVariantList key = {id};
        const qint64 scans = db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID = ?"), key).toLongLong();
        const qint64 texts = db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID = ?"), key).toLongLong();
        const qint64 wrongSize = db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID = ? AND length(Image) <> ?"),
                                           {id, size}).toLongLong();
        if (scans != pages || texts != pages || wrongSize != 0)
            fault(QStringLiteral("half-filed document %1: %2 pages, %3 texts, %4 of another size, marker %5")
                      .arg(id).arg(scans).arg(texts).arg(wrongSize).arg(s.text(1)));
    }
    const qint64 orphans = db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM Scan WHERE ItemID NOT IN (SELECT ID FROM Item)) "
                                                    "+ (SELECT count(*) FROM DocIndex WHERE ItemID NOT IN (SELECT ID FROM Item))")).toLongLong();
    if (orphans)
        fault(QStringLiteral("%1 page or text rows without their document").arg(orphans));
}

void checkFile(const Folder &f)
{
    if (!opensSound(f.live()))
        return;
    Database db;
    if (!openDb(db, f.live()))
        return;
    // Every document logged is there.
    for (const QString &line : logLines(f)) {
        const qint64 id = line.section(QLatin1Char(' '), 2, 2).toLongLong();
        if (db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ID = ?"), {id}).toLongLong() != 1)
            fault(QStringLiteral("lost document %1 (%2)").arg(id).arg(line));
    }
    checkWhole(db, 0);
}

// ---- filing through the program's window: the archive is a fixture the
// program opens; whoever drives the window files documents whose reference
// is their marker ("crash-<step>-p<pages>-s<bytes>"), logs each one the
// window has shown filed as "<step> W <marker>", and kills the program.
// The fixture's own documents are kept as "ID:pages:bytes" in fixture.set.

QString storedSet(Database &db, qint64 upToId)
{
    Statement s = db.prepare(QStringLiteral(
        "SELECT ID, (SELECT count(*) FROM Scan WHERE ItemID = Item.ID), "
        "(SELECT total(length(Image)) FROM Scan WHERE ItemID = Item.ID) FROM Item WHERE ID <= ? ORDER BY ID"));
    s.bind(1, upToId);
    QStringList parts;
    while (s.next())
        parts << QStringLiteral("%1:%2:%3").arg(s.int64(0)).arg(s.int64(1)).arg(s.int64(2));
    if (s.hasError())
        fault(QStringLiteral("cannot list documents: %1").arg(db.errorMessage()));
    return parts.join(QLatin1Char(','));
}

bool prepareWindow(const Folder &f)
{
    if (!fixture(f.live(), 40, 4))
        return false;
    Database db;
    if (!db.open(f.live()))
        return false;
    const qint64 last = db.scalar(QStringLiteral("SELECT max(ID) FROM Item")).toLongLong();
    QFile set(f.dir.filePath(QStringLiteral("fixture.set")));
    return set.open(QIODevice::WriteOnly) && set.write(QString::number(last).toUtf8() + '\n' + storedSet(db, last).toUtf8()) > 0;
}

void checkWindow(const Folder &f)
{
    if (!opensSound(f.live()))
        return;
    Database db;
    if (!openDb(db, f.live()))
        return;
    const QList<QByteArray> kept = fileBytes(f.dir.filePath(QStringLiteral("fixture.set"))).split('\n');
    const qint64 last = kept.value(0).toLongLong();
    if (last <= 0)
        return fault(QStringLiteral("no fixture.set"));
    if (storedSet(db, last) != QString::fromUtf8(kept.value(1)))
        fault(QStringLiteral("the documents there before the filing changed"));
    for (const QString &line : logLines(f)) {
        const QString marker = line.section(QLatin1Char(' '), 2, 2);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE Info = ? AND ID > ?"), {marker, last}).toLongLong() < 1)
            fault(QStringLiteral("lost document %1").arg(marker));
    }
    checkWhole(db, last);
}

// ---- copying between archives: all of a's documents into live, again and
// again (the later runs update the copies and replace their pages). Each run's
// start, and so live's change stamp, is the base stamp + its step.

[[noreturn]] void runCopy(const Folder &f)
{
    Database source, target;
    if (!source.open(f.a()) || !target.open(f.live()))
        std::_Exit(3);
    QList<ArchiveCopy::Row> rows;
    Statement s = source.prepare(QStringLiteral("SELECT ID FROM Item ORDER BY ID"));
    while (s.next())
        rows << ArchiveCopy::Row{QString(), QString::number(s.int64(0))};
    CommitLog log(f.log());
    for (qint64 step = 1;; ++step) {
        ArchiveCopy::Copier copier(source, target, {}, ChangeStamp::toDateTime(kBaseStamp + step));
        const ArchiveCopy::Outcome outcome = copier.run(rows);
        if (!outcome.ok) {
            std::fprintf(stderr, "copy: %s\n", qPrintable(outcome.error));
            std::_Exit(5);
        }
        log.add(QString::number(step));
    }
}

void checkCopy(const Folder &f)
{
    if (!opensSound(f.live()))
        return;
    Database db;
    if (!openDb(db, f.live()))
        return;
    const qint64 step = stampOf(db) - kBaseStamp;
    const qint64 logged = lastStep(f);
    const qint64 documents = db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong();
    if (step < 1 || step > 100000) {
        // Nothing committed yet: nothing copied.
        if (logged > 0)
            fault(QStringLiteral("copy %1 was committed but the archive holds none").arg(logged));
        if (documents != 0)
            fault(QStringLiteral("%1 documents without a committed copy").arg(documents));
        return;
    }
    if (step < logged || step > logged + 1)
        fault(QStringLiteral("the archive holds copy %1, the log ends at %2").arg(step).arg(logged));
    Database source;
    if (!openDb(source, f.a()))
        return;
    const char *totals = "SELECT (SELECT count(*) FROM Item), (SELECT count(*) FROM Scan), (SELECT count(*) FROM DocIndex), "
                         "(SELECT total(length(Image)) FROM Scan)";
    Statement a = source.prepare(QString::fromLatin1(totals));
    Statement b = db.prepare(QString::fromLatin1(totals));
    if (!a.next() || !b.next())
        return fault(QStringLiteral("cannot count rows"));
    for (int c = 0; c < 4; ++c)
        if (a.int64(c) != b.int64(c))
            fault(QStringLiteral("copy holds %1 where the source holds %2 (column %3)").arg(b.int64(c)).arg(a.int64(c)).arg(c));
}

// ---- synchronisation: live follows a and b in turn, with deletions. Before
// each run the source's stamp becomes the base + the step, and the mirror
// carries it to live.

[[noreturn]] void runSync(const Folder &f)
{
    Database a, b, live;
    if (!a.open(f.a()) || !b.open(f.b()) || !live.open(f.live()))
        std::_Exit(3);
    CommitLog log(f.log());
    for (qint64 step = 1;; ++step) {
        Database &source = step % 2 ? a : b;
        if (!ChangeStamp::write(source, kBaseStamp + step))
            std::_Exit(5);
        const DatabaseMirror::Result r = DatabaseMirror::run(source, live, true, {}, ChangeStamp::toDateTime(kBaseStamp));
        if (!r.ok)
            std::_Exit(5);
        log.add(QString::number(step));
    }
}

void checkSync(const Folder &f)
{
    if (!opensSound(f.live()) || !opensSound(f.a()) || !opensSound(f.b()))
        return;
    Database db;
    if (!openDb(db, f.live()))
        return;
    const qint64 step = stampOf(db) - kBaseStamp;
    const qint64 logged = lastStep(f);
    const QString held = documentSet(db);
    if (step < 1 || step > 100000) {
        if (logged > 0)
            fault(QStringLiteral("run %1 was committed but the archive holds none").arg(logged));
        if (!held.isEmpty())
            fault(QStringLiteral("documents without a committed run"));
        return;
    }
    if (step < logged || step > logged + 1)
        fault(QStringLiteral("the archive holds run %1, the log ends at %2").arg(step).arg(logged));
    if (held != documentSetOf(step % 2 ? f.a() : f.b()))
        fault(QStringLiteral("the documents of run %1 differ from its source's").arg(step));
}

// ---- backup: a and b copied in turn onto the same backup file.

[[noreturn]] void runBackup(const Folder &f)
{
    CommitLog log(f.log());
    for (qint64 step = 1;; ++step) {
        if (!ArchiveFiles::copyFile(step % 2 ? f.a() : f.b(), f.backup()).ok)
            std::_Exit(5);
        log.add(QString::number(step));
    }
}

void checkBackup(const Folder &f)
{
    if (!opensSound(f.a()) || !opensSound(f.b()))
        return;
    const qint64 logged = lastStep(f);
    if (!QFileInfo::exists(f.backup())) {
        if (logged > 0)
            fault(QStringLiteral("backup %1 was made but no backup file is there").arg(logged));
        return;
    }
    const QByteArray bytes = fileBytes(f.backup());
    const bool isA = bytes == fileBytes(f.a());
    const bool isB = bytes == fileBytes(f.b());
    if (!isA && !isB)
        return fault(QStringLiteral("the backup file is neither archive (%1 bytes)").arg(bytes.size()));
    // The last logged copy, or the one after it, is the file.
    if (logged > 0 && !((logged % 2 ? isA : isB) || ((logged + 1) % 2 ? isA : isB)))
        fault(QStringLiteral("the backup is older than copy %1").arg(logged));
    opensSound(f.backup());
}

// ---- restore: b and a copy of a restored in turn over live.

[[noreturn]] void runRestore(const Folder &f)
{
    CommitLog log(f.log());
    RecordingStoreUi ui;
    for (qint64 step = 1;; ++step) {
        const ArchiveFiles::PreparedRestore prepared = ArchiveFiles::prepareRestore(step % 2 ? f.b() : f.a(), f.live(), &ui);
        if (!prepared.ok)
            std::_Exit(5);
        int code = 0;
        if (!ArchiveFiles::swapIn(prepared.tempPath, f.live(), &code))
            std::_Exit(6);
        log.add(QString::number(step));
    }
}

void checkRestore(const Folder &f)
{
    if (!opensSound(f.live()) || !opensSound(f.a()) || !opensSound(f.b()))
        return;
    const QString held = documentSetOf(f.live());
    const QString a = documentSetOf(f.a());
    const QString b = documentSetOf(f.b());
    const qint64 logged = lastStep(f);
    const bool isA = held == a, isB = held == b;
    if (!isA && !isB)
        return fault(QStringLiteral("the live archive holds neither backup's documents"));
    if (logged > 0 && !((logged % 2 ? isB : isA) || ((logged + 1) % 2 ? isB : isA)))
        fault(QStringLiteral("the live archive is older than restore %1").arg(logged));
    // The next restore goes through and clears what the killed one left.
    RecordingStoreUi ui;
    const ArchiveFiles::PreparedRestore prepared = ArchiveFiles::prepareRestore(f.b(), f.live(), &ui);
    int code = 0;
    if (!prepared.ok || !ArchiveFiles::swapIn(prepared.tempPath, f.live(), &code) || documentSetOf(f.live()) != b)
        fault(QStringLiteral("the next restore fails: %1").arg(ui.errors.join(QLatin1Char(' '))));
}

// ---- maintenance: the pass again and again, the stale columns spoilt anew
// between the runs; the documents and their rows never change in number.

const char *kTotals = "SELECT (SELECT count(*) FROM Item) || ':' || (SELECT count(*) FROM Scan) || ':' || "
                      "(SELECT count(*) FROM DocIndex) || ':' || (SELECT total(length(Image)) FROM Scan)";

[[noreturn]] void runMaintenance(const Folder &f)
{
    Database db;
    if (!db.open(f.live()))
        std::_Exit(3);
    CommitLog log(f.log());
    RecordingStoreUi ui;
    for (qint64 step = 1;; ++step) {
        if (!Maintenance::run(db, &ui))
            std::_Exit(5);
        log.add(QString::number(step));
        if (!db.execute(QStringLiteral("UPDATE Item SET Search = NULL, ToDel = NULL, WRDate = NULL WHERE ID % 3 = ?"), {step % 3})
            || !db.execute(QStringLiteral("UPDATE Scan SET Typ = '' WHERE Page = 1")))
            std::_Exit(5);
    }
}

void checkMaintenance(const Folder &f)
{
    if (!opensSound(f.live()))
        return;
    Database db;
    if (!openDb(db, f.live()))
        return;
    const QString totals = db.scalar(QString::fromLatin1(kTotals)).toString();
    const QString before = QString::fromUtf8(fileBytes(f.dir.filePath(QStringLiteral("totals"))));
    if (totals != before)
        fault(QStringLiteral("rows changed by the pass: %1 before, %2 after").arg(before, totals));
    RecordingStoreUi ui;
    if (!Maintenance::run(db, &ui))
        fault(QStringLiteral("the pass fails after the kill: %1").arg(ui.errors.join(QLatin1Char(' '))));
}

// ---- export: all of a's documents into a new folder export-<step> each
// time, every file by its stored name, all in one folder. The kind
// "export-fat" names files as on a FAT file system: each written under a
// temporary name first, then renamed where its name is free.

bool isExportKind(const QString &kind)
{
    return kind == QLatin1String("export") || kind == QLatin1String("export-fat");
}

void nameFilesAs(const QString &kind)
{
    if (kind == QLatin1String("export-fat"))
        FolderFiles::setNamings(FolderFiles::RenameWhereFree);
}

ExportRun::Options exportOptions(bool replace)
{
    ExportRun::Options o;
    o.choices = {LayoutAllInOne, SchemeStoredName, replace};
    o.headings = ExportIndex::Headings::withCaptions(QStringLiteral("Fournisseur"), QStringLiteral("Libellé"),
                                                    QStringLiteral("Catégorie"), QStringLiteral("Date"),
                                                    QStringLiteral("Date 2"));
    return o;
}

// Temporary files of the export in a folder.
QStringList exportTemporaries(const QDir &folder)
{
    return folder.entryList({QStringLiteral(".vellumry-export-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

qint64 g_exportLeftovers = 0;

QList<ExportRow> exportRows(Database &db)
{
    QList<ExportRow> rows;
    Statement s = db.prepare(QStringLiteral("SELECT ID, Typ, Name, Info, Category FROM Item ORDER BY ID"));
    while (s.next()) {
        ExportRow row;
        row.listRow = int(rows.size());
        row.documentId = QString::number(s.int64(0));
        row.bookCode = s.text(1);
        row.company = s.text(2);
        row.reference = s.text(3);
        row.category = s.text(4);
        rows << row;
    }
    return rows;
}

[[noreturn]] void runExport(const Folder &f, const QString &kind)
{
    Database db;
    if (!db.open(f.a()))
        std::_Exit(3);
    nameFilesAs(kind);
    const QList<ExportRow> rows = exportRows(db);
    CommitLog log(f.log());
    for (qint64 step = 1;; ++step) {
        const QString folder = f.dir.filePath(QStringLiteral("export-%1").arg(step));
        QDir().mkpath(folder);
        ExportRun run;
        ExportRun::Hooks h;
        h.chooseFolder = [folder] { return folder; };
        h.confirmReplace = [](const QString &) { return false; };
        if (run.run(&db, rows, exportOptions(false), h) != ExportRun::End::Done)
            std::_Exit(5);
        log.add(QString::number(step));
    }
}

void checkExport(const Folder &f, const QString &kind)
{
    if (!opensSound(f.a()))
        return;
    Database db;
    if (!openDb(db, f.a()))
        return;
    const qint64 files = db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE length(Image) > 0")).toLongLong();
    const qint64 logged = lastStep(f);
    static const QRegularExpression nameRx(QStringLiteral("^scan_(\\d+)_(\\d+)\\.(pdf|jpg)$"));
    auto checkFiles = [&](const QDir &folder, const QString &name) {
        for (const QString &file : folder.entryList(QDir::Files)) {
            if (file == ExportIndex::TextFile || file == ExportIndex::HtmlFile)
                continue;
            const QRegularExpressionMatch m = nameRx.match(file);
            const QByteArray image = m.hasMatch()
                                         ? db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID = ? AND Page = ?"),
                                                     {m.captured(1).toLongLong(), m.captured(2).toLongLong()}).toByteArray()
                                         : QByteArray();
            if (image.isEmpty() || fileBytes(folder.filePath(file)) != image)
                fault(QStringLiteral("%1/%2 is not the stored file (%3 bytes)").arg(name, file).arg(QFileInfo(folder.filePath(file)).size()));
        }
    };
    const QStringList folders = f.dir.entryList({QStringLiteral("export-*")}, QDir::Dirs);
    for (const QString &name : folders) {
        const QDir folder(f.dir.filePath(name));
        const qint64 step = name.mid(7).toLongLong();
        checkFiles(folder, name);
        const QStringList written = folder.entryList(QDir::Files);
        if (step <= logged) {
            if (written.size() != files + 2)
                fault(QStringLiteral("export %1 was done but holds %2 files of %3").arg(step).arg(written.size()).arg(files + 2));
            const QByteArray html = fileBytes(folder.filePath(ExportIndex::HtmlFile));
            if (!html.trimmed().endsWith("</html>"))
                fault(QStringLiteral("export %1: its HTML index is cut off").arg(step));
        }
        // What the kill left there is taken away by the next export into
        // that folder, which writes every file whole.
        const qint64 left = exportTemporaries(folder).size();
        if (left == 0)
            continue;
        g_exportLeftovers += left;
        nameFilesAs(kind);
        ExportRun run;
        ExportRun::Hooks h;
        h.chooseFolder = [&folder] { return folder.path(); };
        if (run.run(&db, exportRows(db), exportOptions(true), h) != ExportRun::End::Done)
            fault(QStringLiteral("the export after the kill into %1 failed").arg(name));
        if (!exportTemporaries(folder).isEmpty())
            fault(QStringLiteral("the export after the kill left %1 in %2").arg(exportTemporaries(folder).join(u' '), name));
        if (folder.entryList(QDir::Files).size() != files + 2)
            fault(QStringLiteral("the export after the kill into %1 did not write every file").arg(name));
        checkFiles(folder, name);
    }
}

// ---- a full disk: the process may write no file beyond a set size
// (RLIMIT_FSIZE, its signal ignored, so writes fail as on a full disk).

void limitFileSize(rlim_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : std::min(bytes, limit.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Files documents until the disk is full: the failure is told with the
// database's message, the archive stays whole with every document filed
// before, and once there is room again filing goes on.
void fullFile(const Folder &f)
{
    if (!emptyArchive(f))
        return fault(QStringLiteral("cannot make the archive"));
    CommitLog log(f.log());
    QString error;
    {
        Database db;
        if (!openDb(db, f.live()))
            return;
        limitFileSize(rlim_t(QFileInfo(f.live()).size() + 300000 + 1000));
        for (qint64 step = 1; step < 100 && error.isEmpty(); ++step) {
            FilingRecord::ItemRow row;
            row.typ = QStringLiteral("DO");
            row.info = QStringLiteral("crash-%1-p2-s60000").arg(step);
            const qint64 id = DocumentRows::insert(db, row, pagesFor(2, 60000, step), &error);
            if (id > 0)
                log.add(QStringLiteral("%1 I %2").arg(step).arg(id));
        }
        limitFileSize(RLIM_INFINITY);
    }
    if (error.isEmpty())
        return fault(QStringLiteral("the disk never ran full"));
    std::printf("filing on a full disk told: %s\n", qPrintable(error));
    if (logLines(f).isEmpty())
        fault(QStringLiteral("nothing filed before the disk was full"));
    checkFile(f);
    Database db;
    FilingRecord::ItemRow row;
    row.info = QStringLiteral("crash-1000-p1-s100");
    if (openDb(db, f.live()) && DocumentRows::insert(db, row, pagesFor(1, 100, 1000), &error) <= 0)
        fault(QStringLiteral("filing fails once there is room: %1").arg(error));
}

// A backup onto a full disk fails with the system's error number, the
// previous backup stays as it was and no temporary file is left.
void fullBackup(const Folder &f)
{
    if (!fixture(f.a(), 80, 1) || !fixture(f.b(), 5, 2) || !QFile::copy(f.b(), f.backup()))
        return fault(QStringLiteral("cannot make the archives"));
    limitFileSize(rlim_t(QFileInfo(f.a()).size() / 2));
    const ArchiveFiles::CopyResult copy = ArchiveFiles::copyFile(f.a(), f.backup());
    limitFileSize(RLIM_INFINITY);
    if (copy.ok)
        return fault(QStringLiteral("the backup succeeded on a full disk"));
    std::printf("backup on a full disk told: %d %s\n", copy.code, qPrintable(copy.message));
    if (copy.code == 0 || copy.message.isEmpty())
        fault(QStringLiteral("the failed backup gives no reason"));
    if (fileBytes(f.backup()) != fileBytes(f.b()))
        fault(QStringLiteral("the previous backup was changed"));
    opensSound(f.a());
    if (!f.dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty())
        fault(QStringLiteral("temporary files left: %1").arg(f.dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).join(QLatin1Char(' '))));
}

bool prepare(const QString &kind, const Folder &f)
{
    if (kind == QLatin1String("file"))
        return emptyArchive(f);
    if (kind == QLatin1String("copy"))
        return fixture(f.a(), 60, 1) && fixture(f.live(), 0, 9);
    if (kind == QLatin1String("sync"))
        return fixture(f.a(), 70, 1) && fixture(f.b(), 50, 2) && fixture(f.live(), 0, 9);
    if (kind == QLatin1String("backup"))
        return fixture(f.a(), 80, 1) && fixture(f.b(), 50, 2);
    if (kind == QLatin1String("restore"))
        return fixture(f.a(), 80, 1) && fixture(f.b(), 50, 2) && QFile::copy(f.a(), f.live());
    if (isExportKind(kind))
        return fixture(f.a(), 60, 1);
    if (kind == QLatin1String("window"))
        return prepareWindow(f);
    if (kind == QLatin1String("maintenance")) {
        if (!fixture(f.live(), 200, 3, true))
            return false;
        Database db;
        if (!db.open(f.live()))
            return false;
        QFile totals(f.dir.filePath(QStringLiteral("totals")));
        return totals.open(QIODevice::WriteOnly) && totals.write(db.scalar(QString::fromLatin1(kTotals)).toString().toUtf8()) > 0;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: crash_driver prepare|run|check|full <kind> [<folder>]\n");
        return 2;
    }
    const QString &what = args[1];
    const QString &kind = args[2];
    // The runs are killed on purpose, so a scratch folder is made only when
    // no folder is given: a killed run would leave it behind in /tmp.
    std::optional<QTemporaryDir> scratch;
    if (args.size() < 4)
        scratch.emplace();
    Folder f{QDir(args.size() == 4 ? args[3] : scratch->path())};
    if (what == QLatin1String("prepare"))
        return prepare(kind, f) ? 0 : 3;
    if (what == QLatin1String("run")) {
        if (kind == QLatin1String("file"))
            runFile(f);
        if (kind == QLatin1String("copy"))
            runCopy(f);
        if (kind == QLatin1String("sync"))
            runSync(f);
        if (kind == QLatin1String("backup"))
            runBackup(f);
        if (kind == QLatin1String("restore"))
            runRestore(f);
        if (kind == QLatin1String("maintenance"))
            runMaintenance(f);
        if (isExportKind(kind))
            runExport(f, kind);
        return 2;
    }
    // Journals beside the archives: the kill fell inside a transaction.
    const qsizetype journals = f.dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden).size();
    if (what == QLatin1String("full")) {
        std::signal(SIGXFSZ, SIG_IGN);
        if (kind == QLatin1String("file"))
            fullFile(f);
        else if (kind == QLatin1String("backup"))
            fullBackup(f);
        else
            return 2;
    } else if (what != QLatin1String("check"))
        return 2;
    else if (kind == QLatin1String("file"))
        checkFile(f);
    else if (kind == QLatin1String("copy"))
        checkCopy(f);
    else if (kind == QLatin1String("sync"))
        checkSync(f);
    else if (kind == QLatin1String("backup"))
        checkBackup(f);
    else if (kind == QLatin1String("restore"))
        checkRestore(f);
    else if (kind == QLatin1String("maintenance"))
        checkMaintenance(f);
    else if (isExportKind(kind))
        checkExport(f, kind);
    else if (kind == QLatin1String("window"))
        checkWindow(f);
    else
        return 2;
    // Temporary files a killed run left beside the archives.
    const QStringList left = f.dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : g_faults)
        std::printf("FAULT %s\n", qPrintable(name));
    std::printf("%s leftovers=%lld steps=%lld journals=%lld\n", g_faults.isEmpty() ? "ok" : "failed",
                static_cast<long long>(left.size() + g_exportLeftovers), static_cast<long long>(lastStep(f)),
                static_cast<long long>(journals));
    return g_faults.isEmpty() ? 0 : 1;
}
