/*
 * Turns stored names into single folder entries and picks paths for files to be written.
 * bareName() works on the text alone, while freeTarget() looks at the disk and, inside the caches
 * folder only, deletes what stands in the way. freeTarget() takes the name as it is given;
 * replacing separators and control characters is bareName()'s part.
 */
#include "app/FileNames.h"

#include "app/KtModuleServices.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>

namespace FileNames {

namespace {

// The length of the longest start of text that takes at most maxBytes bytes
// of UTF-8, never ending inside a character.
qsizetype fitsInBytes(QStringView text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // A surrogate pair is 4 bytes for two units. A lone surrogate counts 3, the size of the
        // replacement character toUtf8() writes for it.
        const int width = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += pair ? 2 : 1;
    }
    return i;
}

bool blank(QStringView text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// The application's caches folder as it really is, or empty when it is
// missing or a link.
QString ownCaches()
{
    const QFileInfo caches(AppFolders::cachesPath());
    if (caches.isSymLink() || !caches.isDir())
        return QString();
    return caches.canonicalFilePath();
}

bool taken(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // asked for too.
    return info.exists() || info.isSymLink();
}

} // namespace

QString bareName(const QString &name, int maxBytes)
{
    if (blank(name) || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    QString s = name;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            s[i] = u'_';
    }
    if (s.startsWith(u'.'))
        s[0] = u'_';
    // A limit below 1 counts as 1.
    const qsizetype room = std::max(maxBytes, 1);
    if (s.toUtf8().size() > room) {
        const qsizetype dot = s.lastIndexOf(u'.');
        const QString suffix = dot > 0 && s.size() - dot <= 16 ? s.mid(dot) : QString();
        const QStringView stem = QStringView(s).left(s.size() - suffix.size());
        const qsizetype suffixBytes = suffix.toUtf8().size();
        // With room 200 and ".jpeg" (5 bytes) the stem gets 195 bytes: 97 two-byte letters, 194
        // bytes, and the result takes 199. A suffix that fills the room alone is not kept whole;
        // the name is then cut from its end.
        if (suffixBytes < room)
            s = stem.left(fitsInBytes(stem, room - suffixBytes)).toString() + suffix;
        else
            s.truncate(fitsInBytes(s, room));
    }
    // The cut can leave nothing but leading spaces, so the result is tested again.
    return blank(s) ? QString() : s;
}

QString freeTarget(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "a.tar_1.gz"; a name whose only dot comes first, such as ".profile", has no
    // suffix and gives ".profile_1".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const auto numbered = [&](int n) {
        return info.dir().filePath(stem + QLatin1Char('_') + QString::number(n) + suffix);
    };

    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString caches = ownCaches();
    // Both paths have their links resolved before they are compared. The added "/" keeps a sibling
    // such as "caches2" from counting as inside "caches". A folder that does not exist has an
    // empty canonical path and takes the branch that deletes nothing.
    if (!caches.isEmpty() && !folder.isEmpty()
        && (folder == caches || folder.startsWith(caches + QLatin1Char('/')))) {
        // Inside the caches folder the file there is ours to replace.
        const auto freed = [](const QString &candidate) {
            if (taken(candidate))
                KtModule::SHdelete(candidate);
            // The disk is asked again, so success rests on the entry being gone and not on what
            // the deletion reports.
            return !taken(candidate);
        };
        if (freed(path))
            return path;
        QString candidate;
        for (int n = 1; n <= 9; ++n) {
            candidate = numbered(n);
            if (freed(candidate))
                return candidate;
        }
        return candidate;
    }
    // Anywhere else nothing is deleted: a name in use gives way to a free
    // numbered sibling.
    if (!taken(path))
        return path;
    for (int n = 1;; ++n) {
        const QString candidate = numbered(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace FileNames
