// The list page's document list: its query and first load, the slices that
// follow, the default order, the status line and the source list's document
// counts. The work is done by the GUI-free classes of this folder
// (ListQuery, ListLoader, ListStatus, ListCounts); the part holds the
// list's state and controls.

#include "mainwindow/ListPagePart.h"

#include "app/WindowState.h"

#include "app/KtModule.h"
#include "app/InputHold.h"
#include "app/KtMsgDialog.h"
#include "controls/BusySign.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/MenuButton.h"
#include "doclist/FreeBehind.h"
#include "doclist/KtListBox.h"
#include "doclist/KtInfoList.h"
#include "doclist/ListCounts.h"
#include "doclist/ListLoader.h"
#include "doclist/ListReader.h"
#include "doclist/ListStatus.h"
#include "doclist/StatusMeasure.h"
#include "mainwindow/ToolbarPart.h"
#include "platform/Behind.h"
#include "platform/ModeTimer.h"
#include "store/StoreText.h"
#include "store/WriteAside.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int FirstRows = 100;
// A tick of the slice timer reads rows for about this long, so the window
// answers between two slices whatever a row costs (ListSlices).
constexpr qint64 SliceTimeNs = 10'000'000;
// From this many documents (the highest document ID) the passes over every
// document (the IDs of a whole list, the source list's counts, the trash
// flags an older archive lacks) run on the list's reader: on 100,000
// documents each takes over 100 ms, and on 10,000 the first opening of an
// older archive ran them all in one turn of the event loop for 110-125 ms.
// Below it they take a few milliseconds and run in place, so the counts show
// with the first rows.
constexpr qint64 BackgroundFrom = 5000;
// The first rows are looked for along the order's index among this many of
// the first documents of the order (ListQuery::firstRowsByIndex): enough
// for a selection that holds one document in 40 (a two-word search), and a
// few milliseconds on 100,000 documents where nothing is found.
constexpr int IndexWindow = 4000;
// How long a list read behind the window rests before the memory freed by
// its threads is given back.
constexpr int GiveBackAfterMs = 500;

bool sameCondition(const std::optional<SqlFilter> &a, const std::optional<SqlFilter> &b)
{
    return a.has_value() == b.has_value() && (!a || (a->sql == b->sql && a->values == b->values));
}

} // namespace

struct ListPagePart::ListState
{
    enum class Slice { Read, Waiting, End };

    ListState()
    {
        giveBack.setSingleShot(true);
        giveBack.setInterval(GiveBackAfterMs);
        QObject::connect(&giveBack, &QTimer::timeout, &giveBackFreeMemory);
    }

    ListLoader loader;
    std::unique_ptr<ListReader> reader;   // made on first use
    qint64 backgroundFrom = BackgroundFrom;
    ListSlices slices{SliceTimeNs};
    QDateTime now;                 // of the load
    bool inPlace = false;          // the rest of the list is wanted now
    ListAmounts amounts;
    ListCounts::Cache counts;
    ListRowMaker::DateTexts dates;  // for one load
    ListQuery::Selection selection; // what the load lists, in which order
    QString orderBy;
    bool sourceListPaint = false;  // the source list is painted anew once the first rows show
    bool reported = false;         // the load's failure was told already
    bool failed = false;           // the load cannot go on

    ListAppender appender(ListPagePart &m, const QDateTime &now)
    {
        ListAppender a;
        a.now = now;
        a.use4Digits = m.state.Use4Digits;
        a.countingBooks = ListAppender::countingBooksOf(m.m_links.booksCounted());
        a.rememberedCurrent = m.myItemIndex;
        a.rememberedSelected = m.myItemSelected;
        a.totals = &m.CurrencyTotal;
        a.amounts = &amounts;
        a.dates = &dates;
        KtListBox *list = m.KtListItems;
        a.addRow = [list](ListRowStore::Packed &&row) { list->AddPacked(std::move(row)); };
        return a;
    }

    // Whether the first rows' statement passes over every selected
    // document, searching the extracted texts (searchesTexts) or sorting
    // them all for an order the archive has no index for yet (an older
    // archive whose indexes are being made), on a large archive. It runs on
    // the reader, where the window need not wait for it and a newer load
    // interrupts it.
    bool firstBehind(ListPagePart &m)
    {
        return !knownEmpty && !inPlace && selection.given.isEmpty() && large(m) && (searchesTexts() || lacksOrderIndex(m));
    }

    bool searchesTexts() const
    {
        return selection.given.isEmpty() && selection.searchAll
               && !ListQuery::searchWords(selection.searchText).isEmpty();
    }

    // The order has an index in archives that hold the list's indexes, and
    // this one lacks it.
    bool lacksOrderIndex(ListPagePart &m)
    {
        return ListQuery::orderIndexStatement(orderBy) && !firstByIndex(m);
    }

    bool firstWaiting() const { return reader && reader->isWaiting(ListReader::First); }

    // Whether the list still looks for its rows: the reader reads its first
    // rows, or a search of the extracted texts has not ended (its IDs are
    // still read, or the rest of its rows still comes).
    bool searching(const ListPagePart &m) const
    {
        if (!m.db.isOpen())
            return false;
        return firstWaiting()
               || (searchesTexts() && ((reader && reader->isWaiting(ListReader::Ids)) || m.SearchOffset != 0));
    }

    // The busy sign in the middle of the list while it still looks
    // (searching), so that a list still empty does not look like one that
    // found nothing; the status line follows it.
    QPointer<BusySign> sign;

    void showSearching(ListPagePart &m)
    {
        const bool on = searching(m);
        if (!sign) {
            if (!on)
                return;
            sign = new BusySign(m.KtListItems);
            sign->setObjectName(QStringLiteral("ListSearchSign"));
            sign->hide();
        }
        if (on == sign->isOn())
            return;
        if (on) {
            sign->centre();
            sign->raise();
            sign->ON();
            sign->show();
        } else {
            sign->OFF();
            sign->hide();
            // The status line now says what was found.
            m.SubCurrencyTotal();
        }
    }

    // Asks the reader for the first rows of the load when they are read
    // behind the window (firstBehind); false when they are read in place.
    bool askFirstBehind(ListPagePart &m)
    {
        if (!firstBehind(m))
            return false;
        const auto sql = ListQuery::firstRowsStatement(selection, orderBy, FirstRows);
        if (!sql)
            return false;
        const auto byIndex = firstByIndex(m);
        // Where the walk along the index does not give them, the pass over
        // every text that finds them reads the IDs of the whole list too:
        // its answer says whether the whole list is empty.
        readFirstBehind(m, byIndex, complete(byIndex), *sql,
                        searchesTexts() ? ListQuery::idsStatement(selection, orderBy) : std::nullopt);
        if (searchesTexts() && loadStamp)
            nothingFound.reading(selection, *loadStamp);
        return true;
    }

    // A walk over every document of a small archive is the whole answer.
    std::optional<ListQuery::Sql> complete(const std::optional<ListQuery::Sql> &byIndex) const
    {
        return byIndex ? ListQuery::firstRowsByIndexComplete(orderBy, IndexWindow) : std::nullopt;
    }

    // The first rows of the load; true in *restored when a remembered row was
    // selected again. false when they come later from the reader (then
    // shown by listFirstShown); mayAskBehind false when the reader was
    // considered already (askFirstBehind).
    bool first(ListPagePart &m, const QDateTime &now, bool *restored, bool mayAskBehind = true)
    {
        if (mayAskBehind && askFirstBehind(m))
            return false;
        if (knownEmpty) {
            // The whole list, read from nothing.
            ListLoader::First none;
            none.whole = true;
            loader.adoptFirst(none, [](const ListRecord &) {});
            return true;
        }
        const auto sql = ListQuery::firstRowsStatement(selection, orderBy, FirstRows);
        if (!sql)
            return true;
        const auto byIndex = firstByIndex(m);
        const auto complete = this->complete(byIndex);
        ListAppender a = appender(m, now);
        const auto take = [&](const ListRecord &r) {
            if (a.append(m.KtListItems->Items, r))
                *restored = true;
        };
        QString error;
        // On a large archive, where the order has an index, only the walk
        // along it runs here. Where it does not give the first rows (a row
        // of the source list that holds few documents, such as the trash
        // after a command emptied it), the statement that finds them passes
        // over every document, with pages a write has just made cold: the
        // reader runs it, and the list shows that it looks meanwhile.
        if (byIndex && !inPlace && selection.given.isEmpty() && large(m)) {
            ListLoader::First walked;
            if (ListLoader::walkFirst(firstConnection(m), byIndex, complete, FirstRows, &walked, &error)) {
                loader.adoptFirst(walked, take);
                return true;
            }
            if (loader.trace) {
                for (const ListQuery::Sql &ran : walked.ran)
                    loader.trace(ran.text, ran.values);
            }
            readFirstBehind(m, std::nullopt, std::nullopt, *sql, std::nullopt);
            return false;
        }
        if (!loader.first(firstConnection(m), byIndex, complete, FirstRows, *sql, take, &error))
            fail(m, error);
        return true;
    }

    // On a large archive the first rows are read through a read-only
    // connection of this thread kept for them: the slices that read the
    // rest of a long list through the window's connection push every page
    // out of that connection's cache, so each reload (a save, a node switch)
    // would read the first rows' pages from the file again. The window's
    // connection reads them while it has anything uncommitted.
    Database firstDb;
    quint64 firstSetups = 0;

    Database &firstConnection(ListPagePart &m)
    {
        if (!large(m))
            return m.db;
        const quint64 setups = ListReader::setupGeneration();
        if (firstDb.isOpen() && firstDb.path() == m.db.path() && firstSetups == setups)
            return firstDb;
        firstDb.close();
        // Room for the pages of a walk along the order's index (IndexWindow
        // documents, a page or so each), so that they stay read from one
        // reload to the next.
        if (!ListReader::openReady(firstDb, m.db.path())
            || !firstDb.exec(QStringLiteral("PRAGMA cache_size=-16384"))) {
            firstDb.close();
            return m.db;
        }
        firstSetups = setups;
        return firstDb;
    }

    // Whether the archive has an index for the order's key, asked again
    // only when its schema has changed (an index is built after an opening).
    struct OrderIndex
    {
        QVariant key;
        qint64 schema = -1;
        bool has = false;
    } orderIndex;

    // The first rows along the order's index, when the archive has one.
    std::optional<ListQuery::Sql> firstByIndex(ListPagePart &m)
    {
        const auto hasIndex = ListQuery::orderIndexStatement(orderBy);
        if (!hasIndex || !m.db.isOpen())
            return std::nullopt;
        const qint64 schema = m.db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
        const QVariant key = hasIndex->values.value(0);
        if (orderIndex.schema != schema || orderIndex.key != key) {
            orderIndex.has = m.db.scalar(hasIndex->text, hasIndex->values).toInt() == 1;
            orderIndex.key = key;
            orderIndex.schema = schema;
        }
        if (!orderIndex.has)
            return std::nullopt;
        return ListQuery::firstRowsByIndex(selection, orderBy, FirstRows, IndexWindow);
    }

    void readFirstBehind(ListPagePart &m, const std::optional<ListQuery::Sql> &byIndex,
                         const std::optional<ListQuery::Sql> &complete, const ListQuery::Sql &sql,
                         const std::optional<ListQuery::Sql> &ids)
    {
        auto read = std::make_shared<ListLoader::First>();
        auto error = std::make_shared<QString>();
        background().run(
            ListReader::First, m.db.path(),
            [byIndex, complete, sql, ids, read, error](Database &db) {
                return ListLoader::readFirst(db, byIndex, complete, FirstRows, sql, ids, read.get(), error.get());
            },
            &m,
            [this, &m, read](bool ok) {
                // A search whose whole list was read is kept in mind when
                // found empty, before any load waiting for it is made.
                nothingFound.readEnded(ok && !failed && read->whole && read->rows.empty());
                // The load was given up meanwhile.
                if (!m.db.isOpen() || m.SearchOffset == 0)
                    return;
                // Keys typed on meanwhile: their load is made now, with
                // nothing to read when this one found nothing.
                if (std::exchange(loadWhenAnswered, false)) {
                    m.SubReadItem();
                    return;
                }
                bool restored = false;
                if (ok) {
                    ListAppender a = appender(m, now);
                    loader.adoptFirst(*read, [&](const ListRecord &r) {
                        if (a.append(m.KtListItems->Items, r))
                            restored = true;
                    });
                } else {
                    // The reader could not open the archive: read here.
                    inPlace = true;
                    first(m, now, &restored);
                    inPlace = false;
                }
                m.listFirstShown(restored);
                m.SubCurrencyTotal();
                if (KtModule::WinTagsOpen)
                    m.m_links.refreshTagWindow();
                showSearching(m);
            });
    }

    ListReader &background()
    {
        if (!reader)
            reader = std::make_unique<ListReader>();
        return *reader;
    }

    // Whether the passes over every document run on the reader: a large
    // archive in a file, with nothing of this connection left uncommitted
    // (the reader would not see it).
    bool large(ListPagePart &m) const
    {
        if (!m.db.isOpen() || m.db.inTransaction() || m.db.path().isEmpty()
            || m.db.path() == QLatin1String(":memory:"))
            return false;
        return highestId(m) >= backgroundFrom;
    }

    // The highest document ID, asked again only once the archive has
    // changed: every list request asks whether the archive is large, and
    // the statement costs more than reading the first rows' pages. The data
    // version of the window's connection grows with each of its commits,
    // and with the commits of other connections once it reads after them;
    // another connection or file asks again too.
    struct Highest
    {
        qint64 id = 0;
        const sqlite3 *connection = nullptr;
        QString path;
        unsigned version = 0;
        bool known = false;
    };
    mutable Highest highest;

    qint64 highestId(ListPagePart &m) const
    {
        unsigned version = 0;
        if (sqlite3_file_control(m.db.handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
            highest.known = false;
        else if (highest.known && highest.version == version && highest.connection == m.db.handle()
                 && highest.path == m.db.path())
            return highest.id;
        highest.id = m.db.scalar(QStringLiteral("SELECT MAX(ID) FROM Item")).toLongLong();
        highest.connection = m.db.handle();
        highest.path = m.db.path();
        highest.version = version;
        highest.known = !m.db.error();
        return highest.id;
    }

    // Drops the first rows asked of the reader.
    void cancelFirst()
    {
        if (reader)
            reader->cancel(ListReader::First);
        nothingFound.readEnded(false);
        loadWhenAnswered = false;
    }

    // Drops the IDs asked of the reader.
    void cancelIds()
    {
        if (reader)
            reader->cancel(ListReader::Ids);
    }

    // The next rows of the rest of the list: on a large archive those the
    // reader reads behind the window (takeRest), else the documents at
    // positions from … from + count - 1 of the list's IDs, read first when
    // this is the first slice. *taken: the rows the slice moved on by.
    // Waiting until the reader brings rows (the caller stops its ticks;
    // they start again with the rows). End when there is nothing more to
    // read.
    Slice slice(ListPagePart &m, int from, int count, const QDateTime &now, bool *restored, int *taken)
    {
        *taken = count;
        if (failed)
            return Slice::End;
        if (loader.hasRest()) {
            // A listing that wants every row now does not wait for a read
            // still under way: the rest is read here.
            if (!inPlace || loader.rest()->finished())
                return takeRest(m, count, now, restored, taken);
            cancelIds();
            loader.dropRest();
            restHere = true;
        }
        if (!loader.isStarted()) {
            const auto ids = ListQuery::idsStatement(selection, orderBy);
            QString error;
            if (!ids)
                return Slice::End;
            if (!inPlace && !restHere && large(m) && readRestBehind(m))
                return takeRest(m, count, now, restored, taken);
            if (!loader.start(m.db, *ids, &error)) {
                fail(m, error);
                return Slice::End;
            }
            const auto lengths = ListLoader::columnLengths(loader.lengths(), now, m.state.Use4Digits);
            m.KtListItems->SetLength(QList<int>(lengths.begin(), lengths.end()));
        }
        if (from >= loader.count())
            return Slice::End;
        ListAppender a = appender(m, now);
        QString error;
        if (!loader.read(m.db, from, count, [&](const ListRecord &r) {
                if (a.append(m.KtListItems->Items, r))
                    *restored = true;
            }, &error)) {
            fail(m, error);
            return Slice::End;
        }
        return Slice::Read;
    }

    // Asks the reader for the rest of the list now, when it reads it.
    void askRestBehind(ListPagePart &m)
    {
        if (!inPlace && !restHere && !failed && !loader.hasRest() && !loader.isStarted() && large(m))
            readRestBehind(m);
    }

    // The rest of the list is read behind the window (true): the reader
    // puts its rows in list order in a ListRest, which the slices take.
    bool readRestBehind(ListPagePart &m)
    {
        const auto rows = ListQuery::rowsStatement(selection, orderBy);
        const auto version = dataVersion(m);
        if (!rows || !version)
            return false;
        if (loader.trace)
            loader.trace(rows->text, rows->values);
        auto rest = std::make_shared<ListRest>();
        std::weak_ptr<ListRest> weak = rest;
        // Rows came while the ticks waited: they start again.
        rest->wake = [this, &m, weak]() {
            QMetaObject::invokeMethod(&m, [this, &m, weak]() {
                if (const auto r = weak.lock(); r && r == loader.rest() && m.SearchOffset != 0)
                    m.TimerUpdateSearch->start();
            }, Qt::QueuedConnection);
        };
        restVersion = *version;
        restBehind = true;
        giveBack.stop();
        const QSet<qint64> skip = loader.firstIds();
        loader.adoptRest(rest);
        background().run(
            ListReader::Ids, m.db.path(),
            [sql = *rows, skip, making = ListRest::Making{now, m.state.Use4Digits}, rest](Database &db) {
                return ListRest::read(db, sql, skip, making, *rest, nullptr);
            },
            &m,
            [this, &m, rest](bool) {
                // The load was given up meanwhile, or it has ended: the
                // slices can take the last rows before this answer comes,
                // and until it came the busy sign stayed on.
                if (!m.db.isOpen() || m.SearchOffset == 0 || loader.rest() != rest) {
                    showSearching(m);
                    return;
                }
                // The reader could not open the archive: the rest is read
                // here, as on a small archive.
                if (!rest->begun()) {
                    loader.dropRest();
                    restHere = true;
                }
                m.TimerUpdateSearch->start();
            });
        return true;
    }

    // The rows of the rest the reader has brought; read again by ID once
    // anything was written since they were asked for.
    Slice takeRest(ListPagePart &m, int count, const QDateTime &now, bool *restored, int *taken)
    {
        if (!loader.restById()) {
            const auto version = dataVersion(m);
            if (!version || *version != restVersion || m.db.inTransaction())
                loader.restChanged();
        }
        const ListLoader::Lengths before = loader.lengths();
        ListAppender a = appender(m, now);
        QString error;
        const ListRest::Take state = loader.takeRest(
            m.db, count,
            [&](const ListRecord &r) {
                if (a.append(m.KtListItems->Items, r))
                    *restored = true;
            },
            [&](ListRowMaker::MadeRow &&r) {
                if (a.append(m.KtListItems->Items, std::move(r)))
                    *restored = true;
            },
            taken, &error);
        if (loader.lengths() != before) {
            const auto lengths = ListLoader::columnLengths(loader.lengths(), now, m.state.Use4Digits);
            m.KtListItems->SetLength(QList<int>(lengths.begin(), lengths.end()));
        }
        if (!error.isEmpty()) {
            fail(m, error);
            return Slice::End;
        }
        switch (state) {
        case ListRest::Take::Rows:
            return Slice::Read;
        case ListRest::Take::Waiting:
            return Slice::Waiting;
        case ListRest::Take::End:
            break;
        }
        return Slice::End;
    }

    // The data version of the window's connection: it moves with each
    // commit, its own or another connection's (read from the file first).
    static std::optional<unsigned> dataVersion(ListPagePart &m)
    {
        if (!m.db.isOpen())
            return std::nullopt;
        m.db.scalar(QStringLiteral("PRAGMA data_version"));
        unsigned version = 0;
        if (m.db.error()
            || sqlite3_file_control(m.db.handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
            return std::nullopt;
        return version;
    }
    unsigned restVersion = 0;

    // The archive's stamp for a load of the list, or nothing when this
    // connection holds an uncommitted write (another connection does not see
    // it) or the archive is closed.
    static std::optional<ListQuery::ArchiveStamp> stamp(ListPagePart &m)
    {
        if (!m.db.isOpen() || m.db.inTransaction())
            return std::nullopt;
        const auto version = dataVersion(m);
        if (!version)
            return std::nullopt;
        return ListQuery::ArchiveStamp{m.db.path(), m.db.handle(), *version, ListReader::setupGeneration()};
    }
    // The stamp taken as the load began, before anything was read: a write
    // that commits while the load reads moves the archive past it.
    std::optional<ListQuery::ArchiveStamp> loadStamp;
    // The last list found empty, and whether this load's list is one it
    // covers: then nothing is read for it.
    ListQuery::NothingFound nothingFound;
    bool knownEmpty = false;
    // A load asked while the reader passes over the texts for a search it
    // narrows: it is made once that read answers (nothingFound.awaits).
    bool loadWhenAnswered = false;

    bool restHere = false;         // the rest of this load is read in place
    bool restBehind = false;       // the rest of this load was read behind the window
    // Once a list read behind the window has been at rest for a moment, the
    // memory its threads freed is given back (giveBackFreeMemory): at once,
    // a list loaded again would first take the pages back from the system.
    QTimer giveBack;
    void giveBackSoon()
    {
        if (std::exchange(restBehind, false))
            giveBack.start();
    }

    void fail(ListPagePart &m, const QString &error)
    {
        failed = true;
        m.listReport(error);
    }
};

ListPagePart::ListPagePart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), state(state), db(state.db), m_links(std::move(links)),
      m_list(std::make_unique<ListState>())
{
}

ListPagePart::~ListPagePart() = default;

void ListPagePart::archiveOpened()
{
    m_list->nothingFound.forget();
    m_list->loadWhenAnswered = false;
    m_list->counts.clear();
    m_list->orderIndex = {};
    m_list->highest = {};
    m_list->firstDb.close();
}

void ListPagePart::archiveClosed()
{
    TimerUpdateSearch->stop();
    if (m_list->reader) {
        for (int c = 0; c < ListReader::ChannelCount; ++c)
            m_list->reader->cancel(ListReader::Channel(c));
        // Its kept connection lets go of the file.
        m_list->reader->release();
    }
    m_list->nothingFound.forget();
    m_list->loadWhenAnswered = false;
    m_list->counts.clear();
    m_list->orderIndex = {};
    m_list->highest = {};
    m_list->firstDb.close();
    m_list->loader.clear();
    m_list->amounts.clear();
    KtListItems->DeleteAllRows();
    KtListItems->setTextNotRead({});
    if (std::exchange(m_list->sourceListPaint, false))
        m_links.repaintSourceList();
    CurrencyTotal.clear();
    CurrencySel.clear();
    SearchOffset = 0;
    m_list->showSearching(*this);
}

void ListPagePart::setListTrace(std::function<void(const QString &sql, const QVariantList &values)> trace)
{
    if (m_list)
        m_list->loader.trace = std::move(trace);
}

void ListPagePart::setListBackgroundFrom(qint64 documents)
{
    if (m_list)
        m_list->backgroundFrom = documents;
}

bool ListPagePart::listCountsWaiting() const
{
    return m_list && m_list->reader && m_list->reader->isWaiting(ListReader::Counts);
}

bool ListPagePart::listReadBehind(int channel, std::function<bool(Database &)> work, std::function<void(bool)> done)
{
    if (!m_list || channel < 0 || channel >= ListReader::ChannelCount || !m_list->large(*this))
        return false;
    m_list->background().run(ListReader::Channel(channel), db.path(), std::move(work), this, std::move(done));
    return true;
}

void ListPagePart::listReadCancel(int channel)
{
    if (m_list && m_list->reader && channel >= 0 && channel < ListReader::ChannelCount)
        m_list->reader->cancel(ListReader::Channel(channel));
}

void ListPagePart::holdListAnswers(bool hold)
{
    if (m_list)
        m_list->background().holdAnswers(hold);
}

bool ListPagePart::listLarge()
{
    return m_list && m_list->large(*this);
}

bool ListPagePart::listReading() const
{
    if (SearchOffset != 0)
        return true;
    for (int c = 0; c < ListReader::ChannelCount; ++c) {
        if (listReadWaiting(c))
            return true;
    }
    return false;
}

bool ListPagePart::listReadWaiting(int channel) const
{
    return m_list && m_list->reader && channel >= 0 && channel < ListReader::ChannelCount
           && m_list->reader->isWaiting(ListReader::Channel(channel));
}

void ListPagePart::writeAside(WriteAside::Work work, WriteAside::Done done)
{
    // One write at a time: one asked for meanwhile (by a timer, a queued
    // answer, the answer of the running one) follows in its turn.
    if (m_writingAside || !m_writesWaiting.empty()) {
        m_writesWaiting.emplace_back(std::move(work), std::move(done));
        return;
    }
    startWrite(std::move(work), std::move(done));
    writeNext();
}

void ListPagePart::startWrite(WriteAside::Work work, WriteAside::Done done)
{
    if (!m_list || !m_list->large(*this)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        work(db);
        QApplication::restoreOverrideCursor();
        const WriteAside::Codes codes{db.isOpen(), db.errorCode(), db.systemErrorCode()};
        if (done)
            done(codes);
        return;
    }
    // A helper holding the write lock from a connection of its own (the
    // list's index build) lets go of it first, as for a write of the
    // window's connection, and takes it again only once the whole work has
    // ended: a command commits, then writes the change stamp on the same
    // connection, and the helper must not take the lock between the two.
    Database::Watcher *const watcher = db.watcher();
    if (watcher)
        watcher->beforeWriteAside();
    m_writingAside = true;
    QPointer<BusySign> sign;
    if (KtListItems) {
        sign = new BusySign(KtListItems);
        sign->setObjectName(QStringLiteral("WriteAsideSign"));
        sign->centre();
        sign->raise();
        sign->ON();
        sign->show();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The user's input meanwhile would act on a list and an archive about
    // to change: keys typed are kept and reach the focus once the write has
    // ended and answered; pointer input is not taken. Held as long as the
    // answer may still come (the part gone, the answer never comes).
    auto held = std::make_shared<std::optional<InputHold>>(std::in_place);
    // What the list's reader answers meanwhile is taken once the write has
    // ended: taking it reads through the window's connection, which would
    // wait for the write's commit (the whole table, for a pass over every
    // document).
    m_list->background().holdAnswers(true);
    const QFuture<WriteAside::Codes> written = WriteAside::run(db.path(), db.busyTimeout(), std::move(work));
    Behind::ended(written, this,
                  [this, watcher, sign, held, done = std::move(done)](const QFuture<WriteAside::Codes> &ended) {
                      const WriteAside::Codes codes = ended.resultCount() > 0 ? ended.result() : WriteAside::Codes{};
                      m_writingAside = false;
                      if (m_list && m_list->reader)
                          m_list->reader->holdAnswers(false);
                      held->reset();
                      QApplication::restoreOverrideCursor();
                      delete sign.data();
                      // Unless the archive was closed or another helper came meanwhile.
                      if (watcher && db.watcher() == watcher)
                          watcher->afterWriteAside();
                      if (done)
                          done(codes);
                      writeNext();
                  });
}

void ListPagePart::writeNext()
{
    while (!m_writingAside && !m_writesWaiting.empty()) {
        auto [work, done] = std::move(m_writesWaiting.front());
        m_writesWaiting.pop_front();
        // In its turn: the write runs as if asked for now.
        startWrite(std::move(work), std::move(done));
    }
    if (m_writingAside)
        return;
    for (const std::function<void()> &then : std::exchange(m_afterWrites, {}))
        then();
}

void ListPagePart::afterWrites(std::function<void()> then)
{
    if (m_writingAside || !m_writesWaiting.empty())
        m_afterWrites.push_back(std::move(then));
    else
        then();
}

void ListPagePart::SubListWhole()
{
    if (!m_list || !TimerUpdateSearch)
        return;
    // What the former list let go of is freed first: this one is made in
    // the memory it gives back.
    freeBehindNow();
    m_list->inPlace = true;
    // A load waiting for the reader's first rows or IDs goes on here.
    if (m_list->firstWaiting()) {
        m_list->cancelFirst();
        bool restored = false;
        if (db.isOpen())
            m_list->first(*this, m_list->now, &restored);
        listFirstShown(restored);
    }
    if (m_list->reader && m_list->reader->isWaiting(ListReader::Ids) && !TimerUpdateSearch->isActive())
        TimerUpdateSearch->start();
    // The slices take the rest read behind the window once it has ended,
    // else drop it and read it here.
    while (TimerUpdateSearch->isActive())
        TimerUpdateSearch_Action();
    m_list->inPlace = false;
    m_list->showSearching(*this);
}

void ListPagePart::listReport(const QString &message)
{
    if (!m_list || m_list->reported)
        return;
    m_list->reported = true;
    // A disk that failed while the list was read is told as such, not in
    // SQLite's words ("database disk image is malformed").
    if (db.error()
        && StoreText::causeOf(db.errorCode(), db.systemErrorCode(), db.path()) == StoreText::Cause::DiskError) {
        KtMsgDialog::Error(Languages::Cons_Error(),
                           StoreText::diskErrorExplanation(db.path(), StoreText::Unchanged::Database));
        return;
    }
    KtMsgDialog::Error(Languages::Cons_Error(), message);
}

bool ListPagePart::archiveReadable()
{
    // Beginning a read reads the file's header from the disk, whatever the
    // connection holds in memory.
    db.scalar(QStringLiteral("PRAGMA schema_version"));
    if (!db.error()) {
        StoreText::diskReadAgain();
        return true;
    }
    // Another failure is the load's to tell.
    if (StoreText::causeOf(db.errorCode(), db.systemErrorCode(), db.path()) != StoreText::Cause::DiskError)
        return true;
    if (!StoreText::diskErrorTold())
        KtMsgDialog::Error(Languages::Cons_Error(),
                           StoreText::diskErrorExplanation(db.path(), StoreText::Unchanged::List));
    return false;
}

QString ListPagePart::SubDefaultSort() const
{
    return ListQuery::defaultSortClause(state.DefaultSort, state.InverseSortDirection);
}

void ListPagePart::SubReadItem()
{
    SubReadItem(SqlFilter());
}

void ListPagePart::SubReadItem(const SqlFilter &condition)
{
    if (!m_list)
        return;
    // On a disk that fails to be read (a failing or removed disk) nothing
    // could be listed: the list keeps the rows it shows.
    if (db.isOpen() && !m_writingAside && !archiveReadable())
        return;
    // Typed on while the reader passes over the texts for this word's
    // beginning, which has listed nothing yet: that read goes on, and this
    // load is made once it answers. Given up, its pass would start again
    // with each key, and the beginning would never be known to find nothing.
    if (condition.isEmpty() && m_list->firstWaiting()) {
        const auto stamp = ListState::stamp(*this);
        const auto next =
            ListQuery::fromSourceRows(m_links.sourceRows(), KtSearchField1->Text(), state.SearchAll);
        if (stamp && m_list->nothingFound.awaits(next, *stamp)) {
            // The same list in the same order is the one read already.
            const bool same = ListQuery::narrows(next, m_list->selection)
                              && ListQuery::orderBy(UserItemsSort, state.DefaultSort, state.InverseSortDirection)
                                     == m_list->orderBy;
            m_list->loadWhenAnswered = !same;
            return;
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    TimerUpdateSearch->stop();
    // What the reader still does for the former list (its IDs, the source
    // list's counts, its first rows) gives way now: the reader runs
    // one piece at a time, and the new first rows may be asked of it below.
    // The counts are asked again once the rows are shown.
    m_list->cancelIds();
    m_list->cancelFirst();
    if (m_list->reader)
        m_list->reader->cancel(ListReader::Counts);
    duplicateData = false;
    m_list->inPlace = false;
    m_list->restHere = false;
    m_list->selection = ListQuery::fromSourceRows(m_links.sourceRows(), KtSearchField1->Text(), state.SearchAll);
    m_list->selection.given = condition;
    m_list->orderBy = ListQuery::orderBy(UserItemsSort, state.DefaultSort, state.InverseSortDirection);
    m_list->now = now;
    // A search narrowing one that found nothing on the archive as it is
    // still finds nothing: typing on after a word's beginning found nothing
    // reads no text again.
    m_list->loadStamp = condition.isEmpty() ? ListState::stamp(*this) : std::nullopt;
    m_list->knownEmpty = m_list->loadStamp && m_list->nothingFound.covers(m_list->selection, *m_list->loadStamp);
    // First rows read behind the window are asked for before the former
    // list is let go, so that the reader starts at once; they are taken
    // once this method is over.
    const bool askedBehind = db.isOpen() && m_list->askFirstBehind(*this);

    // The rows to select again once they are listed.
    myItemSelected.clear();
    const int current = KtListItems->ListIndex();
    myItemIndex = current != -1 ? KtListItems->Cell(current, ListRow::KeyColumn) : QString();
    if (KtListItems->SelCount() > 1) {
        for (int i = 0; i < KtListItems->ListCount(); ++i) {
            if (KtListItems->Selected(i))
                myItemSelected.insert(KtListItems->Cell(i, ListRow::KeyColumn));
        }
    }

    CurrencyTotal = CurrencyTotals();
    KtListItems->DeleteAllRows();
    m_list->amounts.clear();
    m_list->loader.clear();
    // The dates of a long list are many: a task of the pool frees them, once
    // the first rows are shown.
    if (m_list->dates.size() > 1000) {
        auto old = std::make_shared<ListRowMaker::DateTexts>();
        old->swap(m_list->dates);
        freeBehind(std::move(old));
    }
    m_list->dates.clear();
    m_list->reported = false;
    m_list->failed = false;
    SearchOffset = FirstRows;

    bool restored = false;
    bool shown = !askedBehind;
    if (db.isOpen() && !askedBehind) {
        shown = m_list->first(*this, now, &restored, false);
        // A given condition lists no more than these rows: the lengths of
        // all it selects now (else the first slice brings those of the whole
        // list).
        if (shown && !condition.isEmpty() && KtListItems->ListCount() >= FirstRows) {
            QString error;
            if (const auto sql = ListQuery::lengthsStatement(m_list->selection);
                sql && !m_list->loader.readLengths(db, *sql, &error))
                m_list->fail(*this, error);
        }
    }
    if (shown)
        listFirstShown(restored);
    // Nothing to read: the load ends now, without a tick of the busy sign.
    if (m_list->knownEmpty && SearchOffset != 0)
        TimerUpdateSearch_Action();
    SubCurrencyTotal();
    SubListTotalItems();
    SubReadTextNotRead();
    if (KtModule::WinTagsOpen)
        m_links.refreshTagWindow();
    m_list->showSearching(*this);
}

void ListPagePart::listFirstShown(bool restored)
{
    if (db.isOpen()) {
        // The lengths of the rows read so far.
        const auto lengths = ListLoader::columnLengths(m_list->loader.lengths(), m_list->now, state.Use4Digits);
        KtListItems->SetLength(QList<int>(lengths.begin(), lengths.end()));
        if (m_list->selection.given.isEmpty()) {
            TimerUpdateSearch->start();
            // The reader reads the rest before the source list's counts,
            // which are asked for next.
            m_list->askRestBehind(*this);
        } else
            m_list->loader.clear();
    }
    if (restored)
        emit KtListItems->Change();
    KtListItems->NewWidth = true;
    KtListItems->update();
    // The first rows are shown before the source list is counted: on a large
    // archive the count pass takes longer than reading the rows.
    if (KtListItems->isVisible())
        KtListItems->repaint();
    // After the rows: a repaint paints every region of the window waiting.
    if (std::exchange(m_list->sourceListPaint, false))
        m_links.repaintSourceList();
}

bool ListPagePart::listFirstRowsWaiting() const
{
    return m_list && m_list->firstWaiting();
}

void ListPagePart::setListSliceTime(int ms)
{
    if (m_list)
        m_list->slices = ListSlices(qint64(std::max(ms, 0)) * 1000000);
}

void ListPagePart::TimerUpdateSearch_Action()
{
    // A write that runs aside reads nothing here until it has ended: the
    // timer goes on ticking and the slices go on after it.
    if (!m_list || m_writingAside)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    bool restored = false;
    // Reads until the slice's time is spent (ListSlices); a listing that
    // wants every row now reads in the largest slices.
    ListState::Slice step = ListState::Slice::End;
    QElapsedTimer spent;
    spent.start();
    static const ListSlices largest;
    for (int reads = 0; db.isOpen(); ++reads) {
        const int rows = (m_list->inPlace ? largest : m_list->slices).next(spent.nsecsElapsed(), reads);
        if (rows <= 0)
            break;
        const qint64 before = spent.nsecsElapsed();
        // The first read of a load reads the IDs too: not the rows' cost.
        const bool started = m_list->loader.isStarted() || m_list->loader.hasRest();
        int taken = 0;
        step = m_list->slice(*this, SearchOffset - FirstRows, rows, now, &restored, &taken);
        if (step != ListState::Slice::Read)
            break;
        if (started && taken > 0)
            m_list->slices.took(taken, spent.nsecsElapsed() - before);
        SearchOffset += taken;
        // The reader has brought no more yet: the next tick takes them.
        if (m_list->loader.hasRest()) {
            if (taken < rows)
                break;
            continue;
        }
        // Past the last ID: the next tick ends the load.
        if (SearchOffset - FirstRows >= m_list->loader.count())
            break;
    }
    const bool more = step != ListState::Slice::End;
    if (restored)
        emit KtListItems->Change();

    emit rowsRead();
    if (KtListItems->ListCount() == 0 || KtListItems->ListIndex() == -1) {
        TextPage->setText(Languages::Cons_Page() + QStringLiteral(" 0/0"));
        m_links.showViewPagePosition(Languages::Cons_Page() + QStringLiteral(" 0/0"));
    }
    SubCurrencyTotal();
    if (KtListItems->ListCount() < SearchOffset) {
        KtListItems->NewWidth = true;
        KtListItems->update();
    }
    // The reader brings the IDs and starts the ticks again.
    if (step == ListState::Slice::Waiting)
        TimerUpdateSearch->stop();
    if (more)
        return;

    // End of loading. A whole list found empty is kept in mind (a narrower
    // one covered already keeps the wider).
    if (db.isOpen() && !m_list->failed && !m_list->knownEmpty && m_list->loadStamp && KtListItems->ListCount() == 0)
        m_list->nothingFound.remember(m_list->selection, *m_list->loadStamp);
    if (m_links.page() == 0) {
        if (KtListItems->ListIndex() == -1 && KtListItems->ListCount() == 1)
            KtListItems->ListIndex(0);
        m_links.readPreview();
    }
    SearchOffset = 0;
    m_list->loader.clear();
    m_list->inPlace = false;
    TimerUpdateSearch->stop();
    m_list->showSearching(*this);
    m_list->giveBackSoon();
}

void ListPagePart::SubCurrencyTotal()
{
    if (m_links.startingUp())
        return;
    if (!m_list)
        return;
    if (m_links.page() != 0 || !KtListItems) {
        LabelInfo->hide();
        PopupCurrencyInfo->hide();
    } else {
        ListStatus::Input in;
        in.searching = m_list->searching(*this);
        in.listCount = KtListItems->ListCount();
        in.selCount = KtListItems->SelCount();
        in.listed = &CurrencyTotal;
        in.selected = &CurrencySel;
        in.defaultCurrency = state.DefaultCurrency;
        in.firstSelectedCells = [this]() {
            const int row = KtListItems->ListIndex();
            return std::make_pair(KtListItems->Cell(row, 12), KtListItems->Cell(row, 6));
        };
        const ListStatus::Line line = ListStatus::line(in);
        LabelInfo->setText(line.text);
        const double textWidth = StatusMeasure::textWidth(line.text);
        // Centred under the page panel.
        const QRect panel = m_links.pagePanel();
        const ListStatus::Placement p = ListStatus::place(textWidth, panel.left(), panel.width());
        LabelInfo->setGeometry(p.labelLeft, LabelInfo->y(), p.labelWidth, LabelInfo->height());
        PopupCurrencyInfo->move(p.iconLeft, PopupCurrencyInfo->y());
        LabelInfo->show();
        PopupCurrencyInfo->setVisible(line.severalCurrencies);
    }
    if (duplicateData)
        LabelInfo->setText(Languages::Cons_PressESC());
}

void ListPagePart::SubListTotalItems()
{
    if (!m_list)
        return;
    if (db.isOpen()) {
        const QList<QPersistentModelIndex> rows = m_links.sourceRowPlaces();
        QList<std::optional<SqlFilter>> conditions;
        for (const QPersistentModelIndex &i : rows)
            conditions << ListQuery::countCondition(m_links.sourceRow(i));
        const auto search = ListQuery::countSearch(KtSearchField1->Text(), state.SearchAll, state.RadioTotalItems);
        auto show = [this](const QList<QPersistentModelIndex> &rows, const QList<std::optional<SqlFilter>> &conditions,
                           const QList<std::optional<QString>> &counts) {
            for (int k = 0; k < rows.size() && k < counts.size(); ++k) {
                // A row changed or gone meanwhile keeps what it shows.
                if (!counts[k] || !rows[k].isValid()
                    || !sameCondition(ListQuery::countCondition(m_links.sourceRow(rows[k])), conditions[k]))
                    continue;
                m_links.showSourceCount(rows[k], *counts[k]);
            }
        };
        const QList<QPersistentModelIndex> kept = rows;
        if (m_list->reader)
            m_list->reader->cancel(ListReader::Counts);
        if (!m_list->large(*this)) {
            show(kept, conditions, m_list->counts.count(db, conditions, search, m_list->loader.trace));
        } else {
            // The counts kept show now, the others once the reader has
            // counted them; the trace sees the reader's statements on this
            // thread.
            auto plan = std::make_shared<ListCounts::Cache::Plan>(m_list->counts.plan(db, conditions, search));
            show(kept, conditions, plan->known);
            if (plan->any) {
                auto counted = std::make_shared<QList<std::optional<QString>>>();
                const ListCounts::Trace trace = m_list->loader.trace;
                ListCounts::Trace forward;
                if (trace)
                    forward = [this, trace](const QString &sql, const QVariantList &values) {
                        QMetaObject::invokeMethod(this, [trace, sql, values]() { trace(sql, values); },
                                                  Qt::QueuedConnection);
                    };
                m_list->background().run(
                    ListReader::Counts, db.path(),
                    [plan, search, counted, forward](Database &reader) {
                        *counted = ListCounts::count(reader, plan->missing, search, forward);
                        return true;
                    },
                    this,
                    [this, plan, search, counted, kept, conditions, show](bool ok) {
                        if (!db.isOpen())
                            return;
                        if (!ok) {
                            // The reader could not count: counted here.
                            show(kept, conditions, m_list->counts.count(db, conditions, search, m_list->loader.trace));
                        } else {
                            show(kept, conditions, m_list->counts.take(db, *plan, *counted, search));
                        }
                        m_links.repaintSourceList();
                    });
            }
        }
    }
    // While the first rows are read behind the window the whole source list
    // is painted with them, not before: its counts that changed are painted
    // now (their rows), and the window is free when the rows come.
    if (listFirstRowsWaiting())
        m_list->sourceListPaint = true;
    else
        m_links.repaintSourceList();
}

void ListPagePart::SubReadTextNotRead()
{
    if (!m_list)
        return;
    if (m_list->reader)
        m_list->reader->cancel(ListReader::TextNotRead);
    if (!db.isOpen()) {
        KtListItems->setTextNotRead({});
        return;
    }
    if (!m_list->large(*this)) {
        QSet<QString> keys;
        if (!ListLoader::readTextNotRead(db, &keys, nullptr))
            db.clearError();
        KtListItems->setTextNotRead(std::move(keys));
        return;
    }
    auto keys = std::make_shared<QSet<QString>>();
    m_list->background().run(
        ListReader::TextNotRead, db.path(),
        [keys](Database &reader) {
            // Without the index the archive marks none: not a failure.
            if (!ListLoader::readTextNotRead(reader, keys.get(), nullptr))
                keys->clear();
            return true;
        },
        this,
        [this, keys](bool ok) {
            if (ok && db.isOpen())
                KtListItems->setTextNotRead(std::move(*keys));
        });
}

// The totals of the selected rows, from the amounts the rows were made from
// (to the ten-thousandth, as stored), else from the amounts they show.
void ListPagePart::SubCurrencySel()
{
    CurrencySel = m_list ? m_list->amounts.selected(KtListItems->Items) : CurrencyTotals();
}
