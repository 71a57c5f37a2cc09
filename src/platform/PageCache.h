#pragma once
// Files read into the system's page cache ahead of their use. A library or
// data file that another program's large writes pushed out of memory is
// read back from the disk page by page as code first runs in it; on the
// window's thread each such read stops the window. Reading it beforehand
// on a thread of its own leaves only memory to map.

#include <QString>
#include <QStringList>

#include <atomic>

namespace PageCache {

// Reads the parts of the file that are not in the page cache; what is
// there already is skipped. Returns the bytes read from the file: 0 when
// it was all there, or it cannot be opened or read. Once *stop is set, it
// ends after the step (1 MB) it is reading.
qint64 warm(const QString &path, const std::atomic<bool> *stop = nullptr);

// The files of the shared libraries this process has loaded, the program
// itself left out.
QStringList loadedLibraries();

} // namespace PageCache
