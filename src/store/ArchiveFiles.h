#pragma once
// Archive files in the database folder: their names, creating a new one
// with the current schema, finding and connecting the one to open, and
// copying files safely for backup and restore.

#include <QString>

#include <functional>
#include <memory>

class Database;
class QObject;
class StoreUi;

namespace ArchiveFiles {

// True when the name holds ".vellumrydb" anywhere, letter case ignored.
bool hasExtension(const QString &name);
// The file name for a name given with or without the extension.
QString fileNameFor(const QString &name);
// The part of a file name before its first ".vellumrydb".
QString baseName(const QString &fileName);
// A name that can stand as one visible file of a folder: no separator, no
// control character, no leading "." (which would hide the file from every
// listing, and covers "." and "..").
bool isPlainFileName(const QString &fileName);
// The path of a file name inside the folder, or empty when the name is not
// a plain file name.
QString pathIn(const QString &folder, const QString &fileName);

// The archive a first start creates.
QString defaultFileName();

// True for a file under the default name that holds no byte: what a crash
// of an older version while making the first archive left. It holds nothing
// and may be replaced by a new archive.
bool holdsNothing(const QString &path);

// True when the open archive's file is no longer where the connection
// opened it: deleted or moved away with its folder (a removed disk, a
// synchronised folder emptied). SQLite then refuses every write as "attempt
// to write a readonly database"; reads still see the old file.
bool fileGone(Database &db);
// True when the file is gone (fileGone) and another file now has its name:
// replaced, not deleted or moved away.
bool fileReplaced(Database &db);

// True for the name of a file with an empty base name (".vellumrydb"): hidden
// by its leading ".", it stays in its folder (no separator, no control
// character, no second leading ".", so never "." or ".."). Opening gives
// such a file a visible name (recoverEmptyName).
bool isHiddenEmptyName(const QString &fileName);
// The path of a hidden file with an empty base name (".vellumrydb") in the
// folder when it exists, so that opening can give it a visible name; empty
// otherwise.
QString hiddenEmptyNameIn(const QString &folder, const QString &fileName);

enum class CreateStatus { Created, Exists, NoFolder, BadName, Failed };

// A new archive is made whole under a hidden temporary name beside its
// final name and renamed into place only once complete, so that a crash
// while it is made never leaves a part-made archive under the final name.
//   NewArchive made;
//   if (made.begin(db, folder, name, ui) == CreateStatus::Created) {
//       ... further writes through db (books, first document) ...
//       made.place(db, ui);
//   }
// A NewArchive that is not placed removes its temporary file.
class NewArchive
{
public:
    NewArchive() = default;
    ~NewArchive();
    NewArchive(const NewArchive &) = delete;
    NewArchive &operator=(const NewArchive &) = delete;

    // Closes db, then makes the temporary file with the tables, the indexes
    // and the rows "DBVersion" and "DBLastChange" in one transaction. After
    // Created db is connected to the temporary file. Every failure but
    // Exists is shown through ui.
    CreateStatus begin(Database &db, const QString &folder, const QString &name, StoreUi *ui);
    // Closes db, renames the temporary file to the final name (never over an
    // archive that appeared meanwhile; only over a file that holdsNothing)
    // and connects db to it. A failure is shown through ui.
    bool place(Database &db, StoreUi *ui);

    QString path() const { return m_path; }       // the final path
    QString tempPath() const { return m_temp; }

private:
    QString m_path;
    QString m_temp;
    bool m_placed = false;
};

// begin and place in one step: creates the archive file of that name in the
// folder; after Created db is connected to it. When path is given it
// receives the final path (also for Exists).
CreateStatus createFile(Database &db, const QString &folder, const QString &name, StoreUi *ui,
                        QString *path = nullptr);

// Renames source to target unless target exists; false with the error
// number in *code (EEXIST when target exists).
bool renameNoReplace(const QString &source, const QString &target, int *code);

// A file whose base name is empty or blank gets the name
// "Recovery.vellumrydb", or "Recovery (dddd).vellumrydb" when that is taken;
// neither rename ever replaces a file. A journal a crash left beside the
// file is played back first (it belongs to the old name); while one stays
// the file keeps its name. Returns the path the file has afterwards.
QString recoverEmptyName(const QString &path);

struct CopyResult
{
    bool ok = false;
    int code = 0;          // the file system's error number, 0 on success
    QString message;
};

// Copies source to target through a temporary file in the target's folder,
// renamed over the target once complete: the old target stays whole until
// then, and a failed copy leaves it as it was.
CopyResult copyFile(const QString &source, const QString &target);

// Test seam: when set, called with the target of each copy; a non-zero
// answer makes the copy fail with that error number after its first block,
// as a full disk would.
extern std::function<int(const QString &target)> copyFault;

// Test seam: when set, called by swapIn after the kept copy is made and
// before the prepared copy takes the live name.
extern std::function<void()> swapStep;

// True when both paths name the same existing file.
bool sameFile(const QString &a, const QString &b);

} // namespace ArchiveFiles

namespace ArchiveFiles {

// The kept copy of a restore: base name + ".old" in the same folder.
QString keptCopyPath(const QString &livePath);

struct PreparedRestore
{
    enum class Failure {
        None,
        Copy,          // the copy into the database folder failed (see copy)
        NotArchive,    // the chosen file is no sound archive
        DiskFull,      // the upgrade of the copy found the disk full
        WriteFailed,   // the upgrade of the copy could not write (disk error)
        UpgradeFailed  // an upgrade step of the copy failed otherwise
    };
    bool ok = false;
    bool notArchive = false;   // the chosen file was refused by the version check
    Failure failure = Failure::None;
    CopyResult copy;           // the copy into the database folder
    QString tempPath;          // the checked, upgraded copy waiting to be swapped in
    QString stepTitle;         // a failed upgrade step's own title and message
    QString stepMessage;
};

// Copies the chosen backup beside the live file under a hidden temporary
// name and checks (and upgrades) that copy; the chosen file itself is only
// read. On any failure the temporary copy is removed.
PreparedRestore prepareRestore(const QString &chosen, const QString &livePath, StoreUi *ui);

// The same for a command of the window, which never waits for the copy's
// upgrade inside the command: done(prepared) is called before the call
// returns when the copy needs no upgrade, else on context's thread once
// its upgrade has ended (VersionCheck::checkThen).
void prepareRestoreThen(const QString &chosen, const QString &livePath, std::shared_ptr<StoreUi> ui,
                        QObject *context, std::function<void(const PreparedRestore &)> done);

// Puts the prepared copy in place of the live file (closed by the caller):
// the previous kept copy is deleted, the live file becomes the kept copy,
// the prepared copy takes the live name. When that last rename fails the
// live file stays as it was, without a kept copy. false with the error
// number in *code. The live name holds an archive at every moment: the kept
// copy is made as a second name of the live file (a copy where the file
// system has no hard links) before the prepared copy is renamed over it.
bool swapIn(const QString &tempPath, const QString &livePath, int *code);

// Where a backup is restored while no archive is open: the chosen file's
// base name + ".vellumrydb" in the folder, else the default name, else the
// first free "<base name> (n).vellumrydb" (n from 2). A name is free when
// neither the file nor its journal exists. Empty when none is free.
QString restoreTargetIn(const QString &folder, const QString &chosen);

} // namespace ArchiveFiles

namespace ArchiveFiles {

// Why a file the opening could not use was refused.
enum class Refusal {
    None,          // nothing wrong found with the file itself
    Missing,
    Empty,         // 0 bytes
    Unreadable,    // access rights or a read error
    Busy,          // locked by another program
    NotDatabase,   // not an SQLite file at all (a text, random bytes, a folder)
    Damaged,       // an SQLite file whose pages are damaged
    NotArchive,    // an SQLite file of another program
    UpgradeFailed, // an archive whose upgrade failed
    DiskFull,      // an archive whose upgrade found the disk full
    WriteFailed,   // an archive whose upgrade could not write
    ReadOnlyOlder  // an archive that needs an upgrade to be read, in a file that may not be written
};

// The refusal an SQLite error code of a failed write stands for: DiskFull,
// WriteFailed or UpgradeFailed.
Refusal refusalForWrite(int sqliteCode);

// How long a look at a file waits for another program's lock before the
// file is told as in use (Busy), and whether a database error code is that
// lock's.
constexpr int kHeldWaitMs = 500;
bool isBusyCode(int sqliteCode);

// Looks at the file without writing a byte and tells why it cannot be
// used. When the file itself looks sound, a failed upgrade step (with the
// database's error code) gives the reason; otherwise None.
Refusal whyRefused(const QString &path, bool stepFailed = false, int failureCode = 0);

} // namespace ArchiveFiles

namespace ArchiveFiles {

// Why changes to the archive at path cannot be saved: the system's own
// message when the file, or its folder (where the journal of each change
// is made), may not be written to, with that path in *where. Empty when
// both may be written to.
QString whyReadOnly(const QString &path, QString *where = nullptr);

} // namespace ArchiveFiles
