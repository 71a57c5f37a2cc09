#pragma once
// A FAT file system of the test's own, mounted through FUSE (fusefat) from
// an image file beside the folder, as a memory card or a stick is often
// read: no files without a name, no hard links, no rename that refuses a
// taken name. It is mounted in the mount namespace the test process
// entered at its start (TestMain.cpp). Where the tools are missing or the
// test may not mount, mounted() is false and the test is skipped.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>

class FatFileSystem
{
public:
    explicit FatFileSystem(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QString image = folder + QStringLiteral(".img");
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"), {"/usr/sbin", "/sbin"});
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        QFile file(image);
        if (mkfs.isEmpty() || fusefat.isEmpty() || !file.open(QIODevice::WriteOnly) || !file.resize(16 << 20))
            return;
        file.close();
        if (runQuietly(mkfs, {image}) != 0)
            return;
        struct stat before, after;
        const QByteArray path = QFile::encodeName(folder);
        if (::stat(path.constData(), &before) != 0 || runQuietly(fusefat, {"-o", "rw+", image, folder}) != 0)
            return;
        m_mounted = ::stat(path.constData(), &after) == 0 && after.st_dev != before.st_dev;
    }
    ~FatFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    FatFileSystem(const FatFileSystem &) = delete;
    FatFileSystem &operator=(const FatFileSystem &) = delete;

    bool mounted() const { return m_mounted; }

private:
    static int runQuietly(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, arguments);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString m_folder;
    bool m_mounted = false;
};
