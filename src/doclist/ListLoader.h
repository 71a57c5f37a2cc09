#pragma once
// Loading the document list. The first rows come from one statement limited
// to them, so they show at once. The rest comes in one of two ways:
//
// - Behind the window (a large archive): the list's reader reads every row
//   of the list in list order in one statement (ListQuery::rowsStatement),
//   leaving out those already listed; a task beside it makes them into the
//   list's rows, packed as the list keeps them, and puts them in a ListRest
//   as they come, in the statement's order; the window adds them from there
//   slice by slice. Once anything is
//   written after the window asked for them (its connection's data version
//   moved, or it holds an uncommitted write), the rows still to take are
//   read again by their IDs at each slice, as below.
// - In place: once, the IDs of the whole list are read in list order
//   (leaving out those already listed), and the rest is read from them by
//   position, slice by slice.
//
// Slices therefore never repeat or skip a document, whatever their size and
// whatever is written between two slices: a document deleted meanwhile gives
// no row, a document changed meanwhile shows its new values at its place,
// and no statement stays open between slices.
//
// The texts' lengths come with the rows and the IDs: the longest company,
// reference, category and amount of everything read so far.
//
// ListAppender turns the records into rows of a row store, adds the amounts
// of the books that count into the currency totals, keeps each row's amount
// for the totals of a selection, and selects the remembered rows again.

#include "doclist/ListQuery.h"
#include "doclist/ListRowMaker.h"
#include "doclist/ListTypes.h"
#include "platform/NoCaseMap.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Database;
class ListRowStore;
class Statement;

// The rest of a list read behind the window, handed to the window: the
// reader puts rows in (read), in the order of the list's statement, and the
// window takes them in that order (take). Either side may run on its own
// thread.
class ListRest
{
public:
    using Lengths = std::array<int, ListQuery::RowLengthCount>;
    // How many rows the reader puts in at a time.
    static constexpr int Chunk = 250;

    // How the reader makes the rows: as the window's appender would (its
    // now and use4Digits).
    struct Making
    {
        QDateTime now;
        bool use4Digits = false;
    };
    // Reads the rows of the statement (ListQuery::rowsStatement) in its own
    // order, leaving out the documents of skip, makes them into rows of the
    // list and puts them into rest as they come, then ends it (finish).
    // While the statement steps, a task of the program's pool makes the
    // rows of the chunks it has read. false with the database's message
    // when the statement fails.
    static bool read(Database &db, const ListQuery::Sql &rows, const QSet<qint64> &skip, const Making &making,
                     ListRest &rest, QString *error);

    // The reader's side: begin, put the rows in their order with the
    // lengths of every row read so far, finish.
    void begin();
    void put(std::vector<ListRowMaker::MadeRow> &rows, const Lengths &lengths);
    void finish(bool ok, const QString &error);

    // The window's side. Moves up to count rows to out (emptied first) and
    // the lengths of every row read so far to lengths. Rows when it moved
    // some; Waiting when none is there yet (wake is called once more come or
    // the read ends); End when every row was taken, or the read failed
    // (error holds why).
    enum class Take { Rows, Waiting, End };
    Take take(int count, std::vector<ListRowMaker::MadeRow> *out, Lengths *lengths, QString *error);
    // The reader has begun (begin was called).
    bool begun() const;
    // The read has ended and every row it put in was taken or not.
    bool finished() const;

    // Called on the reader's side when rows come, or the read ends, while
    // the window waits for them. Set before the read begins.
    std::function<void()> wake;

private:
    mutable QMutex m_mutex;
    // Rows in the chunks put, the first one taken from m_front on.
    std::deque<std::vector<ListRowMaker::MadeRow>> m_rows;
    size_t m_front = 0;
    Lengths m_lengths{};
    QString m_error;
    bool m_begun = false;
    bool m_finished = false;
    bool m_ok = true;
    bool m_waiting = false;
};

class ListLoader
{
public:
    // Longest texts, in characters as the database counts them.
    using Lengths = std::array<int, ListQuery::RowLengthCount>;

    // Reads the first rows (ListQuery::firstRowsStatement) and hands each to
    // take, in list order. false with the database's message on failure.
    bool first(Database &db, const ListQuery::Sql &firstRows, const std::function<void(const ListRecord &)> &take,
               QString *error);
    // The IDs of a whole list in list order, and the longest texts of it.
    struct Ids
    {
        std::vector<qint64> ids;
        Lengths lengths{};
    };

    // The same in two steps, for reading the first rows on another
    // connection: readFirst runs the statement anywhere (it touches no
    // loader), adoptFirst takes its rows as first() would have, handing each
    // to take.
    struct First
    {
        std::vector<ListRecord> rows;
        Lengths lengths{};
        QList<ListQuery::Sql> ran;   // the statements run, in order
        // The rows are the whole list: the statement that read them gave
        // fewer than it was asked for, or the walk along the index covered
        // every document. Nothing is left to read after them.
        bool whole = false;
        // The IDs of the whole list, when the rows were read from them and
        // more are left (see readFirst with ids).
        std::optional<Ids> ids;
    };
    static bool readFirst(Database &db, const ListQuery::Sql &firstRows, First *out, QString *error);
    // The first rows through byIndex (ListQuery::firstRowsByIndex) when it
    // gives limit rows, else through firstRows; limit is the number of rows
    // both ask for (0: unknown, and the rows are never taken as the whole
    // list).
    static bool readFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex, int limit,
                          const ListQuery::Sql &firstRows, First *out, QString *error);
    // The same, and when byIndex gives fewer rows, they are still the list's
    // first rows if complete (ListQuery::firstRowsByIndexComplete) answers 1:
    // the walk covered every document, and firstRows does not run.
    static bool readFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                          const std::optional<ListQuery::Sql> &complete, int limit, const ListQuery::Sql &firstRows,
                          First *out, QString *error);
    // The walk along the index alone: true when byIndex gives limit rows or
    // complete says it covered every document (the rows in out, whole in the
    // second case); false when the list's first rows need the statement
    // that passes over every selected document (no index, fewer rows found,
    // or the walk failed: then *error holds the database's message).
    static bool walkFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                          const std::optional<ListQuery::Sql> &complete, int limit, First *out, QString *error);
    // The same for a list whose first rows cost a pass over every selected
    // document when the walk does not give them (a search of the extracted
    // texts): then the IDs of the whole list (ListQuery::idsStatement) are
    // read instead of firstRows, and the first limit rows by them; the IDs
    // come with the rows, so that the pass runs once for the whole list.
    static bool readFirst(Database &db, const std::optional<ListQuery::Sql> &byIndex,
                          const std::optional<ListQuery::Sql> &complete, int limit, const ListQuery::Sql &firstRows,
                          const std::optional<ListQuery::Sql> &ids, First *out, QString *error);
    // The same on this loader, as first() does (each statement run is seen
    // by trace).
    bool first(Database &db, const std::optional<ListQuery::Sql> &byIndex,
               const std::optional<ListQuery::Sql> &complete, int limit, const ListQuery::Sql &firstRows,
               const std::function<void(const ListRecord &)> &take, QString *error);
    // Takes the rows read (the statements run are seen by trace). Rows that
    // are the whole list leave the loader started with no ID to read, and
    // rows read with the IDs of the whole list leave it started with those
    // IDs, as adopt() does: the IDs' statement, which would pass over every
    // selected document again, is not run.
    void adoptFirst(const First &first, const std::function<void(const ListRecord &)> &take);

    // Reads the IDs of the whole list (ListQuery::idsStatement), leaving out
    // the documents listed already (by first(), and from a rest let go of). false (and no IDs) with the database's
    // message when the statement fails.
    bool start(Database &db, const ListQuery::Sql &ids, QString *error);

    // The same in two steps, for reading the IDs on another connection:
    // readIds runs the statement anywhere (it touches no loader), adopt
    // takes its result as start() would have.
    static bool readIds(Database &db, const ListQuery::Sql &ids, Ids *out, QString *error);
    void adopt(Ids &&ids);
    // The keys (RowKey) of the documents whose text is not read yet
    // (ListQuery::textNotReadStatement), read anywhere. false (and no keys)
    // on an archive without the index of those rows, which would need a
    // pass over every text, and when the statement fails (the message in
    // *error).
    static bool readTextNotRead(Database &db, QSet<QString> *keys, QString *error);
    void clear();
    bool isStarted() const { return m_started; }
    // IDs still to read after the first rows.
    int count() const { return int(m_ids.size()); }
    // The IDs listed by first(): the reader leaves them out of the rest.
    const QSet<qint64> &firstIds() const { return m_firstIds; }

    // Reads the documents at positions from to from + count - 1 of the
    // remaining IDs (fewer at their end) and hands each existing one to take,
    // in list order. false with the database's message on failure.
    bool read(Database &db, int from, int count, const std::function<void(const ListRecord &)> &take,
              QString *error);

    // The rest read behind the window: slices take its rows (takeRest)
    // instead of reading them by ID.
    void adoptRest(std::shared_ptr<ListRest> rest);
    bool hasRest() const { return bool(m_rest); }
    const std::shared_ptr<ListRest> &rest() const { return m_rest; }
    // Something was written since the rest was asked for: its rows still to
    // take are read again by their IDs through the window's connection.
    void restChanged() { m_restById = true; }
    bool restById() const { return m_restById; }
    // Takes up to count rows of the rest and hands each to takeMade as the
    // reader made it, in list order; once something was written since
    // (restChanged), reads them again by their IDs and hands each to take
    // instead. *taken: the rows taken from the rest (documents gone since
    // give none). End with the reader's message in *error when its read
    // failed.
    ListRest::Take takeRest(Database &db, int count, const std::function<void(const ListRecord &)> &take,
                            const std::function<void(ListRowMaker::MadeRow &&)> &takeMade, int *taken,
                            QString *error);
    // Lets go of the rest; what it listed so far is left out by start().
    void dropRest();

    // The longest texts of everything read so far.
    Lengths lengths() const { return m_lengths; }
    // The longest texts of a whole result (ListQuery::lengthsStatement).
    bool readLengths(Database &db, const ListQuery::Sql &statement, QString *error);

    // The 13 text lengths of the list's columns: company (1), reference (2),
    // category (3), the amount's plus one (6), and the length of today's
    // date for the date columns (4, 5, 7, 8).
    static std::array<int, 13> columnLengths(const Lengths &lengths, const QDateTime &now, bool use4Digits);

    // Sees every statement before it runs (text and values), for measuring.
    std::function<void(const QString &sql, const QVariantList &values)> trace;

private:
    // Runs a statement (seen by trace first) and hands each row to row.
    // false with the database's message when it fails.
    bool run(Database &db, const QString &sql, const QVariantList &values,
             const std::function<void(const Statement &)> &row, QString *error);
    static bool runStatement(Database &db, const QString &sql, const QVariantList &values,
                             const std::function<void(const Statement &)> &row, QString *error);
    void takeLengths(const Statement &st, int firstColumn);
    // The IDs at positions from to end - 1 as one JSON array text
    // (ListQuery::rowsByIdsStatement's value).
    static QString idsArray(const std::vector<qint64> &ids, size_t from, size_t end);
    static void takeLengths(Lengths &lengths, const Statement &st, int firstColumn);
    void merge(const Lengths &lengths);
    bool readByIds(Database &db, const std::vector<qint64> &ids, const std::function<void(const ListRecord &)> &take,
                   QString *error);
    friend class ListRest;

    std::vector<qint64> m_ids;
    QSet<qint64> m_firstIds;        // listed already: left out of the IDs
    std::shared_ptr<ListRest> m_rest;
    std::vector<qint64> m_restTaken; // IDs taken from the rest
    std::vector<ListRowMaker::MadeRow> m_restRows;
    bool m_restById = false;
    Lengths m_lengths{};
    bool m_started = false;
};

// The sizes of the reads that make one slice of the list, so that a slice
// holds the window for about its time, whatever a row costs on this archive
// and this machine: a read takes as many rows as the time left allows at
// the cost per row of the reads before, and at most a quarter of the
// slice's time. A slice's first read takes at least
// MinRows rows (every slice moves on); a later one that would take fewer
// ends the slice. Without a time (0) a slice is one read of MaxRows rows.
class ListSlices
{
public:
    static constexpr int MinRows = 25;
    static constexpr int MaxRows = 1500;
    static constexpr int FirstRows = 100;   // the first read, its cost unknown
    static constexpr int ReadsPerSlice = 4; // a read takes at most this share of the slice's time

    explicit ListSlices(qint64 timeNs = 0) : m_timeNs(timeNs) {}
    qint64 timeNs() const { return m_timeNs; }
    // The rows of the next read of a slice that has run spentNs and read
    // reads times so far; 0: the slice is over.
    int next(qint64 spentNs, int reads) const;
    // A read of rows rows took ns.
    void took(int rows, qint64 ns);
    // The costs of another load are not known yet.
    void forget() { m_nsPerRow = 0; }

private:
    qint64 m_timeNs = 0;
    double m_nsPerRow = 0;   // 0: not known
};

// The amount and currency of every row, by row index, so that the totals of
// a selection are summed without reading the displayed amounts back.
class ListAmounts
{
public:
    void clear();
    // The next row's amount (rows are added in order).
    void append(const QString &currency, KtAmount amount);
    int count() const { return int(m_units.size()); }
    // Totals of the selected rows of the store, by currency. Rows the store
    // holds beyond the known ones are read from their cells 6 and 12 (the
    // amount as shown, its "'" group marks dropped).
    CurrencyTotals selected(const ListRowStore &store) const;

private:
    std::vector<qint64> m_units;
    std::vector<quint32> m_currency;
    QStringList m_codes;
    QHash<QString, quint32> m_codeIndex;
};

class ListAppender
{
public:
    QDateTime now;                   // decides the warranty marks
    bool use4Digits = false;
    QSet<QString> countingBooks;     // upper-cased codes of the books that count in totals
    QString rememberedCurrent;       // ID of the current row before the reload
    QSet<QString> rememberedSelected;// IDs of the rows selected before (when several were)
    CurrencyTotals *totals = nullptr;
    ListAmounts *amounts = nullptr;
    ListRowMaker::DateTexts *dates = nullptr; // kept for one load
    // Adds a packed row (the list control's AddPacked); when unset the
    // store adds it itself.
    std::function<void(ListRowStore::Packed &&)> addRow;

    // The books whose documents count in the totals, from the book table's
    // flags (codes matched whatever their letter case).
    static QSet<QString> countingBooksOf(const NoCaseMap<bool> &varTotal);

    // Appends the record's row; true when the row was selected again. With
    // several remembered rows every one of them is marked selected, the
    // others staying as they are; with one, it becomes the one selected row.
    bool append(ListRowStore &store, const ListRecord &record);
    // The same for a row made already (made with this appender's now and
    // use4Digits).
    bool append(ListRowStore &store, ListRowMaker::MadeRow &&row);
};
