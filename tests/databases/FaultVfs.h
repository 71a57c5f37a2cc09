#pragma once
// A file-system layer for SQLite in tests. While one exists it is SQLite's
// default: every connection opened meanwhile goes through it to the
// system's own layer. It can answer the writes of chosen files with an
// error, as a full disk does, and it can show the test every change before
// it reaches the disk, so the test can keep what a kill at that moment
// would leave.

#include <functional>

class FaultVfs
{
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs &) = delete;
    FaultVfs &operator=(const FaultVfs &) = delete;

    // Given the file's path; a non-zero SQLite code fails that write with
    // the code (SQLITE_FULL for a full disk, SQLITE_IOERR_WRITE for a disk
    // error).
    std::function<int(const char *path)> writeFault;
    // Called with the file's path before each write, truncation, sync and
    // deletion.
    std::function<void(const char *path)> beforeChange;
    // Called with the file's path before each sync (after beforeChange).
    std::function<void(const char *path)> beforeSync;
};
