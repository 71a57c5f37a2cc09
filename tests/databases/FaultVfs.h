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
    // A failing disk (EIO on every read and write, as a failing USB disk
    // gives): given the file's path, a non-zero SQLite code fails each read,
    // sync and opening of that file as well, the system's error number set
    // to EIO and kept by the file as the system's layer keeps it
    // (SQLITE_FCNTL_LAST_ERRNO). The system's layer answers a read that
    // fails with EIO by SQLITE_IOERR_CORRUPTFS, which SQLite reports as a
    // damaged file; SQLITE_IOERR_READ is the other answer.
    std::function<int(const char *path)> readFault;
    // Given the file's path; true fails the opening of that file as a disk
    // that cannot be reached does (SQLITE_CANTOPEN, EIO).
    std::function<bool(const char *path)> openFault;
    // Called with the file's path before each write, truncation, sync and
    // deletion.
    std::function<void(const char *path)> beforeChange;
    // Called with the file's path before each sync (after beforeChange).
    std::function<void(const char *path)> beforeSync;
};
