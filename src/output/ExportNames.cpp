#include "output/ExportNames.h"

#include "app/FileTypes.h"
#include "app/KtDate.h"
#include "output/ExportTexts.h"
#include "texts/Languages.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ExportNames {

namespace {

QString replaceEach(QString text, QStringView characters, QChar by)
{
    for (QChar &c : text) {
        if (characters.contains(c))
            c = by;
    }
    return text;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The text cut to at most maxBytes bytes of UTF-8, never inside a character.
QString cutToBytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int width = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += pair ? 2 : 1;
    }
    return text.left(i);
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

QString safeName(const QString &name, int maxBytes)
{
    QString s = name;
    for (QChar &c : s) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    if (blank(s) || s == u"." || s == u"..")
        s = QStringLiteral("Export");
    if (s.startsWith(u'.'))
        s[0] = u'_';
    s = cutToBytes(s, std::max(maxBytes, 1));
    return blank(s) ? QStringLiteral("Export").left(std::max(maxBytes, 1)) : s;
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
    case LayoutBook: return safeName(SubClearFilename(row.bookName));
    case LayoutCompany: return safeName(SubClearFilename(row.company));
    case LayoutReference: return safeName(SubClearFilename(row.reference));
    case LayoutCategory: return safeName(SubClearFilename(row.category));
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
                                const QByteArray &image, const QString &folder)
{
    QString extension = ScanType::SubExtension(typeName);
    if (extension.isEmpty())
        extension = ScanType::SubFindExtension(image.left(25));
    QString base = baseName(row, storedName);
    const qsizetype cut = base.indexOf(extension, 0, Qt::CaseInsensitive);
    if (cut >= 0)
        base.truncate(cut);
    if (base.trimmed().isEmpty())
        base = QStringLiteral("Export");

    const QDir dir(folder);
    auto pathOf = [&](const QString &tail) {
        const QString name = ExportNames::safeName(base, 200 - int(tail.toUtf8().size())) + tail;
        const QString path = dir.filePath(name);
        return ExportNames::insideFolder(path, folder) ? path : QString();
    };
    const QString first = pathOf(extension);
    if (first.isEmpty())
        return QString();
    const QString key = first.toCaseFolded();
    auto found = m_pathCount.find(key);
    if (found == m_pathCount.end()) {
        m_pathCount.insert(key, 1);
        return first;
    }
    // Taken earlier in the run: the next number whose path is free too.
    for (int n = found.value();; ++n) {
        const QString numbered = pathOf(u'_' + QString::number(n) + extension);
        if (numbered.isEmpty())
            return QString();
        const QString numberedKey = numbered.toCaseFolded();
        if (!m_pathCount.contains(numberedKey)) {
            m_pathCount[key] = n + 1;
            m_pathCount.insert(numberedKey, 1);
            return numbered;
        }
    }
}
