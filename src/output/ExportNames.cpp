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

namespace ExportNames {

namespace {

QString replaceEach(const QString &text, QStringView characters, QChar by)
{
    qsizetype i = 0;
    while (i < text.size() && !characters.contains(text.at(i)))
        ++i;
    if (i == text.size())
        return text;
    QString out = text;
    for (; i < out.size(); ++i) {
        if (characters.contains(out.at(i)))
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
    const QString stored = storedName.trimmed().isEmpty() ? QStringLiteral("Export") : SubFileName(storedName);
    switch (m_scheme) {
    case SchemeCompany: return SubFileName(row.company);
    case SchemeReference: return SubFileName(row.reference);
    case SchemeStoredName: return stored;
    case SchemeBookName: return row.bookName;
    default:
        return SubFileName(replaceTokens(m_pattern, {row.company, row.reference, stored, row.bookCode,
                                                     KtDate::ReadAutoDate(row.date)}));
    }
}

QString ExportNamer::targetFile(const ExportRow &row, const QString &storedName, const QString &typeName,
                                QByteArrayView image, const QString &folder, QString *name)
{
    if (typeName != m_lastType) {
        m_lastType = typeName;
        m_lastExtension = ScanType::SubExtension(typeName);
    }
    QString extension = m_lastExtension;
    if (extension.isEmpty())
        extension = ScanType::SubFindExtension(image.first(std::min<qsizetype>(25, image.size())).toByteArray());
    QString base = baseName(row, storedName);
    const qsizetype cut = base.indexOf(extension, 0, Qt::CaseInsensitive);
    if (cut >= 0)
        base.truncate(cut);
    if (ExportNames::blank(base))
        base = QStringLiteral("Export");

    // A bare name (no separator, not "." or "..") joined to the folder lies
    // inside it.
    // The names given in this run, per folder, letter case folded.
    if (folder != m_lastFolder || !m_counts) {
        m_lastFolder = folder;
        m_counts = &m_pathCount[folder];
    }
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    auto nameOf = [&](const QString &tail) {
        const QString n = ExportNames::entryName(base, 200 - ExportNames::utf8Length(tail)) + tail;
        return (n.contains(u'/') || n == u"." || n == u"..") ? QString() : n;
    };
    auto given = [&](const QString &n) {
        if (name)
            *name = n;
        return prefix + n;
    };
    const QString first = nameOf(extension);
    if (first.isEmpty())
        return QString();
    const QString key = first.toCaseFolded();
    auto found = m_counts->find(key);
    if (found == m_counts->end()) {
        m_counts->insert(key, 1);
        return given(first);
    }
    // Taken earlier in the run: the next number whose name is free too.
    for (int n = found.value();; ++n) {
        const QString numbered = nameOf(u'_' + QString::number(n) + extension);
        if (numbered.isEmpty())
            return QString();
        const QString numberedKey = numbered.toCaseFolded();
        if (!m_counts->contains(numberedKey)) {
            (*m_counts)[key] = n + 1;
            m_counts->insert(numberedKey, 1);
            return given(numbered);
        }
    }
}
