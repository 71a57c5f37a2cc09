#include "store/VersionCheck.h"

#include "platform/Behind.h"
#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "store/ChangeStamp.h"
#include "store/IndexRepair.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace VersionCheck {

namespace {

double leadingNumber(const QString &field)
{
    // The decimal number the field begins with; 0 when it begins otherwise.
    qsizetype n = 0;
    while (n < field.size() && field.at(n).isDigit())
        ++n;
    if (n < field.size() && field.at(n) == QLatin1Char('.')) {
        qsizetype m = n + 1;
        while (m < field.size() && field.at(m).isDigit())
            ++m;
        n = m;
    }
    return n == 0 ? 0.0 : field.left(n).toDouble();
}

} // namespace

int versionNumber(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    auto field = [&](int i) { return i < fields.size() ? leadingNumber(fields.at(i).trimmed()) : 0.0; };
    double v = std::floor(100 * field(0));
    v = std::floor(10 * field(1) + v);
    v = std::floor(field(2) + v);
    return int(v);
}

namespace {

struct Step
{
    int number;
    const char *text;
    // The step's work; when its whole-table routine is what failed, *title
    // is set to that routine's own message title.
    std::function<bool(Database &, StoreUi *, QString *, QString *, Result &)> work;
};

bool addColumnIfMissing(Database &db, const QString &table, const QString &column, const QString &sql)
{
    if (StoreSchema::hasColumn(db, table, column))
        return true;
    return db.exec(sql);
}

bool addIndexesIfMissing(Database &db)
{
    if (!StoreSchema::hasIndex(db, QStringLiteral("idx_ScanItemID")) && !db.exec(StoreSchema::createScanIndex()))
        return false;
    if (!StoreSchema::hasIndex(db, QStringLiteral("idx_DocItemID")) && !db.exec(StoreSchema::createDocIndexIndex()))
        return false;
    return true;
}

bool fail(Database &db, QString *error)
{
    if (error && error->isEmpty())
        *error = db.errorMessage();
    return false;
}

// Runs a whole-table routine; its failure is reported under its own title.
bool routine(bool ok, const char *routineTitle, QString *title)
{
    if (!ok && title)
        *title = QString::fromLatin1(routineTitle);
    return ok;
}

const char *const kIndexTitle = "Update Index error:";
const char *const kKeyWordsTitle = "Update KeyWords error:";
const char *const kTextTitle = "Update OCRdata error:";

const QList<Step> &steps()
{
    static const QList<Step> list = {
        {402, "4.0.2",
         [](Database &db, StoreUi *ui, QString *err, QString *title, Result &r) {
             if (!addColumnIfMissing(db, QStringLiteral("Item"), QStringLiteral("ItemDate2"),
                                     QStringLiteral("ALTER TABLE Item ADD COLUMN ItemDate2 Date"))
                 || !addIndexesIfMissing(db) || !db.exec(QStringLiteral("ANALYZE")))
                 return fail(db, err);
             r.searchRebuilt = true;
             return routine(SearchText::rewriteRows(db, ui, err), kIndexTitle, title);
         }},
        {410, "4.1",
         [](Database &db, StoreUi *, QString *err, QString *, Result &) {
             return addColumnIfMissing(db, QStringLiteral("Item"), QStringLiteral("ItemDate2"),
                                       QStringLiteral("ALTER TABLE Item ADD COLUMN ItemDate2 Date"))
                    || fail(db, err);
         }},
        {500, "5.0",
         [](Database &db, StoreUi *ui, QString *err, QString *title, Result &) {
             if (!addColumnIfMissing(db, QStringLiteral("DocIndex"), QStringLiteral("KeyWords"),
                                     QStringLiteral("ALTER TABLE DocIndex ADD COLUMN KeyWords VarChar")))
                 return fail(db, err);
             return routine(IndexRepair::rewriteKeyWords(db, ui, err), kKeyWordsTitle, title);
         }},
        {502, "5.0.2",
         [](Database &db, StoreUi *ui, QString *err, QString *title, Result &) {
             return routine(IndexRepair::rewriteOldTexts(db, ui, err), kTextTitle, title);
         }},
        {530, "5.3.0",
         [](Database &db, StoreUi *ui, QString *err, QString *title, Result &r) {
             r.searchRebuilt = true;
             return routine(SearchText::rewriteRows(db, ui, err), kIndexTitle, title);
         }},
    };
    return list;
}

// The 3.0 layout: a Config table with the version and the change time of
// the Version table, the columns Tags and ItemDate2, the two indexes and
// the search text, all in one transaction.
bool convert30(Database &db, StoreUi *ui, Result &result)
{
    qint64 stamp = ChangeStamp::now();
    const QVariant change = db.scalar(QStringLiteral("SELECT Item FROM Version where Item like '%DBLastChange%'"));
    if (change.isValid() && !change.toString().isEmpty()) {
        const QString text = change.toString();
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            const QString number = text.mid(eq + 1).section(QLatin1Char('='), 0, 0).trimmed();
            bool ok = false;
            const double value = number.toDouble(&ok);
            if (ok)
                stamp = qint64(std::floor(value));
        }
    }
    QString message;
    QString title = StoreText::errorText();
    const bool ok = Transaction::run(db, [&](QString *error) {
        return db.exec(StoreSchema::createConfig())
               && db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"),
                             {QStringLiteral("DBVersion"), QStringLiteral("4.0.2")})
               && db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"),
                             {QStringLiteral("DBLastChange"), ChangeStamp::text(stamp)})
               && addColumnIfMissing(db, QStringLiteral("Item"), QStringLiteral("Tags"),
                                     QStringLiteral("ALTER TABLE Item ADD COLUMN Tags VarChar"))
               && addColumnIfMissing(db, QStringLiteral("Item"), QStringLiteral("ItemDate2"),
                                     QStringLiteral("ALTER TABLE Item ADD COLUMN ItemDate2 Date"))
               && addIndexesIfMissing(db)
               && routine(SearchText::rewriteRows(db, ui, error), kIndexTitle, &title);
    }, &message, true);
    if (!ok) {
        result.stepFailed = true;
        result.failureCode = db.errorCode();
        if (ui)
            ui->error(title, message);
        return false;
    }
    db.exec(QStringLiteral("ANALYZE"));   // statistics only; the file is complete without them
    result.converted = true;
    result.searchRebuilt = true;
    return true;
}

// Whether an archive of the current tables holds every column the program
// reads, so that it can be read without an upgrade.
bool readableAsItIs(Database &db)
{
    return StoreSchema::hasColumn(db, QStringLiteral("Item"), QStringLiteral("Tags"))
           && StoreSchema::hasColumn(db, QStringLiteral("Item"), QStringLiteral("ItemDate2"))
           && StoreSchema::hasColumn(db, QStringLiteral("DocIndex"), QStringLiteral("KeyWords"));
}

// The check's own end of the window's calls, on the check's thread: what
// the window is told waits for the calling thread, which tells it once the
// check has ended (after closing the wait window); the wait window, asked
// for when the upgrade begins, is shown at once.
class HandedOverUi : public StoreUi
{
public:
    void error(const QString &message, const QString &explanation) override
    {
        std::lock_guard lock(m_mutex);
        m_told.push_back({message, explanation});
    }
    void showUpgradeWait() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_waitAsked = true;
        }
        m_changed.notify_all();
    }

    void finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
    }
    // Waits for the check to end or to ask for the wait window; true when
    // the window was asked for.
    bool waitForUpgrade()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished || m_waitAsked; });
        return m_waitAsked;
    }
    void tell(StoreUi *ui)
    {
        for (const auto &[message, explanation] : m_told)
            ui->error(message, explanation);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<QString, QString>> m_told;
    bool m_waitAsked = false;
    bool m_finished = false;
};

Result checkHere(const QString &path, StoreUi *ui)
{
    Result result;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result;

    // Look before writing: a read-only connection tells the layout and the
    // version, and a file that is current needs no other connection.
    StoreSchema::Layout layout;
    int version = 0;
    bool readable = false;
    {
        // A file left with a hot journal by a crash needs its rollback first,
        // which a read-only connection cannot do.
        const bool hotJournal = QFileInfo::exists(path + QStringLiteral("-journal"));
        // A file another program holds (its lock kept, or a long write) is
        // told as in use, after a short wait only: the window waits for
        // this check, and a lock kept does not end by waiting.
        const auto held = [&](const Database &db) {
            result.busy = ArchiveFiles::isBusyCode(db.errorCode());
            return result;
        };
        Database probe;
        if (!probe.open(path, hotJournal ? Database::Mode::ReadWrite : Database::Mode::ReadOnly,
                        ArchiveFiles::kHeldWaitMs))
            return held(probe);
        layout = StoreSchema::detectLayout(probe);
        if (layout == StoreSchema::Layout::NotArchive)
            return held(probe);
        if (layout == StoreSchema::Layout::Current) {
            const QVariant v = probe.scalar(QStringLiteral("SELECT Value FROM Config where Name='DBVersion' LIMIT 1"));
            if (probe.error())
                return held(probe);
            version = v.isValid() ? versionNumber(v.toString()) : 0;
            if (v.isValid() && version >= 530) {
                result.usable = true;
                return result;
            }
            readable = readableAsItIs(probe);
        }
    }

    // A file that may not be written is never written to: an older archive
    // there is read as it is, as far as it can be.
    auto readOnly = [&]() {
        result.notUpgraded = true;
        result.usable = readable;
        return result;
    };
    if (!ArchiveFiles::whyReadOnly(path).isEmpty())
        return readOnly();
    Database db;
    if (!db.open(path, Database::Mode::ReadWrite))
        return result;
    if (db.isReadOnly())
        return readOnly();
    // Checked again on the writing connection: the file may have changed.
    layout = StoreSchema::detectLayout(db);
    if (layout == StoreSchema::Layout::NotArchive)
        return result;
    // Every upgrade ends with the search text of every document rebuilt
    // (step 5.3.0), and its other steps pass over every document too: the
    // wait window shows from the first write to the end, before a long
    // step has run for long.
    auto upgradeStarts = [&] {
        if (ui)
            ui->showUpgradeWait();
    };
    if (layout == StoreSchema::Layout::Old30) {
        upgradeStarts();
        if (!convert30(db, ui, result))
            return result;
        version = 402;
    } else {
        const QVariant v = db.scalar(QStringLiteral("SELECT Value FROM Config where Name='DBVersion' LIMIT 1"));
        version = v.isValid() ? versionNumber(v.toString()) : 0;
    }

    for (const Step &step : steps()) {
        if (version >= step.number)
            continue;
        upgradeStarts();
        if (stepStarting)
            stepStarting(step.number);
        QString message;
        QString title = StoreText::errorText();
        const bool ok = Transaction::run(db, [&](QString *error) {
            return step.work(db, ui, error, &title, result)
                   && StoreSchema::writeConfig(db, QStringLiteral("DBVersion"), QString::fromLatin1(step.text));
        }, &message, true);
        if (!ok) {
            result.stepFailed = true;
            result.failureCode = db.errorCode();   // kept by the rollback
            if (ui)
                ui->error(title, message);
            return result;
        }
        result.upgraded = true;
        version = step.number;
    }
    result.usable = true;
    return result;
}

} // namespace

Result check(const QString &path, StoreUi *ui)
{
    if (!ui)
        return checkHere(path, nullptr);
    // The check runs behind the window (with its own connection, as
    // always). Looking at the file takes a moment, and the window is handed
    // nothing meanwhile. An upgrade takes long, and one statement may run
    // for seconds (the commit of a step that rewrote every document): from
    // its start the wait window is shown and the calling thread waits
    // through it, so that the window goes on painting and the spinner
    // turns; a caller without a window simply waits for the end. The wait
    // window closes at the end, before any failure is told.
    auto handed = std::make_shared<HandedOverUi>();
    const QFuture<Result> work = Behind::run([path, handed] {
        const Result result = checkHere(path, handed.get());
        handed->finish();
        return result;
    });
    // An upgrade gets the wait window even when the whole check ended
    // before this thread looked.
    const bool shown = handed->waitForUpgrade();
    if (shown) {
        ui->showUpgradeWait();
        // Without a window (false) the wait is the result's, below.
        ui->waitUpgrade(QFuture<void>(work));
    }
    const Result result = work.result();
    if (shown)
        ui->closeUpgradeWait();
    handed->tell(ui);
    return result;
}

bool checkThen(const QString &path, std::shared_ptr<StoreUi> ui, QObject *context,
               std::function<void(const Result &)> done)
{
    auto handed = std::make_shared<HandedOverUi>();
    const QFuture<Result> work = Behind::run([path, handed] {
        const Result result = checkHere(path, handed.get());
        handed->finish();
        return result;
    });
    if (!handed->waitForUpgrade()) {
        const Result result = work.result();
        handed->tell(ui.get());
        if (done)
            done(result);
        return true;
    }
    // The upgrade goes on behind the window with the wait window shown, and
    // the command goes on once it has ended.
    ui->showUpgradeWait();
    Behind::ended(work, QCoreApplication::instance(),
                  [ui, handed, guard = QPointer<QObject>(context), done = std::move(done)](const QFuture<Result> &f) {
                      const Result result = f.resultCount() > 0 ? f.result() : Result();
                      ui->closeUpgradeWait();
                      handed->tell(ui.get());
                      if (guard && done)
                          done(result);
                  });
    return false;
}

} // namespace VersionCheck
