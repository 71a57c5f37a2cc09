#include "output/ExportRun.h"

#include "app/DocumentId.h"
#include "output/ExportTexts.h"
#include "output/FolderFiles.h"
#include "platform/Database.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open folders of a run, kept while the run goes on. Few folders stay
// open at once, so a run over many sub-folders never runs out of handles.
// Each folder the run writes into is first rid of the temporary files that
// a killed run left there, and the file systems of all of them are made
// lasting before the run says it is done.
class OpenFolders
{
public:
    FolderFiles &get(const QString &folder)
    {
        auto found = m_open.find(folder);
        if (found != m_open.end())
            return *found->second;
        if (m_open.size() >= 32)
            m_open.clear();
        FolderFiles &files = *m_open.emplace(folder, std::make_unique<FolderFiles>(folder)).first->second;
        if (files.isOpen() && !m_used.contains(folder)) {
            m_used.insert(folder);
            files.removeLeftovers();
        }
        return files;
    }

    // Syncs the file system of every folder used, each once; false with
    // the folder and the system's reason.
    bool syncToDisk(QString *folder, QString *error)
    {
        QSet<dev_t> synced;
        for (const QString &used : std::as_const(m_used)) {
            struct stat st;
            if (::stat(QFile::encodeName(used).constData(), &st) != 0 || synced.contains(st.st_dev))
                continue;
            synced.insert(st.st_dev);
            if (!get(used).syncToDisk(error)) {
                *folder = used;
                return false;
            }
        }
        return true;
    }

private:
    std::map<QString, std::unique_ptr<FolderFiles>> m_open;
    QSet<QString> m_used;
};

// Writes one index file into the folder: a read-only file of that name keeps
// its content (Written, nothing done); otherwise the file is written whole
// beside it and takes its name, also when the writer was cancelled part way.
ExportIndex::Result writeIndexFile(FolderFiles &folder, const QString &name,
                                   const std::function<ExportIndex::Result(QIODevice &)> &writer, QString *error)
{
    if (folder.isReadOnlyFile(name))
        return ExportIndex::Result::Written;
    QByteArray temporary;
    const int fd = folder.createTemporary(&temporary, error);
    if (fd < 0)
        return ExportIndex::Result::Failed;
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        folder.discard(temporary);
        return ExportIndex::Result::Failed;
    }
    // The file stays open, and so locked as a live temporary file, until
    // it has its name.
    const ExportIndex::Result result = writer(file);
    if (result == ExportIndex::Result::Failed || !file.flush()) {
        *error = file.errorString();
        file.close();
        folder.discard(temporary);
        return ExportIndex::Result::Failed;
    }
    if (!folder.moveInto(temporary, name, error))
        return ExportIndex::Result::Failed;
    file.close();
    if (file.error() != QFileDevice::NoError) {
        // The bytes may not all have reached the file: no name for it.
        *error = file.errorString();
        QFile::remove(folder.pathOf(name));
        return ExportIndex::Result::Failed;
    }
    return result;
}

// Reads of the archive grouped into short read transactions: one shared lock
// for the documents of a stretch instead of one for each. The run ends each
// stretch before it lets events run or asks a question, so writers on other
// connections wait for no more than a stretch and nothing else the window
// does runs inside it.
class ReadStretch
{
public:
    explicit ReadStretch(Database *db) : m_db(db && db->isOpen() && !db->inTransaction() ? db : nullptr) {}
    ~ReadStretch() { end(); }
    ReadStretch(const ReadStretch &) = delete;
    ReadStretch &operator=(const ReadStretch &) = delete;
    void begin()
    {
        if (m_db && !m_open)
            m_open = m_db->exec(QStringLiteral("BEGIN"));
    }
    void end()
    {
        if (m_open && m_db->exec(QStringLiteral("COMMIT")))
            m_open = false;
    }

private:
    Database *m_db;
    bool m_open = false;
};

} // namespace

ExportRun::End ExportRun::run(Database *db, const QList<ExportRow> &rows, const Options &o, const Hooks &h)
{
    m_madeFolders.clear();
    const End end = write(db, rows, o, h);
    // A run that did not end (a full disk, a write error, the cancel key)
    // takes away the sub-folders it made and left empty; one that holds a
    // file stays with it.
    if (end != End::Done) {
        for (auto made = m_madeFolders.crbegin(); made != m_madeFolders.crend(); ++made)
            QDir().rmdir(*made);
    }
    m_madeFolders.clear();
    return end;
}

ExportRun::End ExportRun::write(Database *db, const QList<ExportRow> &rows, const Options &o, const Hooks &h)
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
    const bool connected = db && db->isOpen();
    // Made before the statement so that it ends after the statement is gone.
    ReadStretch stretch(connected ? db : nullptr);
    Statement scan;
    // Lets go of the archive: no read of it stays open, so that writers on
    // other connections find it free while the window runs its events or
    // shows a message.
    auto letGo = [&] {
        scan.reset();
        stretch.end();
    };
    auto fail = [&](const QString &path, const QString &why) {
        letGo();
        if (h.error)
            h.error(WinExportTexts::Cons_WriteError(), QDir::toNativeSeparators(path) + u'\n' + why);
        return End::Failed;
    };
    auto archiveFail = [&]() {
        const QString message = db->errorMessage();
        letGo();
        if (h.error)
            h.error(Languages::Cons_Error(), message);
        return End::Failed;
    };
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
    OpenFolders open;
    QElapsedTimer sinceYield;
    // Events run every so often, outside any read of the archive.
    auto pause = [&] {
        if (sinceYield.isValid() && sinceYield.elapsed() < o.yieldEveryMs)
            return;
        letGo();
        if (h.yield)
            h.yield();
        sinceYield.restart();
    };
    auto cancelled = [&] {
        pause();
        return h.cancelled && h.cancelled();
    };
    // The sub-folder of each value the layout groups by (book name, company
    // ...): its path once it is there or made in this run, or the empty
    // text when it lies outside the chosen folder (a link leading out).
    // Each value is looked at once in a run.
    QHash<QString, QString> subFolders;
    auto groupValue = [&](const ExportRow &row) -> const QString & {
        switch (o.choices.layout) {
        case LayoutBook: return row.bookName;
        case LayoutCompany: return row.company;
        case LayoutReference: return row.reference;
        default: return row.category;
        }
    };
    int begun = 0;
    for (const ExportRow &row : rows) {
        if (cancelled())
            return End::Stopped;
        if (h.progress)
            h.progress(++begun, maximum);

        QString folder = root;
        if (o.choices.layout != LayoutAllInOne) {
            auto known = subFolders.constFind(groupValue(row));
            if (known == subFolders.cend()) {
                QString path = QDir(root).filePath(ExportNames::folderName(row, o.choices.layout));
                if (!ExportNames::insideFolder(path, root)) {
                    path.clear();
                } else {
                    const QFileInfo info(path);
                    if (!info.isDir()) {
                        if (!QDir(root).mkdir(info.fileName()))
                            return fail(path, qt_error_string(errno));
                        m_madeFolders << path;
                    } else if (info.isSymLink()
                               && !ExportNames::insideFolder(info.canonicalFilePath(), canonicalRoot)) {
                        path.clear();
                    }
                }
                known = subFolders.insert(groupValue(row), path);
            }
            if (known->isEmpty())
                continue;
            folder = *known;
        }
        if (!connected)
            continue;

        const std::optional<qint64> documentId = DocumentId::read(row.documentId);
        if (!documentId)
            continue;
        const qint64 id = *documentId;
        stretch.begin();
        scan.reset();
        scan.bind(1, id);
        bool first = true;
        int consumed = 0; // records of the document read so far
        while (scan.next()) {
            ++consumed;
            // The stored file is written straight from the row, one at a time.
            QByteArrayView image = scan.bytes(0);
            if (first && image.isEmpty())
                break;
            first = false;
            QString name;
            if (namer.targetFile(row, scan.text(3), scan.text(2), image, folder, &name).isEmpty())
                continue;
            FolderFiles &files = open.get(folder);
            if (!files.isOpen())
                return fail(folder, files.openError());
            QString why;
            const FolderFiles::Placed placed = files.writeNew(name, image, &why);
            if (placed == FolderFiles::Placed::Failed)
                return fail(files.pathOf(name), why);
            if (placed == FolderFiles::Placed::Exists) {
                if (!o.choices.replaceExisting) {
                    // The question waits for the user: the archive is let go
                    // first, and the document's records are read again after.
                    letGo();
                    if (!(h.confirmReplace && h.confirmReplace(name)))
                        return End::Stopped;
                    stretch.begin();
                    scan.bind(1, id);
                    bool again = true;
                    for (int k = 0; k < consumed && again; ++k)
                        again = scan.next();
                    if (!again)
                        break; // the document changed meanwhile
                    image = scan.bytes(0);
                }
                if (!files.replace(name, image, &why))
                    return fail(files.pathOf(name), why);
            }
            QString &names = m_fileNames[row.listRow];
            names += names.isEmpty() ? name : QStringLiteral(", ") + name;
        }
        if (scan.hasError())
            return archiveFail();
        // A document whose first record is empty leaves the query part way.
        scan.reset();
    }
    if (!connected)
        return End::Stopped;
    letGo();

    ExportIndex::Input input;
    input.rows = rows;
    input.layout = o.choices.layout;
    input.fileNames = m_fileNames;
    input.headings = o.headings;
    input.stamp = ExportIndex::stampText(o.now.isValid() ? o.now : QDateTime::currentDateTime(), o.use4Digits);
    FolderFiles &files = open.get(root);
    if (!files.isOpen())
        return fail(root, files.openError());
    QString why;
    const ExportIndex::Result text = writeIndexFile(
        files, ExportIndex::TextFile, [&](QIODevice &out) { return ExportIndex::writeText(out, input, cancelled); },
        &why);
    if (text == ExportIndex::Result::Failed)
        return fail(files.pathOf(ExportIndex::TextFile), why);
    if (text != ExportIndex::Result::Cancelled) {
        const ExportIndex::Result html = writeIndexFile(
            files, ExportIndex::HtmlFile,
            [&](QIODevice &out) { return ExportIndex::writeHtml(out, input, cancelled); }, &why);
        if (html == ExportIndex::Result::Failed)
            return fail(files.pathOf(ExportIndex::HtmlFile), why);
    }
    // Done means on the disk: a power loss afterwards takes nothing of it.
    QString folder;
    if (!open.syncToDisk(&folder, &why))
        return fail(folder, why);
    return End::Done;
}
