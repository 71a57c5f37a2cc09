#include "databases/ReadAhead.h"

#include "platform/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace DatabaseMirror {

// Standard layout with the methods first: the file's method pointer is
// the address of its shim.
struct ReadAhead::Shim
{
    sqlite3_io_methods methods;
    const sqlite3_io_methods *original;
    sqlite3_file *file;
    char *buffer;
    sqlite3_int64 start;    // the buffered span: [start, start + length)
    sqlite3_int64 length;
    sqlite3_int64 last;     // the end of the previous read; -1: none
    bool closed;
};

namespace {

constexpr int kChunk = 256 * 1024;
// How far past the end of the previous read a read may start and still
// count as walking forward (rows of two tables written in turn leave
// every other page to the other table).
constexpr sqlite3_int64 kNear = 64 * 1024;

bool walFree(Database &db)
{
    Statement mode = db.prepare(QStringLiteral("PRAGMA main.journal_mode"));
    return mode.isValid() && mode.next() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0;
}

ReadAhead::Shim &shim(sqlite3_file *f)
{
    return *reinterpret_cast<ReadAhead::Shim *>(const_cast<sqlite3_io_methods *>(f->pMethods));
}

ReadAhead::Shim &drop(sqlite3_file *f)
{
    ReadAhead::Shim &s = shim(f);
    s.length = 0;
    s.last = -1;
    return s;
}

int close(sqlite3_file *f)
{
    ReadAhead::Shim &s = drop(f);
    s.closed = true;
    f->pMethods = s.original;
    return s.original->xClose(f);
}

int read(sqlite3_file *f, void *out, int amount, sqlite3_int64 offset)
{
    ReadAhead::Shim &s = shim(f);
    if (offset >= s.start && offset + amount <= s.start + s.length) {
        std::memcpy(out, s.buffer + (offset - s.start), size_t(amount));
        s.last = offset + amount;
        return SQLITE_OK;
    }
    const bool forward = s.last >= 0 && offset >= s.last && offset - s.last <= kNear;
    s.last = offset + amount;
    s.length = 0;
    sqlite3_int64 size = 0;
    if (!forward || amount > kChunk / 4 || s.original->xFileSize(f, &size) != SQLITE_OK
        || size - offset < amount)
        return s.original->xRead(f, out, amount, offset);
    const sqlite3_int64 length = std::min<sqlite3_int64>(kChunk, size - offset);
    if (s.original->xRead(f, s.buffer, int(length), offset) != SQLITE_OK)
        return s.original->xRead(f, out, amount, offset);
    s.start = offset;
    s.length = length;
    std::memcpy(out, s.buffer, size_t(amount));
    return SQLITE_OK;
}

int write(sqlite3_file *f, const void *in, int amount, sqlite3_int64 offset)
{
    return drop(f).original->xWrite(f, in, amount, offset);
}

int truncate(sqlite3_file *f, sqlite3_int64 size)
{
    return drop(f).original->xTruncate(f, size);
}

int lock(sqlite3_file *f, int level)
{
    return drop(f).original->xLock(f, level);
}

int unlock(sqlite3_file *f, int level)
{
    return drop(f).original->xUnlock(f, level);
}

int fileControl(sqlite3_file *f, int op, void *arg)
{
    return drop(f).original->xFileControl(f, op, arg);
}

} // namespace

ReadAhead::ReadAhead(Database &db)
{
    sqlite3_file *file = nullptr;
    if (!db.isOpen()
        || sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xRead == &read || !walFree(db))
        return;   // (read: both sides are one connection, already read ahead)
    m_shim = new Shim{};
    Shim &s = *m_shim;
    s.last = -1;
    s.original = file->pMethods;
    s.file = file;
    s.buffer = new char[kChunk];
    sqlite3_io_methods &m = s.methods;
    m = *s.original;   // every method SQLite has, with its version
    m.xClose = &close;
    m.xRead = &read;
    m.xWrite = &write;
    m.xTruncate = &truncate;
    m.xLock = &lock;
    m.xUnlock = &unlock;
    m.xFileControl = &fileControl;
    file->pMethods = &s.methods;
}

ReadAhead::~ReadAhead()
{
    if (!m_shim)
        return;
    if (!m_shim->closed && m_shim->file->pMethods == &m_shim->methods)
        m_shim->file->pMethods = m_shim->original;
    delete[] m_shim->buffer;
    delete m_shim;
}

} // namespace DatabaseMirror
