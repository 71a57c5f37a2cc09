#pragma once
// The user's settings as one plain value, and the file "Configurations.plist"
// that keeps them between runs: composing it, reading it back with the rules
// and bounds of each key, the start values, and the window-frame arithmetic
// that the start-up needs. Nothing here needs a window.

#include "controls/PopupRow.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

// One row of the currency pop-up: a code, a separator, or the row that opens
// the currency preferences (tag "WinPrefs").
using SettingsCurrencyRow = PopupRow;

// Every value the settings file holds. A default-made value holds what the
// main window is built with; `applyStartDefaults` then gives the values that
// hold before the file is read.
struct Settings
{
    // MainFrame: left, top, width, height of the main window.
    int winLeft = 0;
    int winTop = 0;
    int winWidth = 0;
    int winHeight = 0;
    int mainSepV = 290;              // MainSepV: left edge of the vertical separator
    bool mainMax = false;            // MainMax: the window is zoomed
    bool iconAndText = false;
    bool showDBName = false;
    int displayMode = 0;             // 0 list, 1 table, 2 grid
    int sliderSizeM1 = 128;
    int sliderSizeM2 = 256;
    bool delFilesInScanFolder = false;
    bool inverseSortDirection = false;
    bool inverseSortDirectionScan = false;
    bool selectFirstFile = false;
    bool keepEnteredData = false;
    bool showPreview = true;
    bool autoResizingPreview = true;
    int previewSize = 0;
    int radioTotalItems = 0;
    int doubleClickOption = 0;
    QString exportSettings;
    QString exportFormat;
    int defaultSort = 0;
    int defaultSortScan = 0;
    int firstDayOfWeek = 0;
    int ktFormatValue = 0;           // number-format choice 0 to 8
    bool use4Digits = false;
    bool useSystemShare = false;
    int mailClient = 0;
    bool displaySearchList = false;
    bool useDefaultDBPath = false;
    bool searchAll = false;
    bool dataAnalysis = false;
    std::array<bool, 5> previewOption{};  // preview mode per place (list modes 0-2, view page, entry page)
    QString dbPath;                  // custom database folder (native path), empty for none
    QString lastOpenDB;
    QString dbSyncPath;
    QString scanAppPath;             // native path, empty for none
    QString scanPath;                // native path, empty for none
    QStringList currency;            // currency codes, in pop-up order
    bool autoFitToPrint = false;
    QString lastIndexUpdate;
    bool dontDisplayMSG = false;

    bool operator==(const Settings &) const = default;
};

// Bounds of the controls whose values are stored.
namespace SettingsBounds {
inline constexpr int SliderM1Min = 128, SliderM1Max = 512;
inline constexpr int SliderM2Min = 212, SliderM2Max = 536;
inline constexpr int MinWindowWidth = 1096, MinWindowHeight = 680;
inline constexpr int MaxWindowHeight = 32000;
// The largest position or size of a remembered frame (the largest size a
// window may take).
inline constexpr int MaxFrameExtent = 16777215;
inline constexpr int MinPreviewHeight = 18;
}

// The 41 keys, in the order the file is written.
QStringList settingsKeys();

// Boolean <-> text converter of the settings: a Boolean gives "true" or
// "false"; a text gives true for "1" or any letter case of "true", false
// otherwise; any other kind gives an invalid (empty) value.
QVariant settingsCheck(const QVariant &value);

// Reads the leading decimal number of a text (sign, digits, one point) and
// drops the fraction; a text without a leading number reads as 0. Results
// beyond the range of int are held at its ends.
int settingsNumber(const QString &text);

// Turns a stored path into a native path: a text that starts with "/" is
// taken as it is; any other text holding ":" is an old colon-separated
// absolute path ("Volume:folder:file" gives "/folder/file"); everything else
// gives no path (the empty text).
QString settingsNativePath(const QString &stored);

// The frame a window gets when no frame is remembered, from the available
// area of the first screen: at most 1800 by 1080, 100 pixels less than the
// area, centred in it.
QRect settingsDefaultFrame(const QRect &availableArea);
// Whether that frame is smaller than the window's minimum size, so that the
// window starts zoomed.
bool settingsDefaultZoom(const QRect &frame);

// Where the remembered frame goes: it keeps its place when it lies wholly
// inside the available area of one of the screens; otherwise it is brought onto the first screen, centred,
// and no larger than that screen's area (never below the minimum size).
QRect settingsPlaceFrame(const QRect &remembered, const QList<QRect> &availableAreas);

// The preview pane restored from a stored height, in window coordinates.
struct SettingsPreviewPlacement
{
    int maxPreviewHeight = 0;   // the largest height the user may drag it to
    int height = 0;
    int top = 0;
    int listHeight = 0;         // height of the source list above it
};
// The height is kept between 18 and the largest height that leaves the
// source list (which starts at listTop) a height of at least 0.
SettingsPreviewPlacement settingsPlacePreview(int storedHeight, int windowHeight, int listTop);

// Appends to the currency rows each code of exactly three characters that
// holds no lower-case letter and is not yet the text of a row (letter case
// ignored), in the order given.
void settingsAddCurrencyCodes(QList<SettingsCurrencyRow> &rows, const QStringList &codes);
// The texts of the rows that are exactly three characters long, in row order.
QStringList settingsCurrencyCodes(const QList<SettingsCurrencyRow> &rows);

// Puts in place the values that hold before the file is read.
void applyStartDefaults(Settings &settings, const QRect &firstScreenArea);

// What reading a file found besides the values.
struct SettingsReadResult
{
    int entries = 0;               // entries applied (known keys with a value)
    bool wellFormed = true;        // false: the text broke off; what came before it was applied
    QString error;                 // the reader's message when not well formed
    // Whether the stored pane height is to be restored: the pane is left
    // sizing itself by hand at the moment the height is applied.
    bool restorePreviewSize = false;
};

namespace SettingsFile {
inline constexpr auto FileName = "Configurations.plist";

// The whole text of the file: XML declaration, two comment lines, the
// property list with the 41 keys, every line ending in LF. Texts are escaped
// so that the file stays a valid property list whatever they hold.
QByteArray compose(const Settings &settings, const QString &executableName,
                   const QString &fullVersion);

// Applies the entries of a file's text onto `settings`, in file order, each
// by the rule of its key; unknown keys and entries without a value are passed
// over, a key given twice is applied twice. Text values that earlier writers
// left unescaped are read as they stand: a bare "&" or "<" is that character.
SettingsReadResult read(const QByteArray &text, Settings &settings);

// Puts `text` in place as the file at `path`: it is written to a temporary
// file of the same folder, which replaces the file only once the whole text
// has been written. On failure (a full disk, no folder) the old file stays as
// it was and `error`, when given, receives the file system's message.
bool save(const QString &path, const QByteArray &text, QString *error = nullptr);
}

// The database file to open instead of the remembered one, when the
// remembered file is missing from the folder: the first regular file of the
// folder (sorted by name) whose name ends in ".vellumrydb" and does not begin
// with ".". No answer when the folder is missing, the remembered file is
// there, or the folder holds no such file.
std::optional<QString> settingsReplacementDatabase(const QString &folder, const QString &name);

// Where the remembered database file should be and is not: its path in the
// folder (the name itself when it is no bare file name). No answer when the
// folder is missing (the folder's own message is due) or the file is there.
std::optional<QString> settingsMissingDatabase(const QString &folder, const QString &name);

// Moves the database file of older versions ("VellumryDB" in the application
// folder) into the database folder as "VellumryDB.vellumrydb", unless that
// folder holds such a file already; then removes "VellumryDB.old" of the
// application folder, but only once the move has succeeded. Answers whether
// the file was moved.
bool settingsAdoptOldDatabase(const QString &appFolder, const QString &dbFolder);
