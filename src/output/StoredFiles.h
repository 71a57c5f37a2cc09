#pragma once
// Stored files leaving the database: the files of a document read from its
// Scan rows, made into files of one of the output folders byte for byte,
// under names that stay inside that folder.
//
// One writer serves one command (a share, a print run, an opening, a drag):
// its name counter runs on across all documents of the command, as the
// numbered names ("File_000003.jpg") count the names tried so far.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;

// One Scan row of a document.
struct StoredFile
{
    QByteArray image;  // the whole stored file
    QString typ;       // its type name ("application/pdf")
    QString fileName;  // the name it was filed under, may be empty
};

namespace StoredFiles {

// Hands the stored files of a document to take, in the order the database
// gives them, until take answers false. A document whose first row holds an
// empty file gives none (later empty rows are handed on). Answers false
// when the query failed.
bool forEach(Database &db, qint64 id, const std::function<bool(const StoredFile &)> &take);

// The counter written with six digits at least: 7 gives "000007".
QString sixDigits(qint64 n);

// The extension of a stored file's type (".pdf"), else the one its first
// bytes show (never empty).
QString extensionOf(const StoredFile &file);

// The stored name made a bare file name: only what follows the last "/" or
// "\", made a bare name by FileNames::bareName (control characters and a
// leading "." become "_"), and the extension of the file's type added when
// the name ends in another one (so the name cannot decide which program
// opens the file); at most 200 bytes. Empty when nothing but blanks, "."
// or ".." is left.
QString safeName(const StoredFile &file);

// Why a file could not be written: its path and the system's message.
struct WriteError
{
    QString path;
    QString message;
};

// Writes the bytes as the whole file at path, replacing a file of that name
// (a link there is replaced, never written through).
std::optional<WriteError> writeWhole(const QString &path, const QByteArray &bytes);

} // namespace StoredFiles

// Writes the stored files of the documents of one command into one folder.
class StoredFileWriter
{
public:
    enum class Scheme {
        // Sharing and opening: the stored name when it is free, else its
        // stem, "_", the counter and the type's extension; unnamed files
        // "File_", the counter and the extension.
        Named,
        // Printing: "File_", the counter and the type's extension.
        Numbered,
        // Dragging out: the stored name, else "File_", the document ID with
        // six digits, "-", the file's position in the document and the
        // extension; an existing file of that name is replaced, and a name
        // already written by this drag takes a numbered variant.
        Drag,
        // Opening in other applications: as Drag, but unnamed files get the
        // first free "Preview_<n>" and the type's extension.
        Preview,
    };
    enum class Outcome { Written, NoFiles, QueryFailed, WriteFailed };

    StoredFileWriter(Database &db, const QString &folder, Scheme scheme);

    // Writes every stored file of the document; each file written is handed
    // to written (its full path) before the next is read. Stops at the first
    // file that cannot be written (error() tells which).
    Outcome writeDocument(qint64 id, const std::function<void(const QString &path)> &written = {});

    // The full paths written so far, in order.
    const QStringList &paths() const { return m_paths; }
    // The extension of the last file handled (drag picture).
    QString currentExtension() const { return m_extension; }
    const std::optional<StoredFiles::WriteError> &error() const { return m_error; }

    // Names tried before the search takes the last one whatever is there.
    static constexpr qint64 CounterLimit = 1000;

private:
    QString targetFor(const StoredFile &file, qint64 id, qint64 page);
    QString namedTarget(const QString &stored, const QString &extension);
    QString numberedTarget(const QString &extension);
    QString dragTarget(const StoredFile &file, qint64 id, qint64 page);
    bool exists(const QString &name) const;

    Database &m_db;
    QString m_folder;
    Scheme m_scheme;
    qint64 m_counter = 0;
    QStringList m_paths;
    QSet<QString> m_written; // names written by this command (drag)
    QString m_extension;
    std::optional<StoredFiles::WriteError> m_error;
};
