/*
 * Reads a document list from the database in parts and turns the records into rows of a row store.
 * The first rows also settle which IDs the remainder leaves out; the remainder then comes by
 * position from stored IDs, or from a ListRest that a reader fills while takeRest empties it. The
 * static readers touch no loader, so an adopt call hands their results over afterwards, and the
 * longest text lengths are merged on the way. ListSlices sizes the reads from their measured cost,
 * and ListAppender adds the rows and feeds the totals and ListAmounts.
 */
#include "doclist/ListLoader.h"

#include "app/KtDate.h"
#include "doclist/ListRowStore.h"
#include "platform/Behind.h"
#include "platform/Database.h"
#include "store/StoreSchema.h"

#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>

bool ListLoader::run(Database &db, const QString &sql, const QVariantList &values,
                     const std::function<void(const Statement &)> &row, QString *error)
{
    if (trace)
        trace(sql, values);
    return runStatement(db, sql, values, row, error);
}

// Static, so that it can run without a loader, which also means that trace does not see it: run
// traces beforehand, and adoptFirst replays the list in First::ran. Rows reach the callback as
// they are stepped, so a failure halfway has already delivered some; callers that collect rows
// empty their collection when this returns false.
bool ListLoader::runStatement(Database &db, const QString &sql, const QVariantList &values,
                              const std::function<void(const Statement &)> &row, QString *error)
{
    Statement st = db.prepare(sql);
    bool ok = st.isValid() && st.bindAll(values);
    while (ok && st.next())
        row(st);
    // next() gives false at the end and on an error alike; only hasError tells a complete result
    // from one cut short.
    ok = ok && !st.hasError();
    if (!ok && error)
        *error = db.errorMessage();
    return ok;
}

bool ListLoader::first(Database &db, const ListQuery::Sql &firstRows,
                       const std::function<void(const ListRecord &)> &take, QString *error)
{
    clear();
    return run(db, firstRows.text, firstRows.values, [&](const Statement &st) {
        const ListRecord r = ListRowMaker::read(st);
        m_firstIds.insert(r.id.toLongLong());
        // The length columns follow directly after the row's own columns in the statement.
        takeLengths(st, ListQuery::RowColumnCount);
        take(r);
    }, error);
}

bool ListLoader::first(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                       const std::optional<ListQuery::Sql> &complete, int limit, const ListQuery::Sql &firstRows,
                       const std::function<void(const ListRecord &)> &take, QString *error)
{
    First read;
    const bool ok = readFirst(db, byIndex, complete, limit, firstRows, &read, error);
    // Adopted on failure too: the rows are empty then, so take is not called, but the loader is
    // reset and the statements that ran still reach trace.
    adoptFirst(read, take);
    return ok;
}

bool ListLoader::readFirst(Database &db, const ListQuery::Sql &firstRows, First *out, QString *error)
{
    return readFirst(db, std::nullopt, 0, firstRows, out, error);
}

bool ListLoader::readFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex, int limit,
                           const ListQuery::Sql &firstRows, First *out, QString *error)
{
    return readFirst(db, byIndex, std::nullopt, limit, firstRows, out, error);
}

bool ListLoader::readFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                           const std::optional<ListQuery::Sql> &complete, int limit, const ListQuery::Sql &firstRows,
                           First *out, QString *error)
{
    return readFirst(db, byIndex, complete, limit, firstRows, std::nullopt, out, error);
}

bool ListLoader::walkFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                           const std::optional<ListQuery::Sql> &complete, int limit, First *out, QString *error)
{
    out->rows.clear();
    out->lengths.fill(0);
    out->ran.clear();
    out->whole = false;
    out->ids.reset();
    // With a limit of 0 the size test further down would hold even for no rows at all, so the walk
    // is refused here.
    if (!byIndex || limit <= 0)
        return false;
    out->ran << *byIndex;
    if (!runStatement(db, byIndex->text, byIndex->values, [&](const Statement &st) {
            out->rows.push_back(ListRowMaker::read(st));
            takeLengths(out->lengths, st, ListQuery::RowColumnCount);
        }, error)) {
        out->rows.clear();
        out->lengths.fill(0);
        return false;
    }
    // A full count says nothing about what follows, so whole stays false: with limit 100 and 100
    // rows found, a 101st may exist.
    if (int(out->rows.size()) >= limit)
        return true;
    // Fewer rows than asked for along the index say nothing of the list,
    // unless the walk covered every document.
    if (complete) {
        out->ran << *complete;
        bool covered = false;
        // The error pointer is null on purpose: if this check fails, the walk merely counts as
        // incomplete and readFirst goes on with another statement.
        if (runStatement(db, complete->text, complete->values,
                         [&](const Statement &st) { covered = st.integer(0) == 1; }, nullptr)
            && covered) {
            out->whole = true;
            return true;
        }
    }
    // The few rows found stay in out here; readFirst empties them before it reads again.
    return false;
}

// The other overloads end up here. The ways are tried in order of cost: the walk along the index,
// then the IDs of the whole list if a statement for them is given, then firstRows.
bool ListLoader::readFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                           const std::optional<ListQuery::Sql> &complete, int limit, const ListQuery::Sql &firstRows,
                           const std::optional<ListQuery::Sql> &ids, First *out, QString *error)
{
    if (walkFirst(db, byIndex, complete, limit, out, error))
        return true;
    auto read = [&](const ListQuery::Sql &sql) {
        // Drops what an incomplete walk left behind, or its rows would be listed twice. The list
        // of statements run is kept, since the walk's belong in the trace as well.
        out->rows.clear();
        out->lengths.fill(0);
        out->ran << sql;
        const bool ok = runStatement(db, sql.text, sql.values, [&](const Statement &st) {
            out->rows.push_back(ListRowMaker::read(st));
            takeLengths(out->lengths, st, ListQuery::RowColumnCount);
        }, error);
        if (!ok)
            out->rows.clear();
        return ok;
    };
    // The pass over every selected document reads the IDs of the whole
    // list; the first rows are read by them.
    if (ids && limit > 0) {
        out->rows.clear();
        out->lengths.fill(0);
        out->ran << *ids;
        Ids all;
        if (!readIds(db, *ids, &all, error))
            return false;
        // Only the leading IDs go into the array; the minimum keeps the end inside a list shorter
        // than the limit.
        const ListQuery::Sql rows{ListQuery::rowsByIdsStatement(),
                                  {idsArray(all.ids, 0, std::min(all.ids.size(), size_t(limit)))}};
        out->ran << rows;
        if (!runStatement(db, rows.text, rows.values,
                          [&](const Statement &st) { out->rows.push_back(ListRowMaker::read(st)); }, error)) {
            out->rows.clear();
            return false;
        }
        // These lengths were gathered over the whole list, so the rows statement above does not
        // need to collect its own.
        out->lengths = all.lengths;
        // With limit 100, a list of 100 IDs is whole and the IDs are dropped; with 101 they are
        // kept, and adopt later leaves out the 100 rows listed and keeps one.
        out->whole = all.ids.size() <= size_t(limit);
        if (!out->whole)
            out->ids = std::move(all);
        return true;
    }
    // Fewer rows than the limit asked for are all the list holds.
    const bool ok = read(firstRows);
    // With limit 100, 60 rows are the whole list, while exactly 100 leave it open. Without a limit
    // nothing can be concluded, so whole stays false.
    out->whole = ok && limit > 0 && int(out->rows.size()) < limit;
    return ok;
}

void ListLoader::adoptFirst(const First &first, const std::function<void(const ListRecord &)> &take)
{
    // Must come first, as it empties the set of listed IDs that the loop below fills and that
    // adopt, at the end, filters by.
    clear();
    if (trace) {
        for (const ListQuery::Sql &sql : first.ran)
            trace(sql.text, sql.values);
    }
    for (const ListRecord &r : first.rows) {
        m_firstIds.insert(r.id.toLongLong());
        take(r);
    }
    m_lengths = first.lengths;
    m_started = first.whole;
    // The result is const and adopt wants an rvalue, so a copy is made for it.
    if (first.ids)
        adopt(Ids(*first.ids));
}

bool ListLoader::start(Database &db, const ListQuery::Sql &ids, QString *error)
{
    // Emptied before the read, so that a failed statement leaves no IDs of an earlier list behind.
    m_ids.clear();
    if (trace)
        trace(ids.text, ids.values);
    Ids read;
    m_started = readIds(db, ids, &read, error);
    if (m_started)
        adopt(std::move(read));
    return m_started;
}

// Column 0 holds the ID and the lengths start at column 1, unlike the row statements, where they
// come after the row's columns.
bool ListLoader::readIds(Database &db, const ListQuery::Sql &ids, Ids *out, QString *error)
{
    out->ids.clear();
    out->lengths.fill(0);
    const bool ok = runStatement(db, ids.text, ids.values, [&](const Statement &st) {
        out->ids.push_back(st.int64(0));
        takeLengths(out->lengths, st, 1);
    }, error);
    if (!ok)
        out->ids.clear();
    return ok;
}

bool ListLoader::readTextNotRead(Database &db, QSet<QString> *keys, QString *error)
{
    keys->clear();
    if (!StoreSchema::hasIndex(db, QLatin1String(StoreSchema::kNotReadIndex)))
        return false;
    const bool ok = runStatement(db, ListQuery::textNotReadStatement(), {}, [&](const Statement &st) {
        keys->insert(QString::number(st.int64(0)));
    }, error);
    if (!ok)
        keys->clear();
    return ok;
}

// Keeps the order of the IDs while dropping those listed: 1 to 5 with 1 and 2 listed leaves 3, 4,
// 5. Positions passed to read count within this shortened list.
void ListLoader::adopt(Ids &&read)
{
    m_ids.clear();
    m_ids.reserve(read.ids.size());
    for (const qint64 id : read.ids) {
        if (!m_firstIds.contains(id))
            m_ids.push_back(id);
    }
    merge(read.lengths);
    m_started = true;
}

void ListLoader::takeLengths(const Statement &st, int firstColumn)
{
    takeLengths(m_lengths, st, firstColumn);
}

// Keeps a running maximum for each length, so the order of the rows does not matter, but the array
// must be zeroed before a new list.
void ListLoader::takeLengths(Lengths &lengths, const Statement &st, int firstColumn)
{
    for (int k = 0; k < ListQuery::RowLengthCount; ++k)
        lengths[size_t(k)] = std::max(lengths[size_t(k)], st.integer(firstColumn + k));
}

void ListLoader::clear()
{
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_firstIds.clear();
    m_lengths.fill(0);
    m_started = false;
    m_rest.reset();
    m_restTaken.clear();
    m_restTaken.shrink_to_fit();
    m_restRows.clear();
    m_restById = false;
}

bool ListLoader::read(Database &db, int from, int count, const std::function<void(const ListRecord &)> &take,
                      QString *error)
{
    // A position past the end is no failure: nothing is read and the result is true.
    if (from < 0 || count <= 0 || from >= int(m_ids.size()))
        return true;
    // With 1000 IDs, from 950 and count 100 end at 1000 and read 50.
    const int end = std::min(int(m_ids.size()), from + count);
    return readByIds(db, std::vector<qint64>(m_ids.begin() + from, m_ids.begin() + end), take, error);
}

bool ListLoader::readByIds(Database &db, const std::vector<qint64> &ids,
                           const std::function<void(const ListRecord &)> &take, QString *error)
{
    if (ids.empty())
        return true;
    return run(db, ListQuery::rowsByIdsStatement(), {idsArray(ids, 0, ids.size())},
               [&](const Statement &st) { take(ListRowMaker::read(st)); }, error);
}

// IDs 3, 7 and 9 become the text [3,7,9], and an empty range becomes []. The reserved size is an
// estimate; longer numbers make the array grow.
QString ListLoader::idsArray(const std::vector<qint64> &ids, size_t from, size_t end)
{
    QByteArray array;
    array.reserve(qsizetype(end - from) * 8 + 2);
    array += '[';
    for (size_t i = from; i < end; ++i) {
        if (i > from)
            array += ',';
        array += QByteArray::number(ids[i]);
    }
    array += ']';
    return QString::fromLatin1(array);
}

void ListLoader::merge(const Lengths &lengths)
{
    for (size_t k = 0; k < m_lengths.size(); ++k)
        m_lengths[k] = std::max(m_lengths[k], lengths[k]);
}

// The stored IDs are dropped because the rest now covers the same documents; keeping both would
// offer them twice.
void ListLoader::adoptRest(std::shared_ptr<ListRest> rest)
{
    m_ids.clear();
    m_rest = std::move(rest);
    m_restTaken.clear();
    m_restById = false;
    m_started = false;
}

void ListLoader::dropRest()
{
    if (!m_rest)
        return;
    m_rest.reset();
    // Rows taken from the rest are in the list already. Their IDs join the listed ones, so that a
    // following start() reads only what is still missing.
    for (const qint64 id : m_restTaken)
        m_firstIds.insert(id);
    m_restTaken.clear();
    m_restTaken.shrink_to_fit();
    m_restRows.clear();
    m_restById = false;
}

ListRest::Take ListLoader::takeRest(Database &db, int count, const std::function<void(const ListRecord &)> &take,
                                    const std::function<void(ListRowMaker::MadeRow &&)> &takeMade, int *taken,
                                    QString *error)
{
    *taken = 0;
    if (!m_rest)
        return ListRest::Take::End;
    Lengths lengths{};
    const ListRest::Take state = m_rest->take(count, &m_restRows, &lengths, error);
    // Merged before the state is looked at, since the lengths run ahead of the rows taken and are
    // filled in even when no row comes.
    merge(lengths);
    if (state != ListRest::Take::Rows)
        return state;
    *taken = int(m_restRows.size());
    // The IDs are noted before the rows are moved away below; both the reading by ID and dropRest
    // depend on them.
    for (const ListRowMaker::MadeRow &r : m_restRows)
        m_restTaken.push_back(r.id.toLongLong());
    if (!m_restById) {
        for (ListRowMaker::MadeRow &r : m_restRows)
            takeMade(std::move(r));
        m_restRows.clear();
        return state;
    }
    // Written since they were read: each as it is now, by its ID.
    std::vector<qint64> ids(m_restTaken.end() - *taken, m_restTaken.end());
    // These are the IDs just added at the end of m_restTaken. The rows as the reader made them are
    // not used, because their values may be outdated.
    if (!readByIds(db, ids, take, error))
        return ListRest::Take::End;
    return state;
}

bool ListLoader::readLengths(Database &db, const ListQuery::Sql &statement, QString *error)
{
    return run(db, statement.text, statement.values, [&](const Statement &st) { takeLengths(st, 0); }, error);
}

// Columns not set here keep length 0. The amount gets one character more than its text: a longest
// amount of 9 characters gives 10.
std::array<int, 13> ListLoader::columnLengths(const Lengths &lengths, const QDateTime &now, bool use4Digits)
{
    std::array<int, 13> len{};
    const int date = int(KtDate::AutoDate(now.date(), use4Digits).size());
    len[4] = len[5] = len[7] = len[8] = date;
    len[1] = lengths[ListQuery::LenName];
    len[2] = lengths[ListQuery::LenInfo];
    len[3] = lengths[ListQuery::LenCategory];
    len[6] = lengths[ListQuery::LenAmount] + 1;
    return len;
}

// ---------------------------------------------------------------- rest

bool ListRest::read(Database &db, const ListQuery::Sql &rows, const QSet<qint64> &skip, const Making &making,
                    ListRest &rest, QString *error)
{
    rest.begin();
    // The statement keeps this thread busy: the rows it gives are made into
    // the list's rows on a task of their own meanwhile, a chunk at a time,
    // each chunk with the lengths of everything read up to its end, and put
    // in the order they were read.
    struct Piece
    {
        ListRowMaker::CapturedRows rows;
        Lengths lengths{};
    };
    // Lives on this function's stack and is shared with the task by reference. That holds only
    // because the function waits for the task before it returns.
    struct Chunks
    {
        QMutex mutex;
        QWaitCondition ready;
        std::deque<Piece> waiting;
        bool ended = false;
    } chunks;
    QFuture<void> maker = Behind::run([&chunks, &rest, making] {
        // Both caches last for all chunks and belong to this task alone, so they need no lock.
        ListRowMaker::DateTexts dates;
        ListRowMaker::RepeatedTexts repeated;
        for (;;) {
            Piece piece;
            {
                QMutexLocker lock(&chunks.mutex);
                // A wait can end without a reason, so the condition is tested again each time. The
                // end flag alone does not stop the task: chunks still queued are made first.
                while (chunks.waiting.empty() && !chunks.ended)
                    chunks.ready.wait(&chunks.mutex);
                if (chunks.waiting.empty())
                    return;
                // Only the move happens under the lock; the rows are made outside it, so the
                // statement can queue more meanwhile.
                piece = std::move(chunks.waiting.front());
                chunks.waiting.pop_front();
            }
            std::vector<ListRowMaker::MadeRow> made;
            made.reserve(size_t(piece.rows.count()));
            for (int i = 0; i < piece.rows.count(); ++i)
                made.push_back(ListRowMaker::made(piece.rows.next(&repeated), making.now, making.use4Digits, &dates));
            // Called for a chunk without rows as well, because it may carry newer lengths.
            rest.put(made, piece.lengths);
        }
    });

    Piece piece;
    piece.rows.reserve(Chunk);
    Lengths lengths{};
    // The lengths are copied, not reset, so those of a later chunk include the earlier ones. After
    // the move the piece is replaced by a fresh one, ready for the next rows.
    auto handOver = [&] {
        piece.lengths = lengths;
        {
            QMutexLocker lock(&chunks.mutex);
            chunks.waiting.push_back(std::move(piece));
        }
        chunks.ready.wakeOne();
        piece = {};
        piece.rows.reserve(Chunk);
    };
    QString message;
    const bool ok = ListLoader::runStatement(db, rows.text, rows.values, [&](const Statement &st) {
        // Comes before the skip test, so documents listed already still count in the lengths of
        // the whole list.
        ListLoader::takeLengths(lengths, st, ListQuery::RowColumnCount);
        if (skip.contains(st.int64(ListQuery::ColID)))
            return;
        piece.rows.capture(st);
        // 600 rows go over as 250, 250 and, by the call after the statement, 100.
        if (piece.rows.count() >= Chunk)
            handOver();
    }, &message);
    // The last rows, and the lengths of the whole list.
    handOver();
    {
        QMutexLocker lock(&chunks.mutex);
        // Set under the mutex, so that the task cannot miss it between testing the flag and
        // starting to wait.
        chunks.ended = true;
    }
    chunks.ready.wakeOne();
    // Not begun yet (the pool busy): it runs here now.
    maker.waitForFinished();
    // Comes after the wait: ended earlier, the rest could report End to the window while the last
    // chunks were still being made.
    rest.finish(ok, message);
    if (!ok && error)
        *error = message;
    return ok;
}

void ListRest::begin()
{
    QMutexLocker lock(&m_mutex);
    m_begun = true;
}

void ListRest::put(std::vector<ListRowMaker::MadeRow> &rows, const Lengths &lengths)
{
    bool wakeNow = false;
    const bool any = !rows.empty();
    {
        QMutexLocker lock(&m_mutex);
        // Empty chunks are not queued, so the front chunk has a row to give whenever the queue is
        // not empty.
        if (any)
            m_rows.push_back(std::move(rows));
        // Replaced rather than merged, since the lengths of each chunk already cover everything
        // read before it.
        m_lengths = lengths;
        // Clearing the flag here gives one wake for each Waiting answer. A chunk without rows
        // leaves the flag set, as the window would find nothing to take.
        wakeNow = any && std::exchange(m_waiting, false);
    }
    rows = {};
    // Called after the lock is released, so that wake may itself call take without blocking on the
    // mutex.
    if (wakeNow && wake)
        wake();
}

void ListRest::finish(bool ok, const QString &error)
{
    bool wakeNow = false;
    {
        QMutexLocker lock(&m_mutex);
        m_finished = true;
        if (!ok && m_ok) {
            m_ok = false;
            m_error = error;
        }
        // Unlike put, this wakes the window even without new rows, because it has to learn of the
        // end.
        wakeNow = std::exchange(m_waiting, false);
    }
    if (wakeNow && wake)
        wake();
}

ListRest::Take ListRest::take(int count, std::vector<ListRowMaker::MadeRow> *out, Lengths *lengths, QString *error)
{
    out->clear();
    QMutexLocker lock(&m_mutex);
    *lengths = m_lengths;
    // A failure counts before rows still queued: the window gets End and the message at once.
    if (!m_ok) {
        if (error)
            *error = m_error;
        return Take::End;
    }
    size_t wanted = size_t(std::max(count, 0));
    if (wanted > 0)
        out->reserve(wanted);
    while (wanted > 0 && !m_rows.empty()) {
        std::vector<ListRowMaker::MadeRow> &front = m_rows.front();
        // With m_front at 200 in a chunk of 250 and 100 rows wanted, 50 come from this chunk and
        // 50 from the next, where m_front then stands at 50.
        const size_t n = std::min(wanted, front.size() - m_front);
        for (size_t i = 0; i < n; ++i)
            out->push_back(std::move(front[m_front + i]));
        m_front += n;
        wanted -= n;
        if (m_front == front.size()) {
            m_rows.pop_front();
            m_front = 0;
        }
    }
    // Rows go out even when the read has finished; End follows at a later call that finds the
    // queue empty.
    if (!out->empty())
        return Take::Rows;
    if (m_finished)
        return Take::End;
    // Set under the same lock as the look at the queue, so rows put right afterwards see the flag
    // and wake the window.
    m_waiting = true;
    return Take::Waiting;
}

bool ListRest::begun() const
{
    QMutexLocker lock(&m_mutex);
    return m_begun;
}

bool ListRest::finished() const
{
    QMutexLocker lock(&m_mutex);
    return m_finished;
}

// ---------------------------------------------------------------- slices

int ListSlices::next(qint64 spentNs, int reads) const
{
    // Without a time the slice is one read of MaxRows; the second call gives 0 and ends it.
    if (m_timeNs <= 0)
        return reads == 0 ? MaxRows : 0;
    if (m_nsPerRow <= 0)
        return reads == 0 ? FirstRows : 0;
    // A read takes no more than its share of the slice: a read that runs
    // longer than foreseen (the thread was put aside on a busy machine)
    // then holds the window for that share, not for the whole slice.
    const double left = std::min(double(m_timeNs - spentNs), double(m_timeNs) / ReadsPerSlice);
    // With a slice of 40 ms and 20 µs a row, a read gets at most 10 ms, so 500 rows. After 35 ms
    // the 5 ms left allow 250; after 39.8 ms only 10 fit, fewer than MinRows, and the slice ends.
    // An overrun slice has a negative time left and fits none.
    const double fit = left > 0 ? left / m_nsPerRow : 0;
    // Capped while still a double, because a very small cost per row could give a quotient beyond
    // the int range.
    const int rows = fit >= MaxRows ? MaxRows : int(fit);
    if (reads == 0)
        return std::max(rows, int(MinRows));
    return rows < MinRows ? 0 : rows;
}

// From 20 µs a row, a read at 30 µs sets the cost to 30, while one at 10 µs brings it down to 15.
void ListSlices::took(int rows, qint64 ns)
{
    if (rows <= 0)
        return;
    // At least 1 ns is assumed, because a cost of 0 would mean that it is not known.
    const double perRow = double(std::max<qint64>(ns, 1)) / rows;
    // A read that grew slower counts at once; a faster one by half.
    m_nsPerRow = m_nsPerRow <= 0 || perRow > m_nsPerRow ? perRow : (m_nsPerRow + perRow) / 2;
}

// ---------------------------------------------------------------- amounts

void ListAmounts::clear()
{
    m_units.clear();
    m_currency.clear();
    m_codes.clear();
    m_codeIndex.clear();
}

// Stores each distinct currency text once and gives rows its index: EUR, USD, EUR become codes 0,
// 1, 0. Must be called once for each row added, or the positions no longer match the store's rows.
void ListAmounts::append(const QString &currency, KtAmount amount)
{
    auto found = m_codeIndex.constFind(currency);
    quint32 code;
    if (found == m_codeIndex.constEnd()) {
        code = quint32(m_codes.size());
        m_codes << currency;
        m_codeIndex.insert(currency, code);
    } else {
        code = found.value();
    }
    m_units.push_back(amount.units());
    m_currency.push_back(code);
}

CurrencyTotals ListAmounts::selected(const ListRowStore &store) const
{
    std::vector<qint64> sums(size_t(m_codes.size()), 0);
    // Tells a currency whose selected amounts cancel out to 0, which still gets an entry, from one
    // without a selected row, which gets none.
    std::vector<bool> used(size_t(m_codes.size()), false);
    CurrencyTotals totals;
    // The smaller count keeps the index valid on both sides when the store and the amounts differ
    // in length.
    const int known = std::min(count(), store.ListCount());
    for (int row = 0; row < known && store.SelCount() > 0; ++row) {
        if (!store.Selected(row))
            continue;
        const quint32 code = m_currency[size_t(row)];
        sums[code] += m_units[size_t(row)];
        used[code] = true;
    }
    for (size_t c = 0; c < sums.size(); ++c) {
        if (used[c])
            totals[m_codes[qsizetype(c)]] += KtAmount::fromUnits(sums[c]);
    }
    for (int row = known; row < store.ListCount(); ++row) {
        if (store.Selected(row))
            totals[store.Cell(row, 12)] += KtFormat::KtFormat(store.Cell(row, 6).remove(QLatin1Char('\'')));
    }
    return totals;
}

// ---------------------------------------------------------------- appender

QSet<QString> ListAppender::countingBooksOf(const NoCaseMap<bool> &varTotal)
{
    QSet<QString> codes;
    for (auto it = varTotal.constBegin(); it != varTotal.constEnd(); ++it) {
        // Upper-cased to match append, which upper-cases the row's code before looking it up.
        if (it.value())
            codes.insert(it.key().toUpper());
    }
    return codes;
}

bool ListAppender::append(ListRowStore &store, const ListRecord &record)
{
    return append(store, ListRowMaker::made(record, now, use4Digits, dates));
}

bool ListAppender::append(ListRowStore &store, ListRowMaker::MadeRow &&row)
{
    // The row goes in first, so that LastIndex below names it. Only the cells are moved out; the
    // ID, currency and amount are still read afterwards.
    if (addRow)
        addRow(std::move(row.cells));
    else
        store.AddPacked(std::move(row.cells));
    const int n = store.LastIndex();
    const KtAmount amount = KtAmount::fromDouble(row.amount);
    if (totals && countingBooks.contains(row.typ.toUpper()))
        (*totals)[row.currency] += amount;
    // Done for rows of books that do not count as well, since the amounts are found by row index
    // and a gap would shift those after it.
    if (amounts)
        amounts->append(row.currency, amount);

    // With several remembered rows the former current one is merely marked like the others;
    // ListIndex is set only when it is the single one remembered.
    if (!rememberedSelected.isEmpty()) {
        if (rememberedSelected.contains(row.id) || row.id == rememberedCurrent) {
            store.Selected(n, true);
            return true;
        }
    } else if (!rememberedCurrent.isEmpty() && row.id == rememberedCurrent) {
        store.ListIndex(n);
        return true;
    }
    return false;
}
