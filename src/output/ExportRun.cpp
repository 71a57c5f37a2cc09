#include "output/ExportRun.h"

#include "output/ExportTexts.h"
#include "platform/Database.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name for a new file in folder that nothing uses yet (tried with O_EXCL).
QByteArray temporaryName(const QByteArray &folder)
{
    return folder + "/.vellumry-export-"
           + QByteArray::number(quint64(QRandomGenerator::global()->generate64()), 36) + ".part";
}

// Whether anything bears the name: a file, a folder or a link (dangling too).
bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Puts the finished temporary file in the place of whatever bears the name.
// rename() replaces a file or a link itself, never what a link points to.
bool moveInto(const QByteArray &temporary, const QString &path, QString *error)
{
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    *error = qt_error_string(errno);
    ::unlink(temporary.constData());
    return false;
}

} // namespace

namespace {

// Writes all bytes to fd and closes it; false with the system's reason.
bool writeAndClose(int fd, QByteArrayView bytes, QString *error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = qt_error_string(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    return true;
}

// Creates a file that must not exist yet. O_EXCL refuses any entry at the
// name, a link (even a dangling one) included, so nothing is written through.
int createNew(const QByteArray &path)
{
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

} // namespace

ExportRun::Placed ExportRun::writeNewFile(const QString &path, QByteArrayView bytes, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = createNew(name);
    if (fd < 0) {
        if (errno == EEXIST)
            return Placed::Exists;
        *error = qt_error_string(errno);
        return Placed::Failed;
    }
    if (!writeAndClose(fd, bytes, error)) {
        ::unlink(name.constData());
        return Placed::Failed;
    }
    return Placed::Written;
}

bool ExportRun::replaceFile(const QString &path, QByteArrayView bytes, QString *error)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        temporary = temporaryName(folder);
        fd = createNew(temporary);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    if (!writeAndClose(fd, bytes, error)) {
        ::unlink(temporary.constData());
        return false;
    }
    return moveInto(temporary, path, error);
}

ExportIndex::Result ExportRun::writeIndexFile(const QString &folder, const QString &name,
                                              const std::function<ExportIndex::Result(QIODevice &)> &writer,
                                              QString *path, QString *error)
{
    *path = QDir(folder).filePath(name);
    const QFileInfo existing(*path);
    // A file the user has made read-only keeps its content.
    if (!existing.isSymLink() && existing.isFile() && !existing.isWritable())
        return ExportIndex::Result::Written;
    QFile file;
    for (int attempt = 0; attempt < 32; ++attempt) {
        file.setFileName(QFile::decodeName(temporaryName(QFile::encodeName(folder))));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !entryExists(file.fileName()))
            break;
    }
    if (!file.isOpen()) {
        *error = file.errorString();
        return ExportIndex::Result::Failed;
    }
    const ExportIndex::Result result = writer(file);
    const bool flushed = result != ExportIndex::Result::Failed && file.flush();
    if (!flushed)
        *error = file.errorString();
    file.close();
    if (!flushed || file.error() != QFileDevice::NoError) {
        if (flushed)
            *error = file.errorString();
        file.remove();
        return ExportIndex::Result::Failed;
    }
    if (!moveInto(QFile::encodeName(file.fileName()), *path, error))
        return ExportIndex::Result::Failed;
    return result;
}

ExportRun::End ExportRun::run(Database *db, const QList<ExportRow> &rows, const Options &o, const Hooks &h)
{
    m_fileNames.clear();
    m_folder.clear();
    ExportNamer namer(o.choices.scheme, o.pattern);
    const QString chosen = h.chooseFolder ? h.chooseFolder() : QString();
    if (chosen.isEmpty())
        return End::Stopped;
    m_folder = chosen;
    if (h.recordChoices)
        h.recordChoices(o.choices.toText(), o.pattern);

    const QString root = QDir(chosen).absolutePath();
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    auto fail = [&](const QString &path, const QString &why) {
        if (h.error)
            h.error(WinExportTexts::Cons_WriteError(), QDir::toNativeSeparators(path) + u'\n' + why);
        return End::Failed;
    };
    auto archiveFail = [&]() {
        if (h.error)
            h.error(Languages::Cons_Error(), db->errorMessage());
        return End::Failed;
    };

    const bool connected = db && db->isOpen();
    Statement scan;
    if (connected) {
        scan = db->prepare(
            QStringLiteral("SELECT Image, Page, Typ, FileName FROM Scan WHERE ItemID = ? ORDER BY Page, rowid"));
        if (!scan.isValid())
            return archiveFail();
    }

    const int maximum = int(rows.size());
    m_fileNames.reserve(maximum);
    if (o.choices.layout == LayoutAllInOne)
        namer.expect(root, 2 * qsizetype(maximum));
    if (h.progress)
        h.progress(0, maximum);
    bool complete = connected;
    QSet<QString> folders;   // sub-folders already there or made in this run
    QSet<QString> outside;   // sub-folders that are links leading out of the chosen folder
    int begun = 0;
    for (const ExportRow &row : rows) {
        if (h.cancelled && h.cancelled())
            return End::Stopped;
        if (h.progress)
            h.progress(++begun, maximum);

        QString folder = root;
        if (o.choices.layout != LayoutAllInOne) {
            folder = QDir(root).filePath(ExportNames::folderName(row, o.choices.layout));
            if (!ExportNames::insideFolder(folder, root))
                continue;
            if (!folders.contains(folder) && !outside.contains(folder)) {
                const QFileInfo info(folder);
                if (!info.isDir()) {
                    if (!QDir(root).mkdir(info.fileName()))
                        return fail(folder, qt_error_string(errno));
                } else if (info.isSymLink() && !ExportNames::insideFolder(info.canonicalFilePath(), canonicalRoot)) {
                    outside.insert(folder);
                }
                if (!outside.contains(folder))
                    folders.insert(folder);
            }
            if (outside.contains(folder))
                continue;
        }
        if (!connected)
            continue;

        bool isNumber = false;
        const qint64 id = row.documentId.trimmed().toLongLong(&isNumber);
        if (!isNumber)
            continue;
        scan.reset();
        scan.bind(1, id);
        bool first = true;
        while (scan.next()) {
            // The stored file is written straight from the row, one at a time.
            const QByteArrayView image = scan.blobView(0);
            if (first && image.isEmpty())
                break;
            first = false;
            const QString target = namer.targetFile(row, scan.text(3), scan.text(2), image, folder);
            if (target.isEmpty())
                continue;
            const QString name = QFileInfo(target).fileName();
            QString why;
            const Placed placed = writeNewFile(target, image, &why);
            if (placed == Placed::Failed)
                return fail(target, why);
            if (placed == Placed::Exists) {
                if (!o.choices.replaceExisting && !(h.confirmReplace && h.confirmReplace(name)))
                    return End::Stopped;
                if (!replaceFile(target, image, &why))
                    return fail(target, why);
            }
            QString &names = m_fileNames[row.listRow];
            names += names.isEmpty() ? name : QStringLiteral(", ") + name;
        }
        if (scan.hasError())
            return archiveFail();
    }
    if (!complete)
        return End::Stopped;

    ExportIndex::Input input;
    input.rows = rows;
    input.layout = o.choices.layout;
    input.fileNames = m_fileNames;
    input.headings = o.headings;
    input.stamp = ExportIndex::stampText(o.now.isValid() ? o.now : QDateTime::currentDateTime(), o.use4Digits);
    QString path, why;
    const ExportIndex::Result text = writeIndexFile(
        root, ExportIndex::TextFile,
        [&](QIODevice &out) { return ExportIndex::writeText(out, input, h.cancelled); }, &path, &why);
    if (text == ExportIndex::Result::Failed)
        return fail(path, why);
    if (text == ExportIndex::Result::Cancelled)
        return End::Done;
    const ExportIndex::Result html = writeIndexFile(
        root, ExportIndex::HtmlFile,
        [&](QIODevice &out) { return ExportIndex::writeHtml(out, input, h.cancelled); }, &path, &why);
    if (html == ExportIndex::Result::Failed)
        return fail(path, why);
    return End::Done;
}
