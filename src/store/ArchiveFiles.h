#pragma once
// Archive files in the database folder: their names, creating a new one
// with the current schema, finding and connecting the one to open, and
// copying files safely for backup and restore.

#include <QString>

#include <functional>

class Database;
class StoreUi;

namespace ArchiveFiles {

// True when the name holds ".vellumrydb" anywhere, letter case ignored.
bool hasExtension(const QString &name);
// The file name for a name given with or without the extension.
QString fileNameFor(const QString &name);
// The part of a file name before its first ".vellumrydb".
QString baseName(const QString &fileName);
// A name that can stand as one file of a folder: no separator, no control
// character, not "." or "..".
bool isPlainFileName(const QString &fileName);
// The path of a file name inside the folder, or empty when the name is not
// a plain file name.
QString pathIn(const QString &folder, const QString &fileName);

enum class CreateStatus { Created, Exists, NoFolder, BadName, Failed };

// Creates the archive file of that name in the folder with the tables, the
// indexes and the rows "DBVersion" and "DBLastChange", in one transaction.
// db is closed first; after Created it is connected to the new file. Any
// failure is shown through ui; a file that could not be completed is
// removed again.
CreateStatus createFile(Database &db, const QString &folder, const QString &name, StoreUi *ui,
                        QString *path = nullptr);

// A file whose base name is empty or blank gets the name
// "Recovery.vellumrydb", or "Recovery (dddd).vellumrydb" when that is taken.
// Returns the path the file has afterwards.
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

// True when both paths name the same existing file.
bool sameFile(const QString &a, const QString &b);

} // namespace ArchiveFiles

namespace ArchiveFiles {

// The kept copy of a restore: base name + ".old" in the same folder.
QString keptCopyPath(const QString &livePath);

struct PreparedRestore
{
    bool ok = false;
    bool notArchive = false;   // the chosen file was refused by the version check
    CopyResult copy;           // the copy into the database folder
    QString tempPath;          // the checked, upgraded copy waiting to be swapped in
};

// Copies the chosen backup beside the live file under a hidden temporary
// name and checks (and upgrades) that copy; the chosen file itself is only
// read. On any failure the temporary copy is removed.
PreparedRestore prepareRestore(const QString &chosen, const QString &livePath, StoreUi *ui);

// Puts the prepared copy in place of the live file (closed by the caller):
// the previous kept copy is deleted, the live file becomes the kept copy,
// the prepared copy takes the live name. When that last rename fails the
// live file is put back. false with the error number in *code.
bool swapIn(const QString &tempPath, const QString &livePath, int *code);

} // namespace ArchiveFiles
