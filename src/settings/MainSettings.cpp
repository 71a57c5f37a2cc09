// The main window's side of the settings file: copying the settings value to
// and from the window's properties, reading the file at start-up with the
// steps that depend on it, writing it on close, and settling the database
// file to open.

#include "mainwindow/Main.h"

#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/Splitter.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "datepicker/KtCalender.h"
#include "doclist/KtListBox.h"
#include "settings/Settings.h"
#include "settings/SettingsAppPaths.h"
#include "sourcelist/SourceListPart.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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

void report(const Main &window, const QString &message, const QString &explanation)
{
    if (window.SettingsErrorHook)
        window.SettingsErrorHook(message, explanation);
    else
        KtMsgDialog::Error(message, explanation);
}

// The last archive is missing from where the settings say it was; instead
// the other one is opened, or (empty) a new empty archive of that name made.
void tellMissingArchive(const Main &window, const QString &path, const QString &other)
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
    if (window.SettingsErrorHook)
        window.SettingsErrorHook(message, explanation);
    else
        KtMsgDialog::Warning(message, explanation);
}

} // namespace

QVariant Main::Check(const QVariant &value)
{
    return settingsCheck(value);
}

Settings Main::SettingsSnapshot() const
{
    Settings s;
    s.winLeft = WinLeftMemo;
    s.winTop = WinTopMemo;
    s.winWidth = WinWidthMemo;
    s.winHeight = WinHeightMemo;
    s.mainSepV = SepListV->x();
    s.mainMax = isMaximized();
    s.iconAndText = IconAndText;
    s.showDBName = ShowDBName;
    s.displayMode = KtListItems->DisplayMode;
    s.sliderSizeM1 = int(SliderSizeM1->Value());
    s.sliderSizeM2 = int(SliderSizeM2->Value());
    s.delFilesInScanFolder = DelFilesInScanFolder;
    s.inverseSortDirection = InverseSortDirection;
    s.inverseSortDirectionScan = InverseSortDirectionScan;
    s.selectFirstFile = SelectFirstFile;
    s.keepEnteredData = KeepEnteredData;
    s.showPreview = KtPreview1_isShow;
    s.autoResizingPreview = KtPreview1_isAutoResizing;
    s.previewSize = KtPreview1_Height;
    s.radioTotalItems = RadioTotalItems;
    s.doubleClickOption = DoubleClickOption;
    s.exportSettings = ExportSettings;
    s.exportFormat = ExportFormat;
    s.defaultSort = DefaultSort;
    s.defaultSortScan = DefaultSortScan;
    s.firstDayOfWeek = FirstDayOfWeek;
    // The number-format choice lives in the shared number format.
    s.ktFormatValue = KtFormat::Settings();
    s.use4Digits = Use4Digits;
    s.useSystemShare = UseSystemShare;
    s.mailClient = MailClient;
    s.displaySearchList = DisplaySearchList;
    s.useDefaultDBPath = UseDefaultDBPath;
    s.searchAll = SearchAll;
    s.dataAnalysis = SwitchDataAnalysis->Value();
    for (int i = 0; i < 5; ++i)
        s.previewOption[i] = PreviewMode[i];
    s.dbPath = CustomerDBpath;
    s.lastOpenDB = LastOpenDB;
    s.dbSyncPath = DBSyncPath;
    s.scanAppPath = ScannerAppPath;
    s.scanPath = ScanPath;
    s.currency = settingsCurrencyCodes(PopupCurrency->rows());
    s.autoFitToPrint = AutoFitToPrint;
    s.lastIndexUpdate = LastIndexUpdate;
    s.dontDisplayMSG = DontDisplayMSG;
    return s;
}

void Main::SettingsApply(const Settings &s)
{
    WinLeftMemo = s.winLeft;
    WinTopMemo = s.winTop;
    WinWidthMemo = s.winWidth;
    WinHeightMemo = s.winHeight;
    SubSetSeparator(s.mainSepV);
    IconAndText = s.iconAndText;
    ShowDBName = s.showDBName;
    // The sliders take a value outside their range at its nearer end.
    SliderSizeM1->setValue(std::clamp(qint64(s.sliderSizeM1), SliderSizeM1->Minimum(), SliderSizeM1->Maximum()));
    SliderSizeM2->setValue(std::clamp(qint64(s.sliderSizeM2), SliderSizeM2->Minimum(), SliderSizeM2->Maximum()));
    DelFilesInScanFolder = s.delFilesInScanFolder;
    InverseSortDirection = s.inverseSortDirection;
    InverseSortDirectionScan = s.inverseSortDirectionScan;
    SelectFirstFile = s.selectFirstFile;
    KeepEnteredData = s.keepEnteredData;
    KtPreview1_isShow = s.showPreview;
    KtPreview1_isAutoResizing = s.autoResizingPreview;
    SubApplyPreviewSettings();
    RadioTotalItems = s.radioTotalItems;
    DoubleClickOption = s.doubleClickOption;
    ExportSettings = s.exportSettings;
    ExportFormat = s.exportFormat;
    DefaultSort = s.defaultSort;
    DefaultSortScan = s.defaultSortScan;
    FirstDayOfWeek = s.firstDayOfWeek;
    KtFormat::setSettings(std::clamp(s.ktFormatValue, 0, 8));
    Use4Digits = s.use4Digits;
    UseSystemShare = s.useSystemShare;
    MailClient = s.mailClient;
    DisplaySearchList = s.displaySearchList;
    UseDefaultDBPath = s.useDefaultDBPath;
    SearchAll = s.searchAll;
    KtSearchField1->setUseSearchPlus(SearchAll);
    SwitchDataAnalysis->setValue(s.dataAnalysis);
    for (int i = 0; i < 5; ++i)
        PreviewMode[i] = s.previewOption[i];
    CustomerDBpath = s.dbPath;
    LastOpenDB = s.lastOpenDB;
    DBSyncPath = s.dbSyncPath;
    ScannerAppPath = s.scanAppPath;
    ScanPath = s.scanPath;
    QList<PopupRow> currencies = PopupCurrency->rows();
    settingsAddCurrencyCodes(currencies, s.currency);
    PopupCurrency->setRows(currencies);
    AutoFitToPrint = s.autoFitToPrint;
    LastIndexUpdate = s.lastIndexUpdate;
    DontDisplayMSG = s.dontDisplayMSG;
}

void Main::SubConfigRead()
{
    const QList<QRect> areas = availableAreas();
    Settings s = SettingsSnapshot();
    applyStartDefaults(s, areas.value(0, QRect(0, 0, width(), height())));

    SettingsReadResult read;
    const QString path = settingsFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        FirstRun = true;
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
            report(*this,
                   Languages::lookup(QStringLiteral("Settings.Cons_ReadError"),
                                     QStringLiteral("Le fichier des réglages est endommagé ou illisible. "
                                                    "Les réglages qu’il n’a pas pu donner reprennent leur "
                                                    "valeur par défaut.")),
                   QDir::toNativeSeparators(path) + QStringLiteral("\n") + problem);
        }
    }
    SettingsApply(s);

    // Date picker.
    KtCalender1->FirstDayOfWeek = FirstDayOfWeek;

    // Currency pop-up: the first code is chosen; a separator and the row
    // that opens the currency preferences follow the codes.
    if (PopupCurrency->ListCount() > 0) {
        PopupCurrency->AddSeparator();
        PopupCurrency->AddRow(Languages::Cons_Other(), QStringLiteral("WinPrefs"));
        PopupCurrency->setListIndex(0);
        DefaultCurrency = PopupCurrency->itemText(0);
    }

    // Custom database folder.
    bool folderTold = false;
    if (!UseDefaultDBPath && !CustomerDBpath.isEmpty()) {
        const QFileInfo folder(CustomerDBpath);
        folderTold = !(folder.isAbsolute() && folder.isDir());
        if (!folderTold) {
            SettingsAppPaths::setDBPath(CustomerDBpath);
        } else if (SettingsDBpathErrorHook) {
            SettingsDBpathErrorHook(CustomerDBpath);
        } else {
            // The missing-folder dialog; its Quit ends start-up here.
            databases()->SubDBpathError();
            if (QuitAtStartUp)
                return;
        }
    }

    // View mode of the document list and its size slider.
    const int mode = s.displayMode;
    SubSelectView(mode);
    if (mode == 1) {
        KtListItems->DefaultRowHeight(int(SliderSizeM1->Value()));
        SliderSizeM1->show();
        SliderSizeM2->hide();
    } else if (mode == 2) {
        KtListItems->DefaultRowHeight(int(SliderSizeM2->Value()));
        SliderSizeM1->hide();
        SliderSizeM2->show();
    }
    KtListItems->ViewMode(mode);

    // Preview pane height, when the pane does not size itself.
    if (read.restorePreviewSize) {
        const SettingsPreviewPlacement placed =
            settingsPlacePreview(s.previewSize, centralWidget()->height(), sourceList()->ListDB->y());
        KtPreview1_maxPreviewHeight = placed.maxPreviewHeight;
        KtPreview1_Height = placed.height;
        KtPreview1_Top = placed.top;
        SubSyncPreview();
        if (auto *pane = control<QWidget>(QStringLiteral("KtPreview1")))
            pane->setGeometry(pane->x(), placed.top, pane->width(), placed.height);
        sourceList()->ListDB->resize(sourceList()->ListDB->width(), placed.listHeight);
    }

    // Database file name: without a remembered name, the database of older
    // versions is brought into the database folder.
    const QString remembered = FirstRun ? QString() : LastOpenDB;
    if (LastOpenDB.isEmpty()) {
        settingsAdoptOldDatabase(SettingsAppPaths::appPath(), SettingsAppPaths::dbPath());
        LastOpenDB = QStringLiteral("VellumryDB.vellumrydb");
        IconAndText = false;
    }
    // The archive the user worked in last is gone (a removed disk, a
    // synchronised folder emptied): they hear it before another one opens,
    // or an empty one is made under its name. A missing folder was told
    // already, with the choice of another.
    const std::optional<QString> missing = remembered.isEmpty() || folderTold
                                               ? std::nullopt
                                               : settingsMissingDatabase(SettingsAppPaths::dbPath(), remembered);
    SubCheckLastOpenDB(LastOpenDB);
    if (missing)
        tellMissingArchive(*this, *missing, LastOpenDB == remembered ? QString() : LastOpenDB);

    // Window frame, brought onto a screen when no screen shows it.
    const QRect frame = settingsPlaceFrame(QRect(WinLeftMemo, WinTopMemo, WinWidthMemo, WinHeightMemo), areas);
    WinLeftMemo = frame.left();
    WinTopMemo = frame.top();
    WinWidthMemo = frame.width();
    WinHeightMemo = frame.height();
    SubResizeToMemo();
    if (s.mainMax)
        setWindowState(windowState() | Qt::WindowMaximized);

    // Scanner application: the desktop's scanning program when none is set.
    if (ScannerAppPath.isEmpty())
        ScannerAppPath = QStandardPaths::findExecutable(QStringLiteral("simple-scan"));
}

bool Main::SubConfigWrite()
{
    const bool zoomed = isMaximized();
    if (!zoomed && !isFullScreen())
        SubWinReadFrame();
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

    report(*this,
           Languages::lookup(QStringLiteral("Settings.Cons_WriteError"),
                             QStringLiteral("Les réglages n’ont pas pu être enregistrés.")),
           QDir::toNativeSeparators(path) + QStringLiteral("\n") + error);
    return false;
}

void Main::SubCheckLastOpenDB(const QString &name)
{
    if (const auto replacement = settingsReplacementDatabase(SettingsAppPaths::dbPath(), name))
        LastOpenDB = *replacement;
}
