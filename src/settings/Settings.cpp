#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cmath>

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
// one decimal point; 0 when no digit comes.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    QString number = text.mid(start, i - start);
    if (number.endsWith(u'.'))
        number.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0.0;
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

// A number as the reader turns it into text: whole numbers without a point.
QString numberText(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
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

bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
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
        auto field = [&](int i) { return i < fields.size() ? settingsNumber(fields[i]) : 0; };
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
        // The name becomes a child of the database folder: only a bare file
        // name is taken.
        if (isBareFileName(value))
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
    return toInt(leadingNumber(text));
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
        // QRect's right()/bottom() are the last pixel inside.
        if (a.left() <= remembered.left() && a.top() <= remembered.top()
            && remembered.left() <= a.right() && remembered.top() <= a.bottom()
            && remembered.width() <= a.width() && remembered.height() <= a.height())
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
            case Double: value = numberText(leadingNumber(*found[kind])); break;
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
        QXmlStreamReader xml(text);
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

std::optional<QString> settingsReplacementDatabase(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QString file = name.contains(kExtension, Qt::CaseInsensitive) ? name : name + kExtension;
    if (isBareFileName(file) && QFileInfo(QDir(folder).filePath(file)).isFile())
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
