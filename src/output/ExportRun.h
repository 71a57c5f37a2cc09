#pragma once
// One export run: asks for a folder, records the choices, writes the stored
// files of the selected documents into that folder by the folder layout and
// the name scheme, then the two index files. The window gives it the rows,
// the open archive and what it must ask of the user; it only reads the
// archive.
//
// Files are never written through what stands at their name: a new name is
// created exclusively (no entry of any kind may be there); a name that is
// taken is replaced by writing a new temporary file beside it whole and
// renaming it over whatever entry bears the name (a file, or a link, even a
// dangling one), which is gone then, not written into.

#include "output/ExportIndex.h"
#include "output/ExportNames.h"
#include "output/ExportRow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class Database;

class ExportRun
{
public:
    struct Hooks
    {
        // The folder dialog: the chosen folder, or the empty text when cancelled.
        std::function<QString()> chooseFolder;
        // Keeps the choices ("layout|scheme|replace") and the pattern.
        std::function<void(const QString &choices, const QString &pattern)> recordChoices;
        // Asked for an existing file when replacing is not ticked: true replaces it.
        std::function<bool(const QString &fileName)> confirmReplace;
        // The cancel key test, asked once per document and per index line.
        std::function<bool()> cancelled;
        // The progress: documents begun so far, of maximum.
        std::function<void(int value, int maximum)> progress;
        // A file error or an error of the archive (message, explanation).
        std::function<void(const QString &message, const QString &explanation)> error;
    };

    struct Options
    {
        ExportChoices choices;
        QString pattern;                 // the pattern field's text
        ExportIndex::Headings headings;
        bool use4Digits = false;
        QDateTime now;                   // the index files' moment; invalid: the current time
    };

    enum class End {
        Done,     // everything written: the done page follows
        Stopped,  // folder dialog cancelled, cancel key, replace declined, or no archive open
        Failed    // a file or the archive failed; the user has been told
    };

    // db may be null or closed (nothing of the archive can be read then).
    End run(Database *db, const QList<ExportRow> &rows, const Options &options, const Hooks &hooks);

    // The names written for each list row, joined by ", " (the window's FileName).
    const QHash<int, QString> &fileNames() const { return m_fileNames; }
    // The folder chosen in the last run ("" when the dialog was cancelled).
    QString folder() const { return m_folder; }

    // Writes bytes as a new file at path. Exists, and nothing written, when
    // anything bears the name already; Failed with the system's reason.
    enum class Placed { Written, Exists, Failed };
    static Placed writeNewFile(const QString &path, QByteArrayView bytes, QString *error);
    // Writes bytes whole to a new file beside path, then puts it in the
    // place of whatever bears the name (see above).
    static bool replaceFile(const QString &path, QByteArrayView bytes, QString *error);
    // Writes one index file into folder; a regular file of that name that
    // cannot be written is left alone (Written, nothing done).
    static ExportIndex::Result writeIndexFile(const QString &folder, const QString &name,
                                              const std::function<ExportIndex::Result(QIODevice &)> &writer,
                                              QString *path, QString *error);

private:
    QHash<int, QString> m_fileNames;
    QString m_folder;
};
