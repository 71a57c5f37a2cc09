#pragma once
// Rebuilds the text index (table DocIndex) of an archive from its stored
// PDF files: one row per stored PDF file, with the file's normalised text
// and the keyword list of its first 16384 characters.
//
// Meant for a worker thread: it opens a connection of its own on the
// archive file and never touches another. The pages are read one at a
// time, each by its own short statement that is reset before the PDF is
// read, so no read lock is held while a text is extracted and the window's
// connection can file, trash and tag meanwhile. The new rows are gathered
// in a temporary table; DocIndex is then replaced in one short
// transaction. Pages added meanwhile are read too; pages removed meanwhile
// leave no row. Anything short of a complete run (no PDF at all, a cancel,
// a failed statement) leaves the old index whole.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace DocIndexRebuild {

// The text of a stored PDF file, from its bytes; nothing when it could not
// be read (the PDF worker failed): its row then holds no text (NULL), to be
// read again, rather than an empty one.
using TextOf = std::function<std::optional<QString>(const QByteArray &pdf)>;

enum class Outcome {
    Replaced,  // DocIndex now holds one row per stored PDF file
    NoPdfs,    // no stored PDF file: DocIndex kept its rows
    Cancelled, // the cancel flag was set: DocIndex kept its rows
    Failed     // the archive could not be read or written: DocIndex kept its rows
};

struct Result {
    Outcome outcome = Outcome::Failed;
    int rows = 0;    // rows written into DocIndex
    QString message; // the database's message when it failed
    qint64 writeNs = 0; // time spent writing rows (gathering and the swap)
};

// Whether the rebuild is to stop (asked before each page and before the swap).
using Cancelled = std::function<bool()>;

// Runs the rebuild on the archive file. progress is 10 at the start, then
// the share of pages handled in per cent (0 for the first page, never 100
// while pages are read), and exactly 100 when it returns, whatever the
// outcome.
Result run(const QString &archivePath, const TextOf &textOf, std::atomic<int> &progress,
           const Cancelled &cancelled);

// The number of characters of a text that its keyword list is taken from.
inline constexpr int kKeyWordChars = 16384;

} // namespace DocIndexRebuild
