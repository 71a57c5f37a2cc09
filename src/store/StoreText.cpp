#include "store/StoreText.h"

#include <QLocale>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <algorithm>

// Interim forms of the shared text services, kept to this folder until the
// application module provides them.

namespace StoreText {

QString clear(const QString &input, bool strict)
{
    QString s = input.toLower();
    s.replace(QStringLiteral("ae"), QStringLiteral("a"));
    s.replace(QStringLiteral("oe"), QStringLiteral("o"));
    s.replace(QStringLiteral("ue"), QStringLiteral("u"));
    static const QList<QPair<QString, QString>> folds = {
        {QStringLiteral("æ"), QStringLiteral("a")}, {QStringLiteral("œ"), QStringLiteral("o")},
        {QStringLiteral("á"), QStringLiteral("a")}, {QStringLiteral("à"), QStringLiteral("a")},
        {QStringLiteral("â"), QStringLiteral("a")}, {QStringLiteral("å"), QStringLiteral("a")},
        {QStringLiteral("ä"), QStringLiteral("a")}, {QStringLiteral("ã"), QStringLiteral("a")},
        {QStringLiteral("ç"), QStringLiteral("c")}, {QStringLiteral("é"), QStringLiteral("e")},
        {QStringLiteral("è"), QStringLiteral("e")}, {QStringLiteral("ê"), QStringLiteral("e")},
        {QStringLiteral("ë"), QStringLiteral("e")}, {QStringLiteral("î"), QStringLiteral("i")},
        {QStringLiteral("ï"), QStringLiteral("i")}, {QStringLiteral("í"), QStringLiteral("i")},
        {QStringLiteral("ì"), QStringLiteral("i")}, {QStringLiteral("ñ"), QStringLiteral("n")},
        {QStringLiteral("ò"), QStringLiteral("o")}, {QStringLiteral("ó"), QStringLiteral("o")},
        {QStringLiteral("ö"), QStringLiteral("o")}, {QStringLiteral("ô"), QStringLiteral("o")},
        {QStringLiteral("õ"), QStringLiteral("o")}, {QStringLiteral("ß"), QStringLiteral("ss")},
        {QStringLiteral("ü"), QStringLiteral("u")}, {QStringLiteral("û"), QStringLiteral("u")},
        {QStringLiteral("ú"), QStringLiteral("u")}, {QStringLiteral("ù"), QStringLiteral("u")},
        {QStringLiteral("ŷ"), QStringLiteral("y")}, {QStringLiteral("ý"), QStringLiteral("y")},
        {QStringLiteral("ÿ"), QStringLiteral("y")}};
    for (const auto &f : folds)
        s.replace(f.first, f.second);
    for (const char *c : {"%", "?", "\""})
        s.remove(QLatin1String(c));
    for (const char *c : {";", ":", "\\", "(", ")", "[", "]", "{", "}", "*", "'"})
        s.replace(QLatin1String(c), QStringLiteral(" "));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (int i = 0; i < 3; ++i)
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (strict) {
        for (const char *c : {"-", "<", "/", ">", "|"})
            s.replace(QLatin1String(c), QStringLiteral(" "));
        s.remove(QStringLiteral("kmditemversion"));
    }
    return s.trimmed();
}

QString keyWords(const QString &text)
{
    const QStringList words = clear(text, true).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList sorted = words;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        if (a.size() != b.size())
            return a.size() > b.size();
        return a > b;
    });
    QStringList picked;
    QSet<QString> seen;
    for (const QString &w : sorted) {
        const QString t = w.trimmed();
        if (t.size() > 4 && !seen.contains(t)) {
            seen.insert(t);
            picked << t;
            if (picked.size() >= 65)
                break;
        }
    }
    QString out;
    for (const QString &w : picked)
        out += w + QLatin1Char('|');
    return out;
}

QString displayDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QString shown = locale.toString(date, format);
    if (locale.toDate(shown, format) == date)
        return shown;
    return locale.toString(date, QString(format).replace(QStringLiteral("yy"), QStringLiteral("yyyy")));
}

} // namespace StoreText

namespace StoreText {
QString errorText()
{
    return QStringLiteral("L'erreur suivante s'est produite lors de la dernière opération:");
}
} // namespace StoreText

namespace StoreText {
QString badNameText(const QString &name)
{
    return QStringLiteral("Le nom « %1 » ne peut pas servir de nom de fichier.").arg(name);
}
QString restoreSameFileText()
{
    return QStringLiteral("Le fichier choisi est la base de données ouverte.");
}
} // namespace StoreText
