#pragma once

class Database;

namespace DatabaseMirror {

// Reads a database file ahead in large pieces while the mirror walks it.
// SQLite reads one page per system call; a pass over every row of a table
// costs one call per page, on both files, which is most of the time of a
// mirror that finds nothing to change. While installed, a read that starts
// at or shortly after the end of the previous one reads the next
// kChunk bytes at once and later reads of that span are served from
// memory.
//
// The buffered bytes are the file's only while nothing can have changed
// it: they are dropped on every change of the file's lock (no other
// connection writes the file while this one holds a lock), on every write
// or truncation by this connection, and on every file control. A file in
// WAL mode, whose lock stays the same while other connections write, is
// left alone. The file's methods are replaced for the time of the run only
// and forward everything else to SQLite's own.
class ReadAhead
{
public:
    explicit ReadAhead(Database &db);
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // Whether the file's reads go through this object (not for a closed
    // connection, a file in WAL mode, or a file already read ahead).
    bool isActive() const { return m_shim != nullptr; }

    struct Shim;

private:
    Shim *m_shim = nullptr;
};

} // namespace DatabaseMirror
