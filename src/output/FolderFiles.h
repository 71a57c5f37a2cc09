#pragma once
// Files written by bare name into one folder through a handle on that
// folder: a name never walks a path, so every file lands in the folder
// itself, and nothing is ever written through what already bears a name.
// A new name is given exclusively to a file written whole beside it (no
// entry of any kind may be there, a link not even a dangling one), so a
// crash never leaves a cut-off file under a name. That file has no name at
// all until then where the file system allows it (O_TMPFILE), else a
// temporary one; a taken name is replaced by a whole new
// file written beside it and renamed over the entry, which is then gone,
// not written into.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class FolderFiles
{
public:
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
    // then moveInto() to give it its name, or discard() to drop it.
    int createTemporary(QByteArray *temporary, QString *error);
    bool moveInto(const QByteArray &temporary, const QString &name, QString *error);
    void discard(const QByteArray &temporary);

    // A regular file of that name that this process may not write.
    bool isReadOnlyFile(const QString &name) const;

private:
    std::optional<Placed> writeUnnamed(const QByteArray &encoded, QByteArrayView bytes, QString *error);
    Placed closeNamed(int fd, const QByteArray &encoded, QString *error);

    QString m_folder;
    QString m_openError;
    int m_fd = -1;
    bool m_unnamedFiles = true;   // until the folder refuses a file without a name
    bool m_linkByDescriptor = true;   // until the system refuses a link from a descriptor
};
