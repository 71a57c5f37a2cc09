#pragma once
// One export run: asks for a folder, records the choices, writes the stored
// files of the selected documents into that folder by the folder layout and
// the name scheme, then the two index files. The window gives it the rows,
// the open archive and what it must ask of the user; it only reads the
// archive.
//
// Files are written by bare name through a handle on their folder
// (FolderFiles), so none leaves it and none is written through what already
// bears its name. A run that ends done has synced them to the disk.

#include "output/ExportIndex.h"
#include "output/ExportNames.h"
#include "output/ExportRow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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
        // Whether the cancel key was pressed; asked once per document and
        // per index line.
        std::function<bool()> cancelled;
        // Lets the window handle its events (the cancel key among them);
        // called every 50 ms or so, never while the run holds the archive
        // (nor while it tells an error or asks about a file).
        std::function<void()> yield;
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
        int yieldEveryMs = 50;           // how often events run; 0: at every chance (tests)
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

private:
    End write(Database *db, const QList<ExportRow> &rows, const Options &options, const Hooks &hooks);

    QHash<int, QString> m_fileNames;
    QStringList m_madeFolders;   // sub-folders this run made, in order
    QString m_folder;
};
