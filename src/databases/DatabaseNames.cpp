/*
 * Turns what the user types into a usable archive file name and a failed rename into displayable
 * text. The functions keep no state and touch no disk: the caller passes in the folder's entries
 * and the error number. A failed rename goes through two steps, first from the system's number to
 * a code, then from that code to its message and explanation.
 */
#include "databases/DatabaseNames.h"

#include "store/ArchiveFiles.h"
#include "store/StoreSchema.h"

#include <cerrno>

namespace DatabaseNames {

QString filter(const QString &text)
{
    QString out = text;
    // One character replaces one, so the length stays the same: "a:b/c" becomes "a-b-c".
    for (const QChar c : {QLatin1Char(':'), QLatin1Char(';'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('|')})
        out.replace(c, QLatin1Char('-'));
    return out;
}

Check check(const QString &text, const QStringList &entries, bool renameMode, const QString &openFileName,
            bool haveFolder)
{
    Check result;
    const QString extension = QString::fromLatin1(StoreSchema::kExtension);
    const QString trimmed = text.trimmed();
    const QString base = ArchiveFiles::baseName(text).trimmed();
    if (!haveFolder || base.isEmpty())
        return result;
    // Set before the remaining tests, so a refused or taken name still carries its file name; only
    // acceptable permits its use.
    result.fileName = base + extension;
    if (!ArchiveFiles::isPlainFileName(result.fileName) || (renameMode && openFileName.isEmpty()))
        return result;
    for (const QString &entry : entries) {
        const QString n = entry.trimmed();
        if (!n.endsWith(extension, Qt::CaseInsensitive))
            continue;
        const bool same = trimmed.compare(n, Qt::CaseInsensitive) == 0
                          || base.compare(ArchiveFiles::baseName(n), Qt::CaseInsensitive) == 0;
        // The open file is matched exactly, by its untrimmed entry. Skipping it does not end the
        // search, so a second entry with the same base name still counts as taken.
        if (!same || (renameMode && entry == openFileName))
            continue;
        result.taken = true;
        return result;
    }
    result.acceptable = true;
    return result;
}

int renameErrorCode(int errorNumber, bool sourceExists)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        // ENOENT alone does not tell which side of a rename is missing, so the source's existence
        // decides.
        return sourceExists ? 100 : 101;
    case EACCES:
    case EPERM:
    case EROFS:
        return 102;
    case ENOMEM:
        return 103;
    case EBUSY:
    case ETXTBSY:
        return 104;
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
        return 105;
    default:
        return errorNumber;
    }
}

ErrorText renameErrorText(int code)
{
    switch (code) {
    case 100: return {QStringLiteral("DestDoesNotExistError"), QStringLiteral("The destination does not exist.")};
    case 101: return {QStringLiteral("FileNotFound"), QStringLiteral("The File was not found.")};
    case 102: return {QStringLiteral("AccessDenied"), QStringLiteral("Access was denied, the file is write protected.")};
    case 103: return {QStringLiteral("NotEnoughMemory"), QStringLiteral("You ran out of memory.")};
    case 104: return {QStringLiteral("FileInUse"), QStringLiteral("The file is in use.")};
    case 105: return {QStringLiteral("InvalidName"), QStringLiteral("You used an Invalid name.")};
    // An unmapped code such as 18 gives "Error: 18" and an empty explanation.
    default: return {QStringLiteral("Error: ") + QString::number(code), QString()};
    }
}

} // namespace DatabaseNames
