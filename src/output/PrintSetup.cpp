/*
 * Carries a page setup between its property-list text and the arguments of the print command.
 * compose() and writeFile() store it; readFile() and read() bring it back, where a missing file or
 * key ends as empty values. lpOptions() then checks queue, paper and scaling, since the text may
 * hold anything, and either builds the argument list or refuses the setup as a whole. The
 * functions share no state beyond the key names.
 */
#include "output/PrintSetup.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace PrintSetup {

namespace {

QString escaped(const QString &value)
{
    QString out = value.toHtmlEscaped(); // &, <, > and "
    out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return out;
}

QString unescaped(QString value)
{
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    value.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    value.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    value.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand must come last: the text "&lt;" is stored as "&amp;lt;", and decoding "&amp;"
    // first would turn it into "<".
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return value;
}

bool isControl(QChar c)
{
    // The category test adds the control characters from U+0080 to U+009F to the ASCII ones.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

} // namespace

QString fileName()
{
    return QStringLiteral("PrintSetup.plist");
}

QString readXMLKey(const QString &text, const QString &key)
{
    const QString keyLine = QStringLiteral("<key>") + key + QStringLiteral("</key>");
    const QStringList pieces = text.split(QLatin1Char('\n'));
    // The last piece is never examined, as a key line or as a value line.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces.at(i).trimmed() != keyLine)
            continue;
        if (i + 1 == pieces.size() - 1)
            continue;
        const QString value = pieces.at(i + 1).trimmed();
        // A key without a usable value line does not end the search; a later line with the same
        // key can still supply the value.
        if (!value.startsWith(QLatin1String("<string>")) && !value.startsWith(QLatin1String("<integer>"))
            && !value.startsWith(QLatin1String("<real>")))
            continue;
        const qsizetype first = value.indexOf(QLatin1Char('>'));
        const qsizetype second = value.indexOf(QLatin1Char('>'), first + 1);
        // For "<string>A4</string>" this leaves "A4</string", which the cut at "</" reduces to
        // "A4". Without a second ">" the rest of the line counts as the value.
        QString inner = second < 0 ? value.mid(first + 1) : value.mid(first + 1, second - first - 1);
        const qsizetype close = inner.indexOf(QLatin1String("</"));
        if (close >= 0)
            inner.truncate(close);
        return inner.trimmed();
    }
    return QString();
}

PageSetup read(const QByteArray &text)
{
    const QString t = QString::fromUtf8(text);
    return PageSetup{unescaped(readXMLKey(t, QLatin1String(PrinterKey))),
                     unescaped(readXMLKey(t, QLatin1String(OrientationKey))),
                     unescaped(readXMLKey(t, QLatin1String(ScalingKey))),
                     unescaped(readXMLKey(t, QLatin1String(PaperKey)))};
}

QByteArray compose(const PageSetup &setup)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<plist version=\"1.0\">\n"
                                 "<dict>\n");
    const auto entry = [&out](const char *key, const char *tag, const QString &value) {
        out += QStringLiteral("\t<key>") + QLatin1String(key) + QStringLiteral("</key>\n\t<") + QLatin1String(tag)
               + QLatin1Char('>') + escaped(value) + QStringLiteral("</") + QLatin1String(tag) + QStringLiteral(">\n");
    };
    entry(PrinterKey, "string", setup.printer);
    entry(OrientationKey, "integer", setup.orientation);
    entry(ScalingKey, "real", setup.scaling);
    entry(PaperKey, "string", setup.paper);
    // The closing line feed leaves an empty last piece when readXMLKey splits the text, so no real
    // line falls into the piece it skips.
    out += QStringLiteral("</dict>\n</plist>\n");
    return out.toUtf8();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeFile(const QString &path, const QByteArray &text, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the former setup in place.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

bool isQueueName(const QString &name)
{
    // A leading "-" could be taken for an option, as the name becomes an argument of its own after
    // "-d".
    if (name.isEmpty() || name.size() > 127 || name.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('#') || isControl(c))
            return false;
    }
    return true;
}

bool isPaperName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // The ranges are compared by hand because QChar::isLetterOrNumber would also let through
        // letters and digits outside ASCII.
        const bool fits = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                          || u == u'.' || u == u'_' || u == u'-';
        if (!fits)
            return false;
    }
    return true;
}

LpOptions lpOptions(const PageSetup &setup, bool fitToPage)
{
    LpOptions o;
    // Arguments gathered before the bad value are dropped too, so a refused paper does not leave
    // "-d" and its queue behind.
    const auto refuse = [&o](const QString &value) {
        o.ok = false;
        o.invalid = value;
        o.arguments.clear();
        return o;
    };
    if (!setup.printer.isEmpty()) {
        if (!isQueueName(setup.printer))
            return refuse(setup.printer);
        o.arguments << QStringLiteral("-d") << setup.printer;
    }
    if (!setup.paper.isEmpty()) {
        if (!isPaperName(setup.paper))
            return refuse(setup.paper);
        o.arguments << QStringLiteral("-o") << QStringLiteral("media=") + setup.paper;
    }
    // Any other orientation adds no option and is not refused, unlike a bad queue, paper or
    // scaling.
    if (setup.orientation == u"1")
        o.arguments << QStringLiteral("-o") << QStringLiteral("orientation-requested=3");
    else if (setup.orientation == u"2")
        o.arguments << QStringLiteral("-o") << QStringLiteral("orientation-requested=4");
    if (!setup.scaling.isEmpty() && setup.scaling != u"1") {
        bool ok = false;
        const double factor = QLocale::c().toDouble(setup.scaling, &ok);
        // Text that is no number, infinity and NaN all become 0 and fail the range test below.
        // "1.25" gives 125, while "0.004" rounds to 0 and is refused. The check precedes the
        // conversion to an integer, which therefore sees 1 to 1000 only.
        const double percent = ok && std::isfinite(factor) ? std::round(factor * 100.0) : 0.0;
        if (percent < 1.0 || percent > 1000.0)
            return refuse(setup.scaling);
        o.arguments << QStringLiteral("-o") << QStringLiteral("scaling=") + QString::number(qint64(percent));
    }
    // This does not replace a scaling added above; both options can stand in the list.
    if (fitToPage)
        o.arguments << QStringLiteral("-o") << QStringLiteral("fitplot");
    return o;
}

} // namespace PrintSetup
