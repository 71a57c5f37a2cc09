// The settings part: copying the settings value to and from the window's
// state and controls, reading the file at start-up with the steps that
// depend on it, writing it on close, and settling the database file to open.

#include "settings/SettingsPart.h"

#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"

#include "settings/Settings.h"
#include "settings/SettingsAppPaths.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString settingsFilePath()
{
    const QString folder = SettingsAppPaths::appPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(SettingsFile::FileName));
}

// Available areas of the screens, the primary screen first.
QList<QRect> availableAreas()
{
    QList<QRect> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace

SettingsPart::SettingsPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

void SettingsPart::report(const QString &message, const QString &explanation) const
{
    if (SettingsErrorHook)
        SettingsErrorHook(message, explanation);
    else
        KtMsgDialog::Error(message, explanation);
}

// The last archive is missing from where the settings say it was; instead
// the other one is opened, or (empty) a new empty archive of that name made.
void SettingsPart::tellMissingArchive(const QString &path, const QString &other) const
{
    const QString message = Languages::lookup(QStringLiteral("Settings.Cons_LastArchiveMissing"),
                                              QStringLiteral("L’archive ouverte la dernière fois n’existe plus."));
    QString next = other.isEmpty()
                       ? Languages::lookup(QStringLiteral("Settings.Cons_LastArchiveMade"),
                                           QStringLiteral("Une nouvelle archive vide est créée sous ce nom."))
                       : Languages::lookup(QStringLiteral("Settings.Cons_LastArchiveOther"),
                                           QStringLiteral("L’archive «\u00A0$$\u00A0» est ouverte à sa place."));
    next.replace(QStringLiteral("$$"), QFileInfo(other).completeBaseName());
    const QString hint = Languages::lookup(
        QStringLiteral("Settings.Cons_LastArchiveHint"),
        QStringLiteral("Si elle se trouvait sur un disque retiré ou dans un dossier synchronisé, quittez "
                       "Vellumry, remettez le fichier en place et redémarrez ; sinon vous pouvez restaurer "
                       "une sauvegarde (menu Fichier)."));
    const QString explanation = path + QLatin1Char('\n') + next + QLatin1Char('\n') + hint;
    if (SettingsErrorHook)
        SettingsErrorHook(message, explanation);
    else
        KtMsgDialog::Warning(message, explanation);
}

QVariant SettingsPart::Check(const QVariant &value)
{
    return settingsCheck(value);
}

Settings SettingsPart::SettingsSnapshot() const
{
    Settings s;
    s.winLeft = m_state.WinLeftMemo;
    s.winTop = m_state.WinTopMemo;
    s.winWidth = m_state.WinWidthMemo;
    s.winHeight = m_state.WinHeightMemo;
    s.mainSepV = m_links.separatorLeft();
    s.mainMax = m_links.window->isMaximized();
    s.iconAndText = m_state.IconAndText;
    s.showDBName = m_state.ShowDBName;
    s.displayMode = m_links.listView();
    s.sliderSizeM1 = m_links.viewSize(1);
    s.sliderSizeM2 = m_links.viewSize(2);
    s.delFilesInScanFolder = m_state.DelFilesInScanFolder;
    s.inverseSortDirection = m_state.InverseSortDirection;
    s.inverseSortDirectionScan = m_state.InverseSortDirectionScan;
    s.selectFirstFile = m_state.SelectFirstFile;
    s.keepEnteredData = m_state.KeepEnteredData;
    s.showPreview = m_state.KtPreview1_isShow;
    s.autoResizingPreview = m_state.KtPreview1_isAutoResizing;
    s.previewSize = m_state.KtPreview1_Height;
    s.radioTotalItems = m_state.RadioTotalItems;
    s.doubleClickOption = m_state.DoubleClickOption;
    s.exportSettings = m_state.ExportSettings;
    s.exportFormat = m_state.ExportFormat;
    s.defaultSort = m_state.DefaultSort;
    s.defaultSortScan = m_state.DefaultSortScan;
    s.firstDayOfWeek = m_state.FirstDayOfWeek;
    // The number-format choice lives in the shared number format.
    s.ktFormatValue = KtFormat::Settings();
    s.use4Digits = m_state.Use4Digits;
    s.useSystemShare = m_state.UseSystemShare;
    s.mailClient = m_state.MailClient;
    s.displaySearchList = m_state.DisplaySearchList;
    s.useDefaultDBPath = m_state.UseDefaultDBPath;
    s.searchAll = m_state.SearchAll;
    s.dataAnalysis = m_links.dataAnalysis();
    for (int i = 0; i < 5; ++i)
        s.previewOption[i] = m_state.PreviewMode[i];
    s.dbPath = m_state.CustomerDBpath;
    s.lastOpenDB = m_state.LastOpenDB;
    s.dbSyncPath = m_state.DBSyncPath;
    s.scanAppPath = m_state.ScannerAppPath;
    s.scanPath = m_state.ScanPath;
    s.currency = settingsCurrencyCodes(m_links.currencyRows());
    s.autoFitToPrint = m_state.AutoFitToPrint;
    s.lastIndexUpdate = m_state.LastIndexUpdate;
    s.dontDisplayMSG = m_state.DontDisplayMSG;
    return s;
}

void SettingsPart::SettingsApply(const Settings &s)
{
    m_state.WinLeftMemo = s.winLeft;
    m_state.WinTopMemo = s.winTop;
    m_state.WinWidthMemo = s.winWidth;
    m_state.WinHeightMemo = s.winHeight;
    m_links.setSeparator(s.mainSepV);
    m_state.IconAndText = s.iconAndText;
    m_state.ShowDBName = s.showDBName;
    m_links.setViewSizes(s.sliderSizeM1, s.sliderSizeM2);
    m_state.DelFilesInScanFolder = s.delFilesInScanFolder;
    m_state.InverseSortDirection = s.inverseSortDirection;
    m_state.InverseSortDirectionScan = s.inverseSortDirectionScan;
    m_state.SelectFirstFile = s.selectFirstFile;
    m_state.KeepEnteredData = s.keepEnteredData;
    m_state.KtPreview1_isShow = s.showPreview;
    m_state.KtPreview1_isAutoResizing = s.autoResizingPreview;
    m_links.applyPreviewSettings();
    m_state.RadioTotalItems = s.radioTotalItems;
    m_state.DoubleClickOption = s.doubleClickOption;
    m_state.ExportSettings = s.exportSettings;
    m_state.ExportFormat = s.exportFormat;
    m_state.DefaultSort = s.defaultSort;
    m_state.DefaultSortScan = s.defaultSortScan;
    m_state.FirstDayOfWeek = s.firstDayOfWeek;
    KtFormat::setSettings(std::clamp(s.ktFormatValue, 0, 8));
    m_state.Use4Digits = s.use4Digits;
    m_state.UseSystemShare = s.useSystemShare;
    m_state.MailClient = s.mailClient;
    m_state.DisplaySearchList = s.displaySearchList;
    m_state.UseDefaultDBPath = s.useDefaultDBPath;
    m_state.SearchAll = s.searchAll;
    m_links.setSearchAll(m_state.SearchAll);
    m_links.setDataAnalysis(s.dataAnalysis);
    for (int i = 0; i < 5; ++i)
        m_state.PreviewMode[i] = s.previewOption[i];
    m_state.CustomerDBpath = s.dbPath;
    m_state.LastOpenDB = s.lastOpenDB;
    m_state.DBSyncPath = s.dbSyncPath;
    m_state.ScannerAppPath = s.scanAppPath;
    m_state.ScanPath = s.scanPath;
    QList<PopupRow> currencies = m_links.currencyRows();
    settingsAddCurrencyCodes(currencies, s.currency);
    m_links.setCurrencyRows(currencies);
    m_state.AutoFitToPrint = s.autoFitToPrint;
    m_state.LastIndexUpdate = s.lastIndexUpdate;
    m_state.DontDisplayMSG = s.dontDisplayMSG;
}

void SettingsPart::SubConfigRead()
{
    const QList<QRect> areas = availableAreas();
    Settings s = SettingsSnapshot();
    applyStartDefaults(s, areas.value(0, QRect(0, 0, m_links.window->width(), m_links.window->height())));

    SettingsReadResult read;
    const QString path = settingsFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        m_state.FirstRun = true;
    } else {
        // A file that cannot be read, or that breaks off, leaves the start
        // values of what it could not give; it is no first run. A damaged
        // file is kept aside before the next close rewrites it.
        QFile file(path);
        QString problem;
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            file.close();
            read = SettingsFile::read(text, s);
            if (!read.wellFormed) {
                problem = read.error;
                const QString copy = path + QStringLiteral(".damaged");
                QFile::remove(copy);
                if (QFile::copy(path, copy))
                    problem += QStringLiteral("\n") + QDir::toNativeSeparators(copy);
            }
        } else {
            problem = file.errorString();
        }
        if (!problem.isEmpty()) {
            report(Languages::lookup(QStringLiteral("Settings.Cons_ReadError"),
                                     QStringLiteral("Le fichier des réglages est endommagé ou illisible. "
                                                    "Les réglages qu’il n’a pas pu donner reprennent leur "
                                                    "valeur par défaut.")),
                   QDir::toNativeSeparators(path) + QStringLiteral("\n") + problem);
        }
    }
    SettingsApply(s);

    // Date picker.
    m_links.setFirstDayOfWeek(m_state.FirstDayOfWeek);

    // Currency pop-up: the first code is chosen; a separator and the row
    // that opens the currency preferences follow the codes.
    if (const std::optional<QString> first = m_links.finishCurrencyRows())
        m_state.DefaultCurrency = *first;

    // Custom database folder.
    bool folderTold = false;
    if (!m_state.UseDefaultDBPath && !m_state.CustomerDBpath.isEmpty()) {
        const QFileInfo folder(m_state.CustomerDBpath);
        folderTold = !(folder.isAbsolute() && folder.isDir());
        if (!folderTold) {
            SettingsAppPaths::setDBPath(m_state.CustomerDBpath);
        } else if (SettingsDBpathErrorHook) {
            SettingsDBpathErrorHook(m_state.CustomerDBpath);
        } else {
            // The missing-folder dialog; its Quit ends start-up here.
            if (m_links.folderMissing())
                return;
        }
    }

    // View mode of the document list and its size slider.
    const int mode = s.displayMode;
    m_links.selectView(mode);
    if (mode == 1 || mode == 2)
        m_links.showSizeSlider(mode);
    m_links.showListView(mode);

    // Preview pane height, when the pane does not size itself.
    if (read.restorePreviewSize) {
        const SettingsPreviewPlacement placed =
            settingsPlacePreview(s.previewSize, m_links.window->centralWidget()->height(), m_links.sourceListTop());
        m_state.KtPreview1_maxPreviewHeight = placed.maxPreviewHeight;
        m_state.KtPreview1_Height = placed.height;
        m_state.KtPreview1_Top = placed.top;
        m_links.syncPreview();
        m_links.placePreview(placed.top, placed.height);
        m_links.setSourceListHeight(placed.listHeight);
    }

    // Database file name: without a remembered name, the database of older
    // versions is brought into the database folder.
    const QString remembered = m_state.FirstRun ? QString() : m_state.LastOpenDB;
    if (m_state.LastOpenDB.isEmpty()) {
        settingsAdoptOldDatabase(SettingsAppPaths::appPath(), SettingsAppPaths::dbPath());
        m_state.LastOpenDB = QStringLiteral("VellumryDB.vellumrydb");
        m_state.IconAndText = false;
    }
    // The archive the user worked in last is gone (a removed disk, a
    // synchronised folder emptied): they hear it before another one opens,
    // or an empty one is made under its name. A missing folder was told
    // already, with the choice of another.
    const std::optional<QString> missing = remembered.isEmpty() || folderTold
                                               ? std::nullopt
                                               : settingsMissingDatabase(SettingsAppPaths::dbPath(), remembered);
    SubCheckLastOpenDB(m_state.LastOpenDB);
    if (missing)
        tellMissingArchive(*missing, m_state.LastOpenDB == remembered ? QString() : m_state.LastOpenDB);

    // Window frame, brought onto a screen when no screen shows it.
    const QRect frame = settingsPlaceFrame(
        QRect(m_state.WinLeftMemo, m_state.WinTopMemo, m_state.WinWidthMemo, m_state.WinHeightMemo), areas);
    m_state.WinLeftMemo = frame.left();
    m_state.WinTopMemo = frame.top();
    m_state.WinWidthMemo = frame.width();
    m_state.WinHeightMemo = frame.height();
    m_links.resizeToMemo();
    if (s.mainMax)
        m_links.window->setWindowState(m_links.window->windowState() | Qt::WindowMaximized);

    // Scanner application: the desktop's scanning program when none is set.
    if (m_state.ScannerAppPath.isEmpty())
        m_state.ScannerAppPath = QStandardPaths::findExecutable(QStringLiteral("simple-scan"));
}

bool SettingsPart::SubConfigWrite()
{
    const bool zoomed = m_links.window->isMaximized();
    if (!zoomed && !m_links.window->isFullScreen())
        m_links.readFrame();
    Settings s = SettingsSnapshot();
    s.mainMax = zoomed;

    const QString path = settingsFilePath();
    if (path.isEmpty())
        return false;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QByteArray text = SettingsFile::compose(s, program, SettingsAppPaths::fullVersion());

    // The new text replaces the old file only once it is complete; when it
    // cannot be written whole the old file stays.
    QString error;
    if (SettingsFile::save(path, text, &error))
        return true;

    report(Languages::lookup(QStringLiteral("Settings.Cons_WriteError"),
                             QStringLiteral("Les réglages n’ont pas pu être enregistrés.")),
           QDir::toNativeSeparators(path) + QStringLiteral("\n") + error);
    return false;
}

void SettingsPart::SubCheckLastOpenDB(const QString &name)
{
    if (const auto replacement = settingsReplacementDatabase(SettingsAppPaths::dbPath(), name))
        m_state.LastOpenDB = *replacement;
}
