#include "store/ArchiveFiles.h"

#include "platform/Database.h"
#include "store/ChangeStamp.h"
#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

namespace ArchiveFiles {

namespace {
const QString kExt = QString::fromLatin1(StoreSchema::kExtension);

// Removes the temporary files a copy or restore killed on its way left
// beside a file: names that begin with the prefix (hidden names of that
// file's own), with their journals. One program runs at a time, so no
// other copy owns them.
void removeLeftovers(const QDir &dir, const QString &prefix)
{
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (name.startsWith(prefix))
            QFile::remove(dir.filePath(name));
}
} // namespace

std::function<int(const QString &target)> copyFault;
std::function<void()> swapStep;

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
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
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

QString defaultFileName()
{
    return QStringLiteral("VellumryDB") + kExt;
}

bool holdsNothing(const QString &path)
{
    const QFileInfo info(path);
    return info.fileName() == defaultFileName() && info.isFile() && !info.isSymLink() && info.size() == 0;
}

bool fileGone(Database &db)
{
    if (!db.isOpen())
        return false;
    int moved = 0;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0)
        return true;
    return !db.path().isEmpty() && !QFileInfo::exists(db.path());
}

bool fileReplaced(Database &db)
{
    return fileGone(db) && QFileInfo::exists(db.path());
}

bool isHiddenEmptyName(const QString &fileName)
{
    // Apart from its leading "." the name must be a plain file name.
    return fileName.startsWith(QLatin1Char('.')) && baseName(fileName).trimmed().isEmpty()
           && isPlainFileName(fileName.mid(1));
}

QString hiddenEmptyNameIn(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || !isHiddenEmptyName(fileName))
        return QString();
    const QString path = QDir(folder).filePath(fileName);
    return QFileInfo(path).isFile() ? path : QString();
}

namespace {
void removeFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

QString tempPrefix(const QString &path)
{
    const QFileInfo info(path);
    return QStringLiteral(".") + info.fileName() + QStringLiteral(".new-");
}

// Temporary files of creations that a crash cut short: hidden, so no
// listing shows them; removed by the next creation of the same name once
// they are old enough to belong to no creation still running.
void removeStaleTemps(const QString &path)
{
    const QFileInfo info(path);
    const QDir dir = info.dir();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    const QStringList names =
        dir.entryList({tempPrefix(path) + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (QFileInfo(dir.filePath(name)).lastModified() < before)
            QFile::remove(dir.filePath(name));
    }
}
} // namespace

bool renameNoReplace(const QString &source, const QString &target, int *code)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    int err = 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        err = 0;
    else if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        err = errno;
    else if (::link(from.constData(), to.constData()) == 0)
        ::unlink(from.constData());   // the target is in place; a source left behind harms nothing
    else if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        err = errno;
    else if (QFileInfo::exists(target))
        err = EEXIST;
    else
        err = std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (code)
        *code = err;
    return err == 0;
}

NewArchive::~NewArchive()
{
    if (!m_temp.isEmpty() && !m_placed)
        removeFile(m_temp);
}

CreateStatus NewArchive::begin(Database &db, const QString &folder, const QString &name, StoreUi *ui)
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
    m_path = path;
    if (QFileInfo::exists(path) && !holdsNothing(path))
        return CreateStatus::Exists;

    removeStaleTemps(path);
    {
        QTemporaryFile reserve(QDir(folder).filePath(tempPrefix(path) + QStringLiteral("XXXXXX")));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            if (ui)
                ui->error(QStringLiteral("Create a new Database"), reserve.errorString());
            return CreateStatus::Failed;
        }
        m_temp = reserve.fileName();
    }
    if (!db.open(m_temp, Database::Mode::ReadWrite)) {
        if (ui)
            ui->error(QStringLiteral("Create a new Database"), db.errorMessage());
        return CreateStatus::Failed;
    }
    bool ok;
    {
        Transaction tx(db, true);
        ok = tx.isActive();
        for (const QString &sql : StoreSchema::createStatements() + StoreSchema::listIndexes()) {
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
        if (ui)
            ui->error(StoreText::errorText(), message);
        return CreateStatus::Failed;
    }
    return CreateStatus::Created;
}

bool NewArchive::place(Database &db, StoreUi *ui)
{
    db.close();
    if (m_temp.isEmpty() || m_placed)
        return false;
    int code = 0;
    bool ok = false;
    if (QFileInfo::exists(m_path) && !holdsNothing(m_path)) {
        code = EEXIST;   // another archive took the name meanwhile: it is left alone
    } else {
        // A journal beside the final name belongs to a dead file; played
        // back into the new archive it would undo it. One that cannot be
        // removed keeps the name from being used.
        const QString journal = m_path + QStringLiteral("-journal");
        QFileInfo journalInfo(journal);
        if ((journalInfo.exists() || journalInfo.isSymLink()) && !QFile::remove(journal))
            code = EEXIST;
        else if (holdsNothing(m_path))
            ok = std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_path).constData()) == 0;
        else
            ok = renameNoReplace(m_temp, m_path, &code);
        if (!ok && code == 0)
            code = errno;
    }
    if (!ok) {
        if (ui)
            ui->error(QStringLiteral("Create a new Database"), QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    m_placed = true;
    // The new name reaches the disk before anything is written into the archive.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (!db.open(m_path, Database::Mode::ReadWrite)) {
        if (ui)
            ui->error(QStringLiteral("Create a new Database"), db.errorMessage());
        return false;
    }
    return true;
}

CreateStatus createFile(Database &db, const QString &folder, const QString &name, StoreUi *ui, QString *pathOut)
{
    NewArchive made;
    CreateStatus status = made.begin(db, folder, name, ui);
    if (pathOut)
        *pathOut = made.path();
    if (status == CreateStatus::Created && !made.place(db, ui))
        status = CreateStatus::Failed;
    return status;
}

QString recoverEmptyName(const QString &path)
{
    const QFileInfo info(path);
    if (!baseName(info.fileName()).trimmed().isEmpty())
        return path;
    // The journal holds the pages of a write a crash cut short and is found
    // by the file's name: renamed without it, the file would keep the
    // half-made write. Reading the file plays the journal back.
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) {
        Database db;
        if (db.open(path, Database::Mode::ReadWrite))
            db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db.close();
        if (QFileInfo::exists(journal))
            return path;
    }
    // A name is taken when a file has it, or when a journal left under it
    // would be played back into the renamed file.
    auto renameTo = [&](const QString &target) {
        return !QFileInfo::exists(target + QStringLiteral("-journal")) && renameNoReplace(path, target, nullptr);
    };
    const QDir dir = info.dir();
    const QString first = dir.filePath(QStringLiteral("Recovery") + kExt);
    if (renameTo(first))
        return first;
    // The microsecond counter of the system's monotonic clock, which runs
    // from the start of the computer.
    const qint64 micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const QString micro = QString::number(micros);
    const QString second = dir.filePath(QStringLiteral("Recovery (%1)").arg(micro.right(4)) + kExt);
    if (renameTo(second))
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
    removeLeftovers(targetInfo.absoluteDir(), QLatin1Char('.') + targetInfo.fileName() + QStringLiteral(".part-"));
    QTemporaryFile out(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                       + QStringLiteral(".part-XXXXXX"));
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
            // The system's own words for a full disk or a file too large,
            // where the file's error text would only say "Unknown error".
            result.code = errno ? errno : int(out.error());
            result.message = errno ? QString::fromLocal8Bit(std::strerror(errno)) : out.errorString();
            return result;
        }
    }
    errno = 0;
    if (!out.flush()) {
        result.code = errno ? errno : int(out.error());
        result.message = out.errorString();
        return result;
    }
    // On disk before it takes the target's name, so that a power cut after
    // the rename never leaves a target with missing blocks.
    if (::fsync(out.handle()) != 0) {
        result.code = errno;
        result.message = QString::fromLocal8Bit(std::strerror(errno));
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

namespace {

// The copy of the chosen backup beside the live file, and whether its pages
// are sound; false with r told when the copy failed.
bool copyForRestore(const QString &chosen, const QString &livePath, PreparedRestore &r, QString &temp, bool &sound)
{
    r.failure = PreparedRestore::Failure::Copy;
    const QFileInfo live(livePath);
    // The copies of a restore killed on its way, and what their own copy left.
    removeLeftovers(live.absoluteDir(), QLatin1Char('.') + live.fileName() + QStringLiteral(".restore-"));
    removeLeftovers(live.absoluteDir(), QStringLiteral("..") + live.fileName() + QStringLiteral(".restore-"));
    {
        QTemporaryFile reserve(live.dir().filePath(QStringLiteral(".") + live.fileName()
                                                   + QStringLiteral(".restore-XXXXXX")));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            r.copy.code = errno ? errno : int(reserve.error());
            r.copy.message = reserve.errorString();
            return false;
        }
        temp = reserve.fileName();
    }
    r.copy = copyFile(chosen, temp);
    if (!r.copy.ok) {
        QFile::remove(temp);
        return false;
    }
    // A damaged backup must not replace a sound archive: its pages are
    // checked before the version check writes to the copy.
    sound = false;
    {
        Database probe;
        if (probe.open(temp, Database::Mode::ReadOnly))
            sound = probe.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    }
    return true;
}

// The outcome once the version check of the copy has ended (held: its
// messages, held back).
void afterRestoreCheck(const VersionCheck::Result &check, const HeldErrorsUi &held, const QString &temp,
                       PreparedRestore &r)
{
    if (!check.usable) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        // A sound archive whose upgrade failed is no wrong file: a full disk
        // or a write error is told as such.
        const Refusal why = check.stepFailed ? refusalForWrite(check.failureCode) : Refusal::NotArchive;
        r.failure = why == Refusal::DiskFull      ? PreparedRestore::Failure::DiskFull
                    : why == Refusal::WriteFailed ? PreparedRestore::Failure::WriteFailed
                    : why == Refusal::NotArchive  ? PreparedRestore::Failure::NotArchive
                                                  : PreparedRestore::Failure::UpgradeFailed;
        r.notArchive = r.failure == PreparedRestore::Failure::NotArchive;
        r.stepTitle = held.title;
        r.stepMessage = held.text;
        return;
    }
    r.failure = PreparedRestore::Failure::None;
    r.tempPath = temp;
    r.ok = true;
}

} // namespace

PreparedRestore prepareRestore(const QString &chosen, const QString &livePath, StoreUi *ui)
{
    PreparedRestore r;
    QString temp;
    bool sound = false;
    if (!copyForRestore(chosen, livePath, r, temp, sound))
        return r;
    // The version check's messages are held back, so that the restore
    // tells its own outcome once.
    HeldErrorsUi held(ui);
    const VersionCheck::Result check = sound ? VersionCheck::check(temp, &held) : VersionCheck::Result();
    afterRestoreCheck(check, held, temp, r);
    return r;
}

void prepareRestoreThen(const QString &chosen, const QString &livePath, std::shared_ptr<StoreUi> ui,
                        QObject *context, std::function<void(const PreparedRestore &)> done)
{
    PreparedRestore r;
    QString temp;
    bool sound = false;
    if (!copyForRestore(chosen, livePath, r, temp, sound))
        return done(r);
    auto held = std::make_shared<HeldErrorsUi>(ui.get());
    if (!sound) {
        afterRestoreCheck(VersionCheck::Result(), *held, temp, r);
        return done(r);
    }
    // ui lives as long as the check may speak through held.
    VersionCheck::checkThen(temp, held, context,
                            [ui, held, temp, r, done = std::move(done)](const VersionCheck::Result &check) mutable {
                                afterRestoreCheck(check, *held, temp, r);
                                done(r);
                            });
}

bool swapIn(const QString &tempPath, const QString &livePath, int *code)
{
    // The live name never stands empty, so a crash at any moment leaves an
    // archive under it: the kept copy is made as a second name of the live
    // file, then the prepared copy is renamed over the live name in one step.
    const QString kept = keptCopyPath(livePath);
    const QByteArray liveName = QFile::encodeName(livePath);
    const QByteArray keptName = QFile::encodeName(kept);
    const bool hadLive = QFileInfo::exists(livePath);
    if (hadLive) {
        QFile::remove(kept);
        if (::link(liveName.constData(), keptName.constData()) != 0) {
            // A file system without hard links: the kept copy is a copy.
            const CopyResult copy = copyFile(livePath, kept);
            if (!copy.ok) {
                if (code)
                    *code = copy.code;
                QFile::remove(tempPath);
                return false;
            }
        }
    }
    if (swapStep)
        swapStep();
    if (std::rename(QFile::encodeName(tempPath).constData(), liveName.constData()) != 0) {
        if (code)
            *code = errno;
        if (hadLive)
            QFile::remove(kept);
        QFile::remove(tempPath);
        return false;
    }
    if (code)
        *code = 0;
    return true;
}

} // namespace ArchiveFiles

namespace ArchiveFiles {

namespace {
// SQLite's primary result codes (the low byte of an extended code).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADb = 26;
} // namespace

QString restoreTargetIn(const QString &folder, const QString &chosen)
{
    const QFileInfo info(chosen);
    QString base = hasExtension(info.fileName()) ? baseName(info.fileName()) : info.completeBaseName();
    if (base.trimmed().isEmpty() || !isPlainFileName(base))
        base.clear();
    auto freePath = [&](const QString &fileName) {
        const QString path = pathIn(folder, fileName);
        if (path.isEmpty() || QFileInfo::exists(path) || QFileInfo(path).isSymLink()
            || QFileInfo::exists(path + QStringLiteral("-journal")))
            return QString();
        return path;
    };
    QStringList names;
    if (!base.isEmpty())
        names << base + kExt;
    names << defaultFileName();
    const QString numbered = base.isEmpty() ? baseName(defaultFileName()) : base;
    for (int n = 2; n < 100; ++n)
        names << numbered + QStringLiteral(" (%1)").arg(n) + kExt;
    for (const QString &name : std::as_const(names)) {
        const QString path = freePath(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

Refusal refusalForWrite(int code)
{
    const int primary = code & 0xff;
    if (primary == kSqliteFull)
        return Refusal::DiskFull;
    if (primary == kSqliteIoErr || primary == kSqliteReadOnly)
        return Refusal::WriteFailed;
    return Refusal::UpgradeFailed;
}

bool isBusyCode(int sqliteCode)
{
    return (sqliteCode & 0xff) == kSqliteBusy || (sqliteCode & 0xff) == kSqliteLocked;
}

Refusal whyRefused(const QString &path, bool stepFailed, int failureCode)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Refusal::Missing;
    if (!info.isFile())
        return Refusal::NotDatabase;
    if (info.size() == 0)
        return Refusal::Empty;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Refusal::Unreadable;
        if (file.read(16) != QByteArray("SQLite format 3", 16))
            return Refusal::NotDatabase;
    }
    auto fromCode = [](int code) {
        switch (code & 0xff) {
        case kSqliteBusy:
        case kSqliteLocked:
            return Refusal::Busy;
        case kSqliteCorrupt:
            return Refusal::Damaged;
        case kSqliteNotADb:
            return Refusal::NotDatabase;
        default:
            return Refusal::Unreadable;
        }
    };
    Database probe;
    if (!probe.open(path, Database::Mode::ReadOnly, kHeldWaitMs))
        return fromCode(probe.errorCode());
    Statement st = probe.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!st.isValid() || !st.next())
        return fromCode(probe.errorCode());
    st = Statement();
    if (StoreSchema::detectLayout(probe) == StoreSchema::Layout::NotArchive)
        return probe.error() ? fromCode(probe.errorCode()) : Refusal::NotArchive;
    return stepFailed ? refusalForWrite(failureCode) : Refusal::None;
}

} // namespace ArchiveFiles

namespace ArchiveFiles {

QString whyReadOnly(const QString &path, QString *where)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    for (const QString &checked : {file.absoluteFilePath(), folder}) {
        const int mode = checked == folder ? W_OK | X_OK : W_OK;
        if (::access(QFile::encodeName(checked).constData(), mode) != 0 && errno != ENOENT) {
            const int code = errno;
            if (where)
                *where = checked;
            return QString::fromLocal8Bit(std::strerror(code));
        }
    }
    return QString();
}

} // namespace ArchiveFiles
