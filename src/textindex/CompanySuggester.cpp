#include "textindex/CompanySuggester.h"

#include "app/KtModuleText.h"
#include "platform/Behind.h"
#include "platform/Database.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <limits>
#include <set>

#include <sqlite3.h>

struct CompanySuggester::Indexes {
    Signature built; // the state of the archive they were built for
    KeywordIndex index;
    QList<CompanySuggestion::CompanyName> names;
    qint64 buildMs = 0;
    bool ok = false;
};

struct CompanySuggester::Build {
    Signature state;
    // Its indexes; no result when it was given up.
    QFuture<std::shared_ptr<Indexes>> future;
};

namespace {

// Retry of a ready() asked while the connection was inside a transaction.
constexpr int kRetryMs = 100;

bool sharedFile(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file:"));
}

} // namespace

CompanySuggester::CompanySuggester() : m_receiver(new QObject) {}

CompanySuggester::~CompanySuggester()
{
    stopBuild();
    for (QFuture<std::shared_ptr<Indexes>> &given : m_retired)
        given.waitForFinished();
    // Hand-overs still due to the receiver go with it.
    delete m_receiver;
}

CompanySuggester::Signature CompanySuggester::signatureOf(Database &db)
{
    Signature s;
    if (!db.isOpen())
        return s;
    s.connection = db.handle();
    // Rows changed through this connection, and the count of commits made
    // by any other connection to the file.
    s.ownChanges = sqlite3_total_changes64(db.handle());
    const QVariant other = db.scalar(QStringLiteral("PRAGMA data_version"));
    s.otherChanges = other.isValid() ? other.toLongLong() : -1;
    return s;
}

std::shared_ptr<CompanySuggester::Indexes> CompanySuggester::buildOn(Database &db, const Signature &sig,
                                                                     const std::function<bool()> &cancelled)
{
    auto built = std::make_shared<Indexes>();
    built->built = sig;
    QElapsedTimer timer;
    timer.start();
    built->ok = built->index.build(db, cancelled);
    if (cancelled && cancelled())
        return nullptr;
    if (built->ok)
        built->names = readNames(db, cancelled);
    if (cancelled && cancelled())
        return nullptr;
    built->buildMs = timer.elapsed();
    return built;
}

void CompanySuggester::startBuild(Database &db, const Signature &sig)
{
    stopBuild();
    m_build = std::make_unique<Build>();
    m_build->state = sig;
    m_build->future = Behind::run([path = db.path(), sig](QPromise<std::shared_ptr<Indexes>> &promise) {
        const auto cancelled = [&promise]() { return promise.isCanceled(); };
        Database own;
        std::shared_ptr<Indexes> result =
            own.open(path, Database::Mode::ReadOnly) ? buildOn(own, sig, cancelled) : std::make_shared<Indexes>();
        if (result && !cancelled())
            promise.addResult(std::move(result));
    });
    // Whatever the outcome, the owner hears of it and asks again.
    Behind::ended(m_build->future, m_receiver, [this](const QFuture<std::shared_ptr<Indexes>> &) {
        collect(false);
        if (wake)
            wake();
    });
}

void CompanySuggester::collect(bool wait)
{
    // Builds given up earlier are let go of once they have ended.
    m_retired.removeIf([](const QFuture<std::shared_ptr<Indexes>> &f) { return f.isFinished(); });
    if (!m_build || (!wait && !m_build->future.isFinished()))
        return;
    m_build->future.waitForFinished();
    std::shared_ptr<Indexes> result = m_build->future.resultCount() > 0 ? m_build->future.result() : nullptr;
    const Signature state = m_build->state;
    m_build.reset();
    if (!result)
        return; // given up
    if (result->ok)
        m_current = std::move(result);
    else
        m_failed = state;
}

void CompanySuggester::stopBuild()
{
    if (!m_build)
        return;
    // The build stops at its next slice, or after sorting: it is not
    // waited for here.
    m_build->future.cancel();
    m_retired.append(m_build->future);
    m_build.reset();
}

bool CompanySuggester::building() const
{
    return m_build != nullptr;
}

void CompanySuggester::invalidate()
{
    stopBuild();
    m_current.reset();
    m_failed = Signature();
}

bool CompanySuggester::ready(Database &db)
{
    collect(false);
    const Signature now = signatureOf(db);
    if (!now.connection) {
        invalidate();
        return true; // nothing to index: the suggestion finds nothing
    }
    if (m_current && m_current->built == now)
        return true;
    if (db.inTransaction()) {
        // Rows not yet committed are invisible to another connection.
        QTimer::singleShot(kRetryMs, m_receiver, [this]() {
            if (wake)
                wake();
        });
        return false;
    }
    if (!sharedFile(db.path()) || m_failed == now) {
        stopBuild();
        m_current = buildOn(db, now, {});
        return true;
    }
    if (m_build && m_build->state == now)
        return false;
    startBuild(db, now);
    return false;
}

void CompanySuggester::refresh(Database &db)
{
    collect(false);
    const Signature now = signatureOf(db);
    if (!now.connection) {
        invalidate();
        return;
    }
    if (m_current && m_current->built == now)
        return;
    if (m_build && m_build->state == now) {
        collect(true);
        if (m_current && m_current->built == now)
            return;
    }
    stopBuild();
    m_current = buildOn(db, now, {});
}

const KeywordIndex &CompanySuggester::keywordIndex() const
{
    static const KeywordIndex empty;
    return m_current ? m_current->index : empty;
}

const QList<CompanySuggestion::CompanyName> &CompanySuggester::names() const
{
    static const QList<CompanySuggestion::CompanyName> empty;
    return m_current ? m_current->names : empty;
}

qint64 CompanySuggester::lastBuildMs() const
{
    return m_current ? m_current->buildMs : 0;
}

QList<CompanySuggestion::CompanyName> CompanySuggester::readNames(Database &db, const std::function<bool()> &cancelled)
{
    // The distinct names in the order of "GROUP BY Name" (their UTF-8
    // bytes compared, as SQLite's BINARY collation does), read in short
    // slices like the keyword lists.
    QList<CompanySuggestion::CompanyName> names;
    Statement st = db.prepare(
        QStringLiteral("SELECT rowid, Name FROM Item WHERE rowid > ? AND Name <> '' ORDER BY rowid LIMIT ?"));
    if (!st.isValid())
        return names;
    std::set<QByteArray> distinct;
    const qint64 slice = 2048;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        if (cancelled && cancelled())
            return {};
        st.reset();
        if (!st.bindAll({after, slice}))
            return {};
        qint64 read = 0;
        while (st.next()) {
            ++read;
            after = st.int64(0);
            distinct.insert(st.utf8(1).toByteArray());
        }
        if (st.hasError())
            return {};
        if (read < slice)
            break;
    }
    st.reset();
    for (const QByteArray &utf8 : distinct) {
        const QString stored = QString::fromUtf8(utf8);
        const QString normalised = KtModule::SubClearString(stored, false);
        if (!normalised.isEmpty())
            names.append({stored, normalised});
    }
    return names;
}

CompanySuggestion::Outcome CompanySuggester::suggest(Database &db, const QString &pageText)
{
    refresh(db);
    const QString page = pageText.left(CompanySuggestion::kPageChars);
    const QStringList keys = page.isEmpty() ? QStringList() : KtModule::SubKeyWordDic(page);
    const KeywordIndex &index = keywordIndex();
    const QList<CompanySuggestion::CompanyName> &names = this->names();
    return CompanySuggestion::suggest(
        page, keys,
        // Rows of 12 % or less neither enter nor stop the reading.
        [&index](const QStringList &k) { return index.match(k, CompanySuggestion::kLowestShare); },
        [&names]() { return names; });
}
