#include "output/ExportRun.h"

#include "output/ExportTexts.h"
#include "platform/Database.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>

namespace {

// Opens a new file of an unused name in folder for writing.
bool openTemporary(QFile &file, const QString &folder, QString *error)
{
    for (int attempt = 0; attempt < 32; ++attempt) {
        file.setFileName(QDir(folder).filePath(
            QStringLiteral(".vellumry-export-%1.part").arg(QRandomGenerator::global()->generate64(), 0, 36)));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        const QFileInfo taken(file.fileName());
        if (!taken.exists() && !taken.isSymLink())
            break;
    }
    *error = file.errorString();
    return false;
}

// Puts the finished temporary file in the place of whatever bears the name.
bool replaceWith(QFile &temporary, const QString &path, QString *error)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) {
        QFile old(path);
        if (!old.remove()) {
            *error = old.errorString();
            temporary.remove();
            return false;
        }
    }
    if (!temporary.rename(path)) {
        *error = temporary.errorString();
        temporary.remove();
        return false;
    }
    return true;
}

bool closeChecked(QFile &file, QString *error)
{
    if (!file.flush()) {
        *error = file.errorString();
        file.close();
        file.remove();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        file.remove();
        return false;
    }
    return true;
}

} // namespace

bool ExportRun::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file;
    if (!openTemporary(file, QFileInfo(path).path(), error))
        return false;
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.close();
        file.remove();
        return false;
    }
    return closeChecked(file, error) && replaceWith(file, path, error);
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
    if (!openTemporary(file, folder, error))
        return ExportIndex::Result::Failed;
    const ExportIndex::Result result = writer(file);
    if (result == ExportIndex::Result::Failed) {
        *error = file.errorString();
        file.close();
        file.remove();
        return result;
    }
    if (!closeChecked(file, error) || !replaceWith(file, *path, error))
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
            const QByteArray image = scan.blob(0);
            if (first && image.isEmpty())
                break;
            first = false;
            const QString target = namer.targetFile(row, scan.text(3), scan.text(2), image, folder);
            if (target.isEmpty())
                continue;
            const QFileInfo existing(target);
            if ((existing.exists() || existing.isSymLink()) && !o.choices.replaceExisting
                && !(h.confirmReplace && h.confirmReplace(existing.fileName())))
                return End::Stopped;
            QString why;
            if (!writeFile(target, image, &why))
                return fail(target, why);
            QString &names = m_fileNames[row.listRow];
            names += names.isEmpty() ? existing.fileName() : QStringLiteral(", ") + existing.fileName();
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
