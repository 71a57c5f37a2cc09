#include "output/ExportNames.h"

#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "app/KtDate.h"
#include "output/ExportTexts.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ExportNames {

namespace {

// Whether c is one of the few characters (a plain comparison with each:
// these sets are four or five long).
bool oneOf(QChar c, QStringView characters)
{
    for (QChar k : characters) {
        if (k == c)
            return true;
    }
    return false;
}

QString replaceEach(const QString &text, QStringView characters, QChar by)
{
    qsizetype i = 0;
    while (i < text.size() && !oneOf(text.at(i), characters))
        ++i;
    if (i == text.size())
        return text;
    QString out = text;
    for (; i < out.size(); ++i) {
        if (oneOf(out.at(i), characters))
            out[i] = by;
    }
    return out;
}

bool blank(QStringView text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

int utf8Length(QStringView text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isSurrogate(c) ? 2 : 3;
    }
    return bytes;
}

// A name from data as one entry of a folder (FileNames::bareName), "Export"
// when nothing is left of it.
QString entryName(const QString &name, int maxBytes = 200)
{
    const QString bare = FileNames::bareName(name, maxBytes);
    return bare.isEmpty() ? QStringLiteral("Export").left(std::max(maxBytes, 1)) : bare;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString SubFileName(const QString &name)
{
    return replaceEach(name, u"\"/\\:", u'_');
}

QString SubClearFilename(const QString &name)
{
    return replaceEach(name, u":;/\\|", u'-');
}

bool insideFolder(const QString &path, const QString &folder)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    return p.startsWith(root == u"/" ? root : root + u'/') && p != root;
}

QString folderName(const ExportRow &row, int layout)
{
    switch (layout) {
    case LayoutBook: return entryName(SubClearFilename(row.bookName));
    case LayoutCompany: return entryName(SubClearFilename(row.company));
    case LayoutReference: return entryName(SubClearFilename(row.reference));
    case LayoutCategory: return entryName(SubClearFilename(row.category));
    default: return QString();
    }
}

QString replaceTokens(const QString &pattern, const Tokens &t)
{
    QString s = pattern;
    s.replace(QStringLiteral("#SU"), t.su, Qt::CaseInsensitive);
    s.replace(QStringLiteral("#RF"), t.rf, Qt::CaseInsensitive);
    s.replace(QStringLiteral("#FN"), t.fn, Qt::CaseInsensitive);
    s.replace(QStringLiteral("#FO"), t.fo, Qt::CaseInsensitive);
    const bool known = t.date.isValid();
    const QString year = known ? QStringLiteral("%1").arg(t.date.year(), 4, 10, QLatin1Char('0')) : QString();
    s.replace(QStringLiteral("#DD"), known ? twoDigits(t.date.day()) : QStringLiteral("DD"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("#MM"), known ? twoDigits(t.date.month()) : QStringLiteral("MM"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("#YYYY"), known ? year : QStringLiteral("YYYY"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("#YY"), known ? year.right(2) : QStringLiteral("YY"), Qt::CaseInsensitive);
    return s;
}

bool refusedKey(const QString &typed)
{
    static const QString refused = QStringLiteral("/\\|:;,$*+\u00B0");
    for (QChar c : typed) {
        if (refused.contains(c))
            return true;
    }
    return false;
}

Example example(const QString &pattern, bool patternChosen, const QString &companyCaption,
                const QString &referenceCaption, const QDate &today)
{
    const QString result =
        replaceTokens(pattern, {companyCaption, referenceCaption, Languages::Cons_File(), Languages::Cons_Folder(), today});
    Example e;
    if (!blank(result)) {
        e.text = u'(' + result + QStringLiteral(".pdf)");
        e.exportEnabled = true;
    } else {
        e.text = QStringLiteral("(ID1.pdf)");
        e.exportEnabled = false;
    }
    if (!patternChosen)
        e.exportEnabled = true;
    return e;
}

} // namespace ExportNames

namespace {

// The number at the start of a field (blanks before it skipped; sign and
// fraction allowed), cut toward zero; 0 when the field starts otherwise.
int leadingNumber(const QString &field)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < field.size() && (field.at(i) == u'-' || field.at(i) == u'+'))
        ++i;
    bool digits = false;
    while (i < field.size() && field.at(i).unicode() >= u'0' && field.at(i).unicode() <= u'9') {
        ++i;
        digits = true;
    }
    if (i < field.size() && field.at(i) == u'.') {
        ++i;
        while (i < field.size() && field.at(i).unicode() >= u'0' && field.at(i).unicode() <= u'9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    const double value = field.mid(start, i - start).toDouble();
    return int(std::clamp(std::trunc(value), -1e9, 1e9));
}

} // namespace

ExportChoices ExportChoices::fromText(const QString &text)
{
    const QStringList fields = text.split(u'|');
    ExportChoices c;
    c.layout = std::clamp(leadingNumber(fields.value(0)), 0, 4);
    c.scheme = std::clamp(leadingNumber(fields.value(1)), 0, 4);
    c.replaceExisting = leadingNumber(fields.value(2)) == 1;
    return c;
}

QString ExportChoices::toText() const
{
    return QStringLiteral("%1|%2|%3").arg(layout).arg(scheme).arg(replaceExisting ? 1 : 0);
}

ExportShrink exportShrinkStep(int height)
{
    if (height > 360)
        return {height - 40, true};
    return {320, false};
}

ExportNamer::ExportNamer(int scheme, const QString &pattern) : m_scheme(scheme), m_pattern(pattern)
{
}

QString ExportNamer::baseName(const ExportRow &row, const QString &storedName) const
{
    using namespace ExportNames;
    auto stored = [&] {
        return storedName.trimmed().isEmpty() ? QStringLiteral("Export") : SubFileName(storedName);
    };
    switch (m_scheme) {
    case SchemeCompany: return SubFileName(row.company);
    case SchemeReference: return SubFileName(row.reference);
    case SchemeStoredName: return stored();
    case SchemeBookName: return row.bookName;
    default:
        return SubFileName(replaceTokens(m_pattern, {row.company, row.reference, stored(), row.bookCode,
                                                     KtDate::ReadAutoDate(row.date)}));
    }
}

namespace {

// The name of a file: the base as one entry of a folder, cut so that the
// tail (a number and the extension) fits within 200 bytes, and the tail;
// empty when that is no bare name.
QString nameOf(const QString &base, const QString &tail)
{
    const QString n = ExportNames::entryName(base, 200 - ExportNames::utf8Length(tail)) + tail;
    return (n.contains(u'/') || n == u"." || n == u"..") ? QString() : n;
}

} // namespace

const ExportNamer::Stem &ExportNamer::stem(const QString &base, const QString &extension)
{
    const auto key = std::make_pair(base, extension);
    auto found = m_stems.constFind(key);
    if (found != m_stems.cend())
        return *found;
    // Few bases repeat (companies, books); names that never do (stored
    // names, patterns) are not kept on: the memory stays small.
    if (m_stems.size() >= 256)
        m_stems.clear();
    Stem s;
    s.base = base;
    const qsizetype cut = s.base.indexOf(extension, 0, Qt::CaseInsensitive);
    if (cut >= 0)
        s.base.truncate(cut);
    if (ExportNames::blank(s.base))
        s.base = QStringLiteral("Export");
    s.first = nameOf(s.base, extension);
    s.firstKey = s.first.toCaseFolded();
    // The base as an entry with no room limit: the entry for any tail that
    // leaves it room enough.
    s.bare = FileNames::bareName(s.base, std::numeric_limits<int>::max());
    s.bareBytes = s.bare.toUtf8().size();
    s.foldedBare = s.bare.toCaseFolded();
    return *m_stems.insert(key, s);
}

QString ExportNamer::targetFile(const ExportRow &row, const QString &storedName, const QString &typeName,
                                QByteArrayView image, const QString &folder, QString *name)
{
    auto known = m_extensions.constFind(typeName);
    if (known == m_extensions.cend())
        known = m_extensions.insert(typeName, ScanType::SubExtension(typeName));
    QString extension = *known;
    if (extension.isEmpty())
        extension = ScanType::SubFindExtension(image.first(std::min<qsizetype>(25, image.size())).toByteArray());
    // The base and the first name of each base and extension are formed
    // once in a run.
    const Stem &s = stem(baseName(row, storedName), extension);

    // A bare name (no separator, not "." or "..") joined to the folder lies
    // inside it.
    // The names given in this run, per folder, letter case folded.
    if (folder != m_lastFolder || !m_counts) {
        m_lastFolder = folder;
        m_counts = &m_pathCount[folder];
    }
    auto given = [&](const QString &n) {
        if (name)
            *name = n;
        return (folder.endsWith(u'/') ? folder : folder + u'/') + n;
    };
    if (s.first.isEmpty())
        return QString();
    auto found = m_counts->find(s.firstKey);
    if (found == m_counts->end()) {
        m_counts->insert(s.firstKey, 1);
        return given(s.first);
    }
    // Taken earlier in the run: the next number whose name is free too.
    for (int n = found.value();; ++n) {
        const QString tail = u'_' + QString::number(n) + extension;
        QString numbered, numberedKey;
        if (!s.bare.isEmpty() && s.bareBytes <= std::max(200 - ExportNames::utf8Length(tail), 1)) {
            // The whole base fits beside the tail: the entry is the bare
            // base (letter case is folded character by character, so the
            // key is the folded base and the folded tail).
            numbered = s.bare + tail;
            if (numbered.contains(u'/'))
                return QString();
            numberedKey = s.foldedBare + tail.toCaseFolded();
        } else {
            numbered = nameOf(s.base, tail);
            if (numbered.isEmpty())
                return QString();
            numberedKey = numbered.toCaseFolded();
        }
        if (!m_counts->contains(numberedKey)) {
            (*m_counts)[s.firstKey] = n + 1;
            m_counts->insert(numberedKey, 1);
            return given(numbered);
        }
    }
}
