/*
 * Reads a document's stored files from the database and writes them under names made fit for the
 * output folder. writeDocument() drives it: forEach() hands over one row at a time, targetFor()
 * picks the name by the writer's scheme and writeWhole() puts the bytes there. The counter, the
 * names written and the first error live in the writer and carry over from one document to the
 * next.
 */
#include "output/StoredFiles.h"

#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace StoredFiles {

namespace {

// Whether a name's suffix is one the file's type is known by (".jpeg" and
// ".jpg" for a JPEG).
bool suffixFits(const QString &suffix, const QString &extension)
{
    // The extension comes with its dot, the suffix without: ".PDF" is compared as "pdf".
    const QString wanted = extension.mid(1).toLower();
    const QString have = suffix.toLower();
    for (const FileType &t : ScanType::list()) {
        const QStringList suffixes = t.suffixes();
        // The first type that lists the wanted suffix decides; an extension no type lists has to
        // match exactly.
        if (suffixes.contains(wanted))
            return suffixes.contains(have);
    }
    return have == wanted;
}

} // namespace

bool forEach(Database &db, qint64 id, const std::function<bool(const StoredFile &)> &take)
{
    Statement st = db.prepare(QStringLiteral("SELECT Image, Typ, FileName FROM Scan WHERE ItemID = ?"));
    if (!st.isValid() || !st.bind(1, id))
        return false;
    bool first = true;
    while (st.next()) {
        StoredFile file{st.blob(0), st.text(1), st.text(2)};
        // Only the first file decides whether the document has any.
        if (first && file.image.isEmpty())
            return true;
        first = false;
        // Stopping at the caller's wish is no query error, so the answer is still true.
        if (!take(file))
            return true;
    }
    // next() answers false at the end of the rows and on an error alike; this tells them apart.
    return !st.hasError();
}

QString sixDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString extensionOf(const StoredFile &file)
{
    const QString extension = ScanType::SubExtension(file.typ);
    return extension.isEmpty() ? ScanType::SubFindExtension(file.image.left(25)) : extension;
}

QString safeName(const StoredFile &file)
{
    // A name stored with its folder keeps its last part.
    const QString &stored = file.fileName;
    // Without a separator both searches give -1 and the whole name is kept; "C:\in\a.pdf" gives
    // "a.pdf".
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    QString name = FileNames::bareName(stored.mid(cut + 1));
    if (name.isEmpty())
        return QString();
    const QString extension = extensionOf(file);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For a PDF, "offer" becomes "offer.pdf" and "offer.exe" becomes "offer.exe.pdf".
    if (dot < 0 || !suffixFits(name.mid(dot + 1), extension))
        name += extension;
    return FileNames::bareName(name);
}

std::optional<WriteError> writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile out(path);
    // Written beside the target and renamed over it: a link there is
    // replaced, and a failed write leaves no half file under the name.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return WriteError{QDir::toNativeSeparators(path), out.errorString()};
    // commit() does the renaming and can fail after a complete write. Without a successful commit
    // the temporary file is discarded.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return WriteError{QDir::toNativeSeparators(path), out.errorString()};
    return std::nullopt;
}

} // namespace StoredFiles

using namespace StoredFiles;

StoredFileWriter::StoredFileWriter(Database &db, const QString &folder, Scheme scheme)
    : m_db(db), m_folder(folder), m_scheme(scheme)
{
}

bool StoredFileWriter::exists(const QString &name) const
{
    const QFileInfo info(QDir(m_folder).filePath(name));
    // A link whose target is gone still occupies the name, though exists() denies it.
    return info.exists() || info.isSymLink();
}

StoredFileWriter::Outcome StoredFileWriter::writeDocument(
    qint64 id, const std::function<void(const QString &path)> &written)
{
    qint64 page = 0;
    bool any = false;
    const bool ok = forEach(m_db, id, [&](const StoredFile &file) {
        any = true;
        // Counts the files handed over, including one skipped for want of a target, so the number
        // remains the position in the document.
        ++page;
        const QString target = targetFor(file, id, page);
        if (target.isEmpty())
            return true;
        if (auto failed = writeWhole(target, file.image)) {
            m_error = failed;
            return false;
        }
        m_paths.append(target);
        // Taken from the target, since freeTarget() has the last word on the name.
        m_written.insert(QFileInfo(target).fileName());
        if (written)
            written(target);
        return true;
    });
    // Asked before ok: a failed write stops forEach(), which then answers true. The error is not
    // reset, so later calls on this writer answer WriteFailed too.
    if (m_error)
        return Outcome::WriteFailed;
    if (!ok)
        return Outcome::QueryFailed;
    return any ? Outcome::Written : Outcome::NoFiles;
}

QString StoredFileWriter::targetFor(const StoredFile &file, qint64 id, qint64 page)
{
    switch (m_scheme) {
    case Scheme::Named:
        // Named and Numbered take the extension from the type alone; Drag and Preview fall back on
        // the file's first bytes.
        m_extension = ScanType::SubExtension(file.typ);
        return namedTarget(safeName(file), m_extension);
    case Scheme::Numbered:
        m_extension = ScanType::SubExtension(file.typ);
        return numberedTarget(m_extension);
    case Scheme::Drag:
    case Scheme::Preview:
        m_extension = extensionOf(file);
        return dragTarget(file, id, page);
    }
    return QString();
}

QString StoredFileWriter::namedTarget(const QString &stored, const QString &extension)
{
    QString candidate;
    do {
        // Counts up for each file, even when its stored name is free. If the third file is "a.pdf"
        // and that name is taken, it becomes "a_000003.pdf".
        ++m_counter;
        if (!stored.isEmpty()) {
            candidate = stored;
            if (exists(candidate)) {
                // The stem ends at the first dot, so a taken "a.b.pdf" gives "a_000003.pdf".
                const qsizetype dot = stored.indexOf(QLatin1Char('.'));
                candidate = (dot < 0 ? stored : stored.left(dot)) + QLatin1Char('_')
                            + sixDigits(m_counter) + extension;
            }
        } else {
            candidate = QStringLiteral("File_") + sixDigits(m_counter) + extension;
        }
    } while (exists(candidate) && m_counter <= CounterLimit);
    return QDir(m_folder).filePath(candidate);
}

QString StoredFileWriter::numberedTarget(const QString &extension)
{
    QString candidate;
    // The limit applies to the whole command, not to one file: once the counter has passed it,
    // each further file gets a single try.
    do {
        ++m_counter;
        candidate = QStringLiteral("File_") + sixDigits(m_counter) + extension;
    } while (exists(candidate) && m_counter <= CounterLimit);
    return QDir(m_folder).filePath(candidate);
}

QString StoredFileWriter::dragTarget(const StoredFile &file, qint64 id, qint64 page)
{
    QString name = safeName(file);
    if (name.isEmpty() && m_scheme == Scheme::Preview) {
        // Unnamed files opened in other applications: the first free
        // "Preview_<n>"; earlier copies stay.
        do {
            ++m_counter;
            name = QStringLiteral("Preview_") + QString::number(m_counter) + m_extension;
        } while (exists(name) && m_counter <= CounterLimit);
    } else if (name.isEmpty()) {
        // Page 2 of document 42 becomes "File_000042-2" and the extension.
        name = QStringLiteral("File_") + sixDigits(id) + QLatin1Char('-') + QString::number(page) + m_extension;
    }
    if (m_written.contains(name)) {
        // Two files of one drag never share a name: the drop receives every
        // file the badge counts.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A dot in first place is no start of a suffix. The second "a.pdf" of a drag becomes
        // "a_2.pdf", the third "a_3.pdf".
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.mid(dot) : QString();
        int n = 2;
        while (m_written.contains(stem + QLatin1Char('_') + QString::number(n) + suffix))
            ++n;
        name = stem + QLatin1Char('_') + QString::number(n) + suffix;
    }
    return FileNames::freeTarget(QDir(m_folder).filePath(name));
}
