#pragma once
// Files written by bare name into one folder through a handle on that
// folder: a name never walks a path, so every file lands in the folder
// itself, and nothing is ever written through what already bears a name.
//
// A new name is given exclusively to a file written whole beside it (no
// entry of any kind may be there, a link not even a dangling one; on a file
// system without a call for that, such as FAT, the name is looked at right
// before the rename), so a crash of the program never leaves a cut-off file
// under a name. That file has no name at all until then where the file
// system allows it (O_TMPFILE), else a temporary one. A taken name is
// replaced by a whole new file written beside it and renamed over the
// entry, which is then gone, not written into. What reaches the disk before
// a power loss is another matter: syncToDisk() makes everything written so
// far lasting, and a file that replaces a name is on the disk before it
// takes it.
//
// Temporary names are ".vellumry-export-<random>.part", locked by their
// writer while it lives: removeLeftovers() takes away those that no writer
// holds any more (a killed program's).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class FolderFiles
{
public:
    // The ways a file written beside the others is given a new name without
    // replacing anything, tried in this order; a file system refuses some.
    enum Naming : unsigned {
        UnnamedFile = 1,       // a file without a name (O_TMPFILE), then a link
        RenameNoReplace = 2,   // a temporary name, then a rename that never replaces
        HardLink = 4,          // a temporary name, then a second name by a link
        RenameWhereFree = 8,   // a temporary name, then a rename once the name
                               // is found free (where the file system has no other)
        AllNamings = 15
    };
    // Which ways folders opened from now on may use (all, unless a test
    // turns some off to try the others alone).
    static void setNamings(unsigned namings);

    // Opens the folder; isOpen() tells whether that worked.
    explicit FolderFiles(const QString &folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles &) = delete;
    FolderFiles &operator=(const FolderFiles &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why the folder could not be opened (the system's reason).
    QString openError() const { return m_openError; }
    QString folder() const { return m_folder; }
    // The full path of a name in the folder, for messages.
    QString pathOf(const QString &name) const;

    enum class Placed { Written, Exists, Failed };
    // Writes bytes as a new file; Exists, and nothing written, when anything
    // bears the name. Failed with the system's reason in *error, leaving
    // nothing behind.
    Placed writeNew(const QString &name, QByteArrayView bytes, QString *error);
    // Replaces whatever bears the name by a file of these bytes.
    bool replace(const QString &name, QByteArrayView bytes, QString *error);

    // For files written piece by piece: a new temporary file beside the
    // others, open for writing (its descriptor, -1 with *error on failure),
    // then moveInto() to give it its name (the descriptor stays open until
    // then), or discard() to drop it.
    int createTemporary(QByteArray *temporary, QString *error);
    bool moveInto(const QByteArray &temporary, const QString &name, QString *error);
    void discard(const QByteArray &temporary);

    // Takes away the temporary files of writers that are gone; those still
    // being written are left alone.
    void removeLeftovers();
    // Makes everything written to this folder's file system lasting.
    bool syncToDisk(QString *error);

    // A regular file of that name that this process may not write.
    bool isReadOnlyFile(const QString &name) const;

private:
    std::optional<Placed> writeUnnamed(const QByteArray &encoded, QByteArrayView bytes, QString *error);
    std::optional<Placed> nameTemporary(const QByteArray &temporary, const QByteArray &encoded, int *code);
    Placed closeNamed(int fd, const QByteArray &encoded, QString *error);

    QString m_folder;
    QString m_openError;
    int m_fd = -1;
    unsigned m_namings = AllNamings;   // less those the file system refused
    bool m_linkByDescriptor = true;    // until the system refuses a link from a descriptor
};
