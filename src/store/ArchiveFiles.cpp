#include "store/ArchiveFiles.h"

#include "platform/Database.h"
#include "store/ChangeStamp.h"
#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace ArchiveFiles {

namespace {
const QString kExt = QString::fromLatin1(StoreSchema::kExtension);
}

std::function<int(const QString &target)> copyFault;

bool hasExtension(const QString &name)
{
    return name.contains(kExt, Qt::CaseInsensitive);
}

QString fileNameFor(const QString &name)
{
    return hasExtension(name) ? name : name + kExt;
}

QString baseName(const QString &fileName)
{
    const qsizetype at = fileName.indexOf(kExt, 0, Qt::CaseInsensitive);
    return at < 0 ? fileName : fileName.left(at);
}

bool isPlainFileName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    for (const QChar c : fileName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString pathIn(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || !isPlainFileName(fileName))
        return QString();
    const QString path = QDir(folder).filePath(fileName);
    // The result must lie directly in the folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return QString();
    return path;
}

namespace {
void removeFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}
} // namespace

CreateStatus createFile(Database &db, const QString &folder, const QString &name, StoreUi *ui, QString *pathOut)
{
    db.close();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (ui)
            ui->error(QStringLiteral("Create Database"),
                      QStringLiteral("The Database path does not exist !\nError: %1").arg(ENOENT));
        return CreateStatus::NoFolder;
    }
    const QString fileName = fileNameFor(name);
    const QString path = pathIn(folder, fileName);
    // An empty base name would make a hidden file that no listing shows.
    if (path.isEmpty() || baseName(fileName).trimmed().isEmpty()) {
        if (ui)
            ui->error(QStringLiteral("Create a new Database"), StoreText::badNameText(name));
        return CreateStatus::BadName;
    }
    if (pathOut)
        *pathOut = path;
    if (QFileInfo::exists(path))
        return CreateStatus::Exists;

    if (!db.open(path, Database::Mode::ReadWriteCreate)) {
        if (ui)
            ui->error(QStringLiteral("Create a new Database"), db.errorMessage());
        removeFile(path);
        return CreateStatus::Failed;
    }
    bool ok;
    {
        Transaction tx(db, true);
        ok = tx.isActive();
        for (const QString &sql : StoreSchema::createStatements()) {
            if (!ok)
                break;
            ok = db.exec(sql);
        }
        ok = ok
             && db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"),
                           {QStringLiteral("DBVersion"), QString::fromLatin1(StoreSchema::kCurrentVersion)})
             && db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"),
                           {QStringLiteral("DBLastChange"), ChangeStamp::text(ChangeStamp::now())})
             && tx.commit();
    }
    if (!ok) {
        const QString message = db.errorMessage();
        db.close();
        removeFile(path);
        if (ui)
            ui->error(StoreText::errorText(), message);
        return CreateStatus::Failed;
    }
    return CreateStatus::Created;
}

QString recoverEmptyName(const QString &path)
{
    const QFileInfo info(path);
    if (!baseName(info.fileName()).trimmed().isEmpty())
        return path;
    const QDir dir = info.dir();
    const QString first = dir.filePath(QStringLiteral("Recovery") + kExt);
    if (QFile::rename(path, first))   // refuses an existing target
        return first;
    // The microsecond counter of the system's monotonic clock, which runs
    // from the start of the computer.
    const qint64 micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const QString micro = QString::number(micros);
    const QString second = dir.filePath(QStringLiteral("Recovery (%1)").arg(micro.right(4)) + kExt);
    if (QFile::rename(path, second))
        return second;
    return path;
}

CopyResult copyFile(const QString &source, const QString &target)
{
    CopyResult result;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        result.code = errno ? errno : int(in.error());
        result.message = in.errorString();
        return result;
    }
    const QFileInfo targetInfo(target);
    QTemporaryFile out(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                       + QStringLiteral(".XXXXXX.part"));
    if (!out.open()) {
        result.code = errno ? errno : int(out.error());
        result.message = out.errorString();
        return result;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            result.code = errno ? errno : int(in.error());
            result.message = in.errorString();
            return result;
        }
        if (n == 0)
            break;
        errno = 0;
        if (const int fault = copyFault ? copyFault(target) : 0) {
            result.code = fault;
            result.message = QString::fromLocal8Bit(std::strerror(fault));
            return result;
        }
        if (out.write(buffer.constData(), n) != n) {
            result.code = errno ? errno : int(out.error());
            result.message = out.errorString();
            return result;
        }
    }
    errno = 0;
    if (!out.flush()) {
        result.code = errno ? errno : int(out.error());
        result.message = out.errorString();
        return result;
    }
    out.setPermissions(in.permissions());
    const QString temp = out.fileName();
    out.close();
    // rename() replaces the target in one step on the same file system.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        result.code = errno;
        result.message = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    out.setAutoRemove(false);
    result.ok = true;
    return result;
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace ArchiveFiles

#include "store/VersionCheck.h"

namespace ArchiveFiles {

QString keptCopyPath(const QString &livePath)
{
    const QFileInfo info(livePath);
    return info.dir().filePath(baseName(info.fileName()) + QStringLiteral(".old"));
}

PreparedRestore prepareRestore(const QString &chosen, const QString &livePath, StoreUi *ui)
{
    PreparedRestore r;
    const QFileInfo live(livePath);
    QString temp;
    {
        QTemporaryFile reserve(live.dir().filePath(QStringLiteral(".") + live.fileName()
                                                   + QStringLiteral(".restore-XXXXXX")));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            r.copy.code = errno ? errno : int(reserve.error());
            r.copy.message = reserve.errorString();
            return r;
        }
        temp = reserve.fileName();
    }
    r.copy = copyFile(chosen, temp);
    if (!r.copy.ok) {
        QFile::remove(temp);
        return r;
    }
    // A damaged backup must not replace a sound archive: its pages are
    // checked before the version check writes to the copy.
    bool sound = false;
    {
        Database probe;
        if (probe.open(temp, Database::Mode::ReadOnly))
            sound = probe.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    }
    if (!sound || !VersionCheck::check(temp, ui).usable) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        r.notArchive = true;
        return r;
    }
    r.tempPath = temp;
    r.ok = true;
    return r;
}

bool swapIn(const QString &tempPath, const QString &livePath, int *code)
{
    const QString kept = keptCopyPath(livePath);
    const bool hadLive = QFileInfo::exists(livePath);
    if (hadLive) {
        QFile::remove(kept);
        if (std::rename(QFile::encodeName(livePath).constData(), QFile::encodeName(kept).constData()) != 0) {
            if (code)
                *code = errno;
            QFile::remove(tempPath);
            return false;
        }
    }
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(livePath).constData()) != 0) {
        if (code)
            *code = errno;
        if (hadLive)
            std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(livePath).constData());
        QFile::remove(tempPath);
        return false;
    }
    if (code)
        *code = 0;
    return true;
}

} // namespace ArchiveFiles
