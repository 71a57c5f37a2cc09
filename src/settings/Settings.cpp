#include "settings/Settings.h"

#include "store/ArchiveFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <utility>

namespace {

const QString kExtension = QStringLiteral(".vellumrydb");

// Keys in the order they are written. AutoResizingPreview stands before
// ShowPreview: hiding the pane at start-up sets its sizing flag aside and
// puts it back when the pane has slid away, so in this order the flag that
// was written is the flag the pane ends with.
const char *const kKeys[] = {
    "MainFrame", "MainSepV", "MainMax", "IconAndText", "ShowDBName", "DisplayMode",
    "SliderSizeM1", "SliderSizeM2", "DelFilesInScanFolder", "InverseSortDirection",
    "InverseSortDirectionScan", "SelectFirstFile", "KeepEnteredData", "AutoResizingPreview",
    "ShowPreview", "PreviewSize", "RadioTotalItems", "DoubleClickOption", "ExportSettings",
    "ExportFormat", "DefaultSort", "DefaultSortScan", "FirstDayOfWeek", "KtFormatValue",
    "Use4Digits", "UseSystemShare", "MailClient", "DisplaySearchList", "UseDefaultDBPath",
    "SearchAll", "DataAnalysis", "PreviewOption", "DBPath", "LastOpenDB", "DBSyncPath",
    "ScanAppPath", "ScanPath", "Currency", "AutoFitToPrint", "LastIndexUpdate",
    "DontDisplayMSG"};

// The leading decimal number of a text: optional blanks, a sign, digits and
// one decimal point. The digits are kept as text, so a number of any length
// reads without passing through a floating-point value.
struct LeadingNumber
{
    bool negative = false;
    QString whole;      // digits before the point, without leading zeros
    QString fraction;   // digits after the point, without trailing zeros
    bool found = false; // false: the text does not begin with a number
};

LeadingNumber leadingNumber(const QString &text)
{
    LeadingNumber number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        number.negative = text[i++] == u'-';
    const qsizetype wholeStart = i;
    while (digit(i))
        ++i;
    number.whole = text.mid(wholeStart, i - wholeStart);
    number.found = i > wholeStart;
    if (i < n && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (digit(i))
            ++i;
        number.fraction = text.mid(fractionStart, i - fractionStart);
        number.found = number.found || i > fractionStart;
    }
    qsizetype zeros = 0;
    while (zeros < number.whole.size() && number.whole[zeros] == u'0')
        ++zeros;
    number.whole.remove(0, zeros);
    while (number.fraction.endsWith(u'0'))
        number.fraction.chop(1);
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        number.negative = false; // "-0" is 0
    return number;
}

// The whole part of a number, held at the ends of the range of int.
int wholeOf(const LeadingNumber &number)
{
    if (!number.found)
        return 0;
    qint64 value = 0;
    for (const QChar c : number.whole) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(INT_MAX) + 1)
            break; // beyond either end: further digits change nothing
    }
    if (number.negative)
        return value > qint64(INT_MAX) ? INT_MIN : int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// A number as the reader turns it into text: its decimal digits as they
// stand, without a point when it is whole ("260", "-1.5", "0").
QString numberText(const QString &stored)
{
    const LeadingNumber number = leadingNumber(stored);
    QString text = number.negative ? QStringLiteral("-") : QString();
    text += number.whole.isEmpty() ? QStringLiteral("0") : number.whole;
    if (!number.fraction.isEmpty())
        text += u'.' + number.fraction;
    return text;
}

bool flag(const QString &text)
{
    return settingsCheck(text).toBool();
}

// Characters that XML 1.0 cannot hold at all are left out of the file; a
// carriage return is kept through a character reference, since a reader
// turns a literal one into a line feed.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'\r': out += QStringLiteral("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

// Whether an "&" at `at` starts a reference an XML reader takes: one of the
// five named entities, or a character reference to a character XML allows.
bool startsReference(const QByteArray &text, qsizetype at, qsizetype end)
{
    const qsizetype semicolon = text.indexOf(';', at);
    if (semicolon < 0 || semicolon >= end)
        return false;
    const QByteArray name = text.mid(at + 1, semicolon - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return true;
    if (!name.startsWith('#') || name.size() < 2 || name.size() > 9)
        return false;
    const bool hex = name[1] == 'x';
    const QByteArray digits = name.mid(hex ? 2 : 1);
    bool ok = !digits.isEmpty();
    for (const char c : digits)
        ok = ok && (hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)));
    if (!ok)
        return false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    return ok
           && (code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
               || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF));
}

// Text values as earlier writers left them: those wrote every text exactly
// as held, so a value may hold a bare "&", "<" or ">" that makes the file no
// valid XML. Inside each "<string>" value such a character is escaped, so the
// reader gives it back as itself: an "&" that starts no reference, and a "<"
// that starts no comment, character section or processing instruction (no
// writer of this file puts elements inside a text). Characters XML cannot
// hold at all are left out, as the writer leaves them out, and a bare
// carriage return is kept as one rather than becoming a line feed.
// The end of a comment, character section or processing instruction that
// starts at `at` and that an XML reader takes as such; -1 otherwise.
qsizetype markupEnd(const QByteArray &text, qsizetype at)
{
    const QByteArrayView rest = QByteArrayView(text).sliced(at);
    if (rest.startsWith("<![CDATA[")) {
        const qsizetype stop = text.indexOf("]]>", at + 9);
        return stop < 0 ? -1 : stop + 3;
    }
    if (rest.startsWith("<!--")) {
        const qsizetype stop = text.indexOf("--", at + 4);
        return stop >= 0 && text.mid(stop, 3) == "-->" ? stop + 3 : -1;
    }
    if (rest.startsWith("<?")) {
        // A target name, not "xml" in any letter case, then a blank or the end.
        qsizetype i = at + 2;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'
                                   || text[i] == '-' || text[i] == '.' || text[i] == ':'
                                   || static_cast<unsigned char>(text[i]) >= 0x80))
            ++i;
        const QByteArray target = text.mid(at + 2, i - at - 2);
        if (target.isEmpty() || std::isdigit(static_cast<unsigned char>(target[0])) || target[0] == '-'
            || target[0] == '.' || target.toLower() == "xml")
            return -1;
        if (i >= text.size() || !(text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'
                                  || text.mid(i, 2) == "?>"))
            return -1;
        const qsizetype stop = text.indexOf("?>", i);
        return stop < 0 ? -1 : stop + 2;
    }
    return -1;
}

QByteArray withPlainTextValues(const QByteArray &text)
{
    static const QByteArray open = "<string>", close = "</string>";
    QByteArray out;
    out.reserve(text.size() + 64);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype lt = text.indexOf('<', pos);
        if (lt < 0)
            break;
        // Markup outside the values is passed over whole, so that a
        // "<string>" inside a comment does not count.
        if (const qsizetype past = markupEnd(text, lt); past >= 0) {
            out += text.mid(pos, past - pos);
            pos = past;
            continue;
        }
        if (!QByteArrayView(text).sliced(lt).startsWith(open)) {
            out += text.mid(pos, lt + 1 - pos);
            pos = lt + 1;
            continue;
        }
        // The value ends at the first "</string>" that stands outside markup.
        const qsizetype valueStart = lt + open.size();
        qsizetype valueEnd = valueStart;
        while (valueEnd < text.size() && !QByteArrayView(text).sliced(valueEnd).startsWith(close)) {
            const qsizetype past = text[valueEnd] == '<' ? markupEnd(text, valueEnd) : -1;
            valueEnd = past >= 0 ? past : valueEnd + 1;
        }
        if (valueEnd >= text.size()) {
            // Never closed: the text breaks off, and the reader says so.
            break;
        }
        out += text.mid(pos, valueStart - pos);
        for (qsizetype i = valueStart; i < valueEnd; ++i) {
            const char c = text[i];
            const auto u = static_cast<unsigned char>(c);
            if (c == '<') {
                const qsizetype past = markupEnd(text, i);
                if (past >= 0) {
                    out += text.mid(i, past - i);
                    i = past - 1;
                } else {
                    out += "&lt;";
                }
            } else if (c == '&') {
                out += startsReference(text, i, valueEnd) ? "&" : "&amp;";
            } else if (c == '>') {
                out += "&gt;";
            } else if (c == '\r') {
                out += "&#13;";
            } else if (u < 0x20 && c != '\t' && c != '\n') {
                // not a character of XML
            } else if (u == 0xEF && i + 2 < valueEnd && static_cast<unsigned char>(text[i + 1]) == 0xBF
                       && (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                i += 2; // U+FFFE, U+FFFF
            } else {
                out += c;
            }
        }
        out += close;
        pos = valueEnd + close.size();
    }
    out += text.mid(pos);
    return out;
}

// A comment may hold neither "--" nor end in "-".
QString commentText(QString text)
{
    text = escaped(text);
    while (text.contains(QStringLiteral("--")))
        text.replace(QStringLiteral("--"), QStringLiteral("- -"));
    if (text.endsWith(u'-'))
        text += u' ';
    return text;
}

// A name that stays a visible file of the folder it is joined to: no folder
// separator, no control character and no leading "." (which also rules out
// "." and "..").
bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// A name that stays a file of the database folder it is joined to: a bare
// file name, or the hidden name of an archive with an empty base name
// (".vellumrydb"), which the opening finds and gives a visible name.
bool isArchiveFileName(const QString &name)
{
    return isBareFileName(name) || ArchiveFiles::isHiddenEmptyName(name);
}

// The preview pane as the reading of the file leaves it: hiding it sets its
// sizing flag aside and clears it; the flag comes back when the pane has
// slid away, after the start-up.
struct PreviewState
{
    bool shownAtStart = true;
    bool hiding = false;
    bool autoNow = true;
    bool setAside = true;
};

void applyEntry(Settings &s, const QString &key, const QString &value, PreviewState &preview)
{
    using namespace SettingsBounds;
    if (key == u"MainFrame") {
        const QStringList fields = value.split(u' ');
        // Held within the largest extent a window can have, so that the frame's
        // edges can be computed without overflow.
        auto field = [&](int i) {
            return i < fields.size() ? std::clamp(settingsNumber(fields[i]), -MaxFrameExtent, MaxFrameExtent) : 0;
        };
        s.winLeft = field(0);
        s.winTop = field(1);
        s.winWidth = std::max(field(2), MinWindowWidth);
        s.winHeight = std::max(field(3), MinWindowHeight);
    } else if (key == u"MainSepV") {
        s.mainSepV = settingsNumber(value);
    } else if (key == u"MainMax") {
        s.mainMax = flag(value);
    } else if (key == u"IconAndText") {
        s.iconAndText = flag(value);
    } else if (key == u"ShowDBName") {
        s.showDBName = flag(value);
    } else if (key == u"DisplayMode") {
        s.displayMode = std::clamp(settingsNumber(value), 0, 2);
    } else if (key == u"SliderSizeM1") {
        s.sliderSizeM1 = std::clamp(settingsNumber(value), SliderM1Min, SliderM1Max);
    } else if (key == u"SliderSizeM2") {
        s.sliderSizeM2 = std::clamp(settingsNumber(value), SliderM2Min, SliderM2Max);
    } else if (key == u"DelFilesInScanFolder") {
        s.delFilesInScanFolder = flag(value);
    } else if (key == u"InverseSortDirection") {
        s.inverseSortDirection = flag(value);
    } else if (key == u"InverseSortDirectionScan") {
        s.inverseSortDirectionScan = flag(value);
    } else if (key == u"DoubleClickOption") {
        s.doubleClickOption = settingsNumber(value);
    } else if (key == u"SelectFirstFile") {
        s.selectFirstFile = flag(value);
    } else if (key == u"KeepEnteredData") {
        s.keepEnteredData = flag(value);
    } else if (key == u"PreviewOption") {
        const QStringList fields = value.split(u',');
        for (int i = 0; i < 5; ++i)
            s.previewOption[i] = i < fields.size() && flag(fields[i]);
    } else if (key == u"ShowPreview") {
        if (!flag(value)) {
            preview.setAside = preview.autoNow;
            preview.autoNow = false;
            preview.hiding = true;
        }
    } else if (key == u"AutoResizingPreview") {
        preview.autoNow = flag(value);
    } else if (key == u"PreviewSize") {
        s.previewSize = settingsNumber(value);
    } else if (key == u"FirstDayOfWeek") {
        s.firstDayOfWeek = settingsNumber(value);
    } else if (key == u"KtFormatValue") {
        s.ktFormatValue = std::clamp(settingsNumber(value), 0, 8);
    } else if (key == u"Use4Digits") {
        s.use4Digits = flag(value);
    } else if (key == u"UseSystemShare") {
        s.useSystemShare = flag(value);
    } else if (key == u"MailClient") {
        const int n = settingsNumber(value);
        s.mailClient = n > 2 ? 0 : std::max(n, -1);
    } else if (key == u"DisplaySearchList") {
        s.displaySearchList = flag(value);
    } else if (key == u"RadioTotalItems") {
        s.radioTotalItems = settingsNumber(value);
    } else if (key == u"ExportSettings") {
        s.exportSettings = value;
    } else if (key == u"ExportFormat") {
        s.exportFormat = value;
    } else if (key == u"DefaultSort") {
        s.defaultSort = settingsNumber(value);
    } else if (key == u"DefaultSortScan") {
        s.defaultSortScan = settingsNumber(value);
    } else if (key == u"UseDefaultDBPath") {
        s.useDefaultDBPath = flag(value);
    } else if (key == u"SearchAll") {
        s.searchAll = flag(value);
    } else if (key == u"DataAnalysis") {
        s.dataAnalysis = flag(value);
    } else if (key == u"DBPath") {
        if (!value.isEmpty())
            s.dbPath = value;
    } else if (key == u"LastOpenDB") {
        // The name becomes a child of the database folder: only a name that
        // stays in that folder is taken.
        if (isArchiveFileName(value))
            s.lastOpenDB = value;
    } else if (key == u"DBSyncPath") {
        if (!value.isEmpty())
            s.dbSyncPath = value;
    } else if (key == u"ScanAppPath") {
        if (!value.isEmpty())
            s.scanAppPath = settingsNativePath(value);
    } else if (key == u"ScanPath") {
        if (!value.isEmpty())
            s.scanPath = settingsNativePath(value);
    } else if (key == u"Currency") {
        QList<SettingsCurrencyRow> rows;
        for (const QString &code : std::as_const(s.currency))
            rows.append({code, {}, false});
        settingsAddCurrencyCodes(rows, value.split(u','));
        s.currency = settingsCurrencyCodes(rows);
    } else if (key == u"AutoFitToPrint") {
        s.autoFitToPrint = flag(value);
    } else if (key == u"LastIndexUpdate") {
        s.lastIndexUpdate = value;
    } else if (key == u"DontDisplayMSG") {
        s.dontDisplayMSG = flag(value);
    }
}

} // namespace

QStringList settingsKeys()
{
    QStringList keys;
    for (const char *key : kKeys)
        keys.append(QString::fromLatin1(key));
    return keys;
}

QVariant settingsCheck(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString: {
        const QString text = value.toString();
        return text == u"1" || text.toLower() == u"true";
    }
    default:
        return {};
    }
}

int settingsNumber(const QString &text)
{
    return wholeOf(leadingNumber(text));
}

QString settingsNativePath(const QString &stored)
{
    if (stored.startsWith(u'/'))
        return stored;
    if (!stored.contains(u':'))
        return {};
    // "Volume:folder:file": the volume is the root; a "/" inside a name is
    // what the old form showed for a ":".
    QStringList parts = stored.split(u':');
    parts.removeFirst();
    QString path;
    for (QString part : std::as_const(parts)) {
        if (part.isEmpty())
            continue;
        part.replace(u'/', u':');
        path += u'/' + part;
    }
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QRect settingsDefaultFrame(const QRect &area)
{
    const double width = std::min(area.width() - area.left() - 100, 1800);
    const double height = std::min(area.height() - area.top() - 100, 1080);
    const double left = (area.width() - width) / 2.0 + area.left();
    const double top = (area.height() - height) / 2.0 + area.top();
    return QRect(toInt(left), toInt(top), toInt(width), toInt(height));
}

bool settingsDefaultZoom(const QRect &frame)
{
    return frame.width() < SettingsBounds::MinWindowWidth
           || frame.height() < SettingsBounds::MinWindowHeight;
}

QRect settingsPlaceFrame(const QRect &remembered, const QList<QRect> &areas)
{
    for (const QRect &a : areas) {
        // All four edges inside one screen's available area: a frame from a
        // screen no longer attached must not open the window off screen.
        if (a.contains(remembered))
            return remembered;
    }
    if (areas.isEmpty())
        return remembered;
    const QRect a = areas.first();
    const int width = std::max(std::min(remembered.width(), a.width()), SettingsBounds::MinWindowWidth);
    const int height = std::max(std::min(remembered.height(), a.height()), SettingsBounds::MinWindowHeight);
    return QRect(a.left() + std::max(0, (a.width() - width) / 2),
                 a.top() + std::max(0, (a.height() - height) / 2), width, height);
}

SettingsPreviewPlacement settingsPlacePreview(int storedHeight, int windowHeight, int listTop)
{
    using namespace SettingsBounds;
    SettingsPreviewPlacement p;
    p.maxPreviewHeight = windowHeight - 320;
    int height = std::clamp(storedHeight, MinPreviewHeight, MaxWindowHeight);
    // A pane taller than the room below the source list's top would give the
    // source list a negative height.
    height = std::min(height, std::max(MinPreviewHeight, windowHeight - 24 - listTop));
    p.height = height;
    p.top = windowHeight - height - 24;
    p.listHeight = std::max(0, p.top - listTop);
    return p;
}

void settingsAddCurrencyCodes(QList<SettingsCurrencyRow> &rows, const QStringList &codes)
{
    for (const QString &code : codes) {
        if (code.size() != 3 || code != code.toUpper())
            continue;
        const bool present = std::any_of(rows.cbegin(), rows.cend(), [&](const SettingsCurrencyRow &row) {
            return row.text.compare(code, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            rows.append({code, {}, false});
    }
}

QStringList settingsCurrencyCodes(const QList<SettingsCurrencyRow> &rows)
{
    QStringList codes;
    for (const SettingsCurrencyRow &row : rows) {
        if (!row.separator && row.text.size() == 3)
            codes.append(row.text);
    }
    return codes;
}

void applyStartDefaults(Settings &s, const QRect &firstScreenArea)
{
    s.ktFormatValue = 0;
    s.use4Digits = false;
    s.mainSepV = 260;
    const QRect frame = settingsDefaultFrame(firstScreenArea);
    s.winLeft = frame.left();
    s.winTop = frame.top();
    s.winWidth = frame.width();
    s.winHeight = frame.height();
    s.mainMax = settingsDefaultZoom(frame);
    s.previewOption[0] = true;
    s.iconAndText = false;
    s.showDBName = false;
    s.exportFormat = QStringLiteral("myExport-#SU-#RF-");
    s.autoFitToPrint = true;
    s.radioTotalItems = 0;
    s.defaultSort = 1;
    s.defaultSortScan = 0;
    s.doubleClickOption = 0;
    s.delFilesInScanFolder = true;
    s.inverseSortDirection = true;
    s.inverseSortDirectionScan = false;
    s.selectFirstFile = true;
    s.firstDayOfWeek = 1;
    s.keepEnteredData = true;
    s.useSystemShare = true;
    s.mailClient = 0;
    s.dataAnalysis = true;
    // Values that only live while the file is read.
    s.displayMode = 0;
    s.previewSize = 0;
}

QByteArray SettingsFile::compose(const Settings &s, const QString &executableName,
                                 const QString &fullVersion)
{
    QString program = executableName;
    const qsizetype exe = program.indexOf(QStringLiteral(".exe"));
    if (exe >= 0)
        program.truncate(exe);

    QString out;
    auto line = [&out](const QString &text) {
        out += text;
        out += u'\n';
    };
    auto key = [&](const char *name) { line(QStringLiteral("  <key>%1</key>").arg(QLatin1String(name))); };
    auto integer = [&](const char *name, qint64 value) {
        key(name);
        line(QStringLiteral("  <integer>%1</integer>").arg(value));
    };
    auto boolean = [&](const char *name, bool value) {
        key(name);
        line(value ? QStringLiteral("  <true/>") : QStringLiteral("  <false/>"));
    };
    auto text = [&](const char *name, const QString &value) {
        key(name);
        line(QStringLiteral("  <string>") + escaped(value) + QStringLiteral("</string>"));
    };

    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(QStringLiteral("<!--Tervox Software configuration file-->"));
    line(QStringLiteral("<!--") + commentText(program + QStringLiteral(" version ") + fullVersion)
         + QStringLiteral("-->"));
    line(QStringLiteral("<plist version=\"1.0\">"));
    line(QStringLiteral("<dict>"));

    QStringList previewWords;
    for (bool mode : s.previewOption)
        previewWords.append(settingsCheck(mode).toString());
    QStringList codes;
    for (const QString &code : s.currency) {
        if (code.size() == 3)
            codes.append(code);
    }

    text("MainFrame", QStringLiteral("%1 %2 %3 %4").arg(s.winLeft).arg(s.winTop).arg(s.winWidth).arg(s.winHeight));
    integer("MainSepV", s.mainSepV);
    boolean("MainMax", s.mainMax);
    boolean("IconAndText", s.iconAndText);
    boolean("ShowDBName", s.showDBName);
    integer("DisplayMode", s.displayMode);
    integer("SliderSizeM1", s.sliderSizeM1);
    integer("SliderSizeM2", s.sliderSizeM2);
    boolean("DelFilesInScanFolder", s.delFilesInScanFolder);
    boolean("InverseSortDirection", s.inverseSortDirection);
    boolean("InverseSortDirectionScan", s.inverseSortDirectionScan);
    boolean("SelectFirstFile", s.selectFirstFile);
    boolean("KeepEnteredData", s.keepEnteredData);
    boolean("AutoResizingPreview", s.autoResizingPreview);
    boolean("ShowPreview", s.showPreview);
    integer("PreviewSize", s.previewSize);
    integer("RadioTotalItems", s.radioTotalItems);
    integer("DoubleClickOption", s.doubleClickOption);
    text("ExportSettings", s.exportSettings);
    text("ExportFormat", s.exportFormat);
    integer("DefaultSort", s.defaultSort);
    integer("DefaultSortScan", s.defaultSortScan);
    integer("FirstDayOfWeek", s.firstDayOfWeek);
    integer("KtFormatValue", s.ktFormatValue);
    boolean("Use4Digits", s.use4Digits);
    boolean("UseSystemShare", s.useSystemShare);
    integer("MailClient", s.mailClient);
    boolean("DisplaySearchList", s.displaySearchList);
    boolean("UseDefaultDBPath", s.useDefaultDBPath);
    boolean("SearchAll", s.searchAll);
    boolean("DataAnalysis", s.dataAnalysis);
    text("PreviewOption", previewWords.join(u','));
    text("DBPath", s.dbPath);
    text("LastOpenDB", s.lastOpenDB);
    text("DBSyncPath", s.dbSyncPath);
    text("ScanAppPath", s.scanAppPath);
    text("ScanPath", s.scanPath);
    text("Currency", codes.join(u','));
    boolean("AutoFitToPrint", s.autoFitToPrint);
    text("LastIndexUpdate", s.lastIndexUpdate);
    boolean("DontDisplayMSG", s.dontDisplayMSG);

    line(QStringLiteral("</dict>"));
    line(QStringLiteral("</plist>"));
    return out.toUtf8();
}

SettingsReadResult SettingsFile::read(const QByteArray &text, Settings &s)
{
    SettingsReadResult result;
    PreviewState preview;
    preview.shownAtStart = s.showPreview;
    preview.hiding = !s.showPreview;
    preview.autoNow = s.showPreview && s.autoResizingPreview;
    preview.setAside = s.autoResizingPreview;

    // One entry: a key and the values that follow it up to the next key.
    // When several kinds of value follow one key, a text wins over False,
    // False over True, True over a floating-point number and that over an
    // integer; of each kind the first one counts.
    enum Kind { Integer, Double, True, False, String, KindCount };
    QString key;
    bool inEntry = false;
    std::array<std::optional<QString>, KindCount> found;

    auto finishEntry = [&]() {
        if (!inEntry)
            return;
        inEntry = false;
        std::optional<QString> value;
        for (int kind = String; kind >= Integer && !value; --kind) {
            if (!found[kind])
                continue;
            switch (kind) {
            case Integer:
            case Double: value = numberText(*found[kind]); break;
            case True: value = QStringLiteral("True"); break;
            case False: value = QStringLiteral("False"); break;
            default: value = found[kind]; break;
            }
        }
        found = {};
        static const QStringList known = settingsKeys();
        if (!value || !known.contains(key))
            return;
        applyEntry(s, key, *value, preview);
        ++result.entries;
    };

    if (!text.trimmed().isEmpty()) {
        QXmlStreamReader xml(withPlainTextValues(text));
        int depth = 0;        // elements open
        int dictDepth = 0;    // depth of the top-level dictionary, 0 before it
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                const QStringView name = xml.name();
                if (dictDepth == 0) {
                    if (name == u"dict")
                        dictDepth = depth;
                    continue;
                }
                if (depth != dictDepth + 1) {
                    xml.skipCurrentElement();
                    --depth;
                    continue;
                }
                int kind = -1;
                if (name == u"key") {
                    finishEntry();
                    key = xml.readElementText();
                    --depth;
                    if (!xml.hasError())
                        inEntry = true;
                    continue;
                } else if (name == u"integer") {
                    kind = Integer;
                } else if (name == u"real" || name == u"double") {
                    kind = Double;
                } else if (name == u"true") {
                    kind = True;
                } else if (name == u"false") {
                    kind = False;
                } else if (name == u"string") {
                    kind = String;
                }
                if (kind < 0) {
                    xml.skipCurrentElement();
                    --depth;
                    continue;
                }
                const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
                if (!xml.hasError() && inEntry && !found[kind])
                    found[kind] = value;
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == dictDepth && dictDepth > 0) {
                    finishEntry();
                    dictDepth = -1;   // the dictionary is closed; nothing further is read
                }
                --depth;
            }
        }
        if (xml.hasError()) {
            // The text broke off: what was read before stands, the entry in
            // progress is dropped.
            result.wellFormed = false;
            result.error = QStringLiteral("%1 (line %2, column %3)")
                               .arg(xml.errorString())
                               .arg(xml.lineNumber())
                               .arg(xml.columnNumber());
        } else {
            finishEntry();
        }
    }

    s.showPreview = !preview.hiding;
    s.autoResizingPreview = preview.hiding ? preview.setAside : preview.autoNow;
    result.restorePreviewSize = preview.shownAtStart && !preview.autoNow;
    return result;
}

bool SettingsFile::save(const QString &path, const QByteArray &text, QString *error)
{
    // Written unbuffered, so that a failing write (a full disk) shows in the
    // write itself. Through a buffer the failure would only come when the
    // buffer is flushed at commit, where some Qt versions lose it and put the
    // short file in place of the old one.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    ok = ok && file.write(text) == text.size() && file.flush();
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> settingsReplacementDatabase(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QString file = name.contains(kExtension, Qt::CaseInsensitive) ? name : name + kExtension;
    if (isArchiveFileName(file) && QFileInfo(QDir(folder).filePath(file)).isFile())
        return std::nullopt;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.startsWith(u'.') || !entry.endsWith(kExtension, Qt::CaseInsensitive))
            continue;
        if (QFileInfo(dir.filePath(entry)).isFile())
            return entry;
    }
    return std::nullopt;
}

std::optional<QString> settingsMissingDatabase(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QString file = name.contains(kExtension, Qt::CaseInsensitive) ? name : name + kExtension;
    if (!isArchiveFileName(file))
        return name;
    const QString path = QDir(folder).filePath(file);
    if (QFileInfo(path).isFile())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

bool settingsAdoptOldDatabase(const QString &appFolder, const QString &dbFolder)
{
    if (appFolder.isEmpty() || dbFolder.isEmpty() || !QFileInfo(dbFolder).isDir())
        return false;
    const QString target = QDir(dbFolder).filePath(QStringLiteral("VellumryDB") + kExtension);
    if (QFileInfo::exists(target))
        return false;
    const QString old = QDir(appFolder).filePath(QStringLiteral("VellumryDB"));
    if (!QFileInfo(old).isFile() || !QFile::rename(old, target))
        return false;
    const QString previous = QDir(appFolder).filePath(QStringLiteral("VellumryDB.old"));
    if (QFileInfo(previous).isFile())
        QFile::remove(previous);
    return true;
}
