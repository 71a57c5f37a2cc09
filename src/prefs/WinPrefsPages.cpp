// The general page and the scanner page: their pop-up rows, the loading of
// the main window's settings when the window opens, and the handlers that
// write a setting the moment its control changes and start what depends on
// it. Loading runs while Active is false, so it writes nothing back.

#include "prefs/WinPrefs.h"

#include "app/KtFormat.h"
#include "app/WindowState.h"
#include "texts/SharedTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Selects the row a stored value names; any other value leaves the pop-up
// at its opening row.
void selectStored(QComboBox *popup, qint64 value)
{
    if (const std::optional<int> row = PrefsLayout::rowFor(value, popup->count()))
        popup->setCurrentIndex(*row);
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

// ---- pop-up rows, added when the window opens

void WinPrefs::PopupListSort_Open(QComboBox *popup)
{
    popup->addItems({Cons_InputDate(), m_state.Var_Date, m_state.Var_Company, m_state.Var_Reference,
                     m_state.Var_Category, Languages::Cons_Amount()});
    popup->setCurrentIndex(0);
}

void WinPrefs::PopupDoubleClick_Open(QComboBox *popup)
{
    popup->addItems({Languages::Cons_Display(), Languages::Cons_Edit(), Languages::Cons_OpenInPreview()});
    popup->setCurrentIndex(0);
}

void WinPrefs::PopupKtFormat_Open(QComboBox *popup)
{
    popup->addItem(Cons_macOSSettings());
    popup->addItems(KtFormat::PopupValues());
    selectStored(popup, KtFormat::Settings());
}

void WinPrefs::PopupFirstDay_Open(QComboBox *popup)
{
    popup->addItems({Cons_Sunday(), Cons_Monday()});
    popup->setCurrentIndex(0);
}

void WinPrefs::PopupListSortScan_Open(QComboBox *popup)
{
    popup->addItems({Cons_FileName(), Cons_FileDate()});
    popup->setCurrentIndex(1);
}

void WinPrefs::PopupListMailClient_Open(QComboBox *popup)
{
    // The first row hands mail to the desktop's default mail program; the
    // other applications' names are their own, in every language.
    popup->addItems({Cons_DefaultMailApp(), QStringLiteral("Microsoft Outlook"), QStringLiteral("Mozilla Mail")});
    popup->insertSeparator(3);
    popup->addItem(Languages::Cons_None());
    popup->setCurrentIndex(0);
}

// ---- loading

void WinPrefs::loadGeneralPage()
{
    if (const std::optional<int> member = PrefsLayout::rowFor(m_state.RadioTotalItems, 2))
        RadioTotalItems(*member)->setChecked(true);
    selectStored(PopupListSort, m_state.DefaultSort);
    selectStored(PopupFirstDay, m_state.FirstDayOfWeek);
    CheckInverseSortDirection->setChecked(m_state.InverseSortDirection);
    selectStored(PopupDoubleClick, m_state.DoubleClickOption);
    CheckDisplaySearchList->setChecked(m_state.DisplaySearchList);
    CheckShowDBName->setChecked(m_state.ShowDBName);
    selectStored(PopupListSortScan, m_state.DefaultSortScan);
    CheckInverseSortDirectionScan->setChecked(m_state.InverseSortDirectionScan);
    CheckSelectFirstFile->setChecked(m_state.SelectFirstFile);
    CheckKeepEnteredData->setChecked(m_state.KeepEnteredData);
    if (PopupKtFormat->count() > 7)
        selectStored(PopupKtFormat, KtFormat::Settings());
    CheckUse4Digits->setChecked(m_state.Use4Digits);
    CheckSystemShare->setChecked(m_state.UseSystemShare);
    if (const std::optional<int> row = PrefsLayout::mailRowFor(m_state.MailClient))
        PopupListMailClient->setCurrentIndex(*row);
    PopupListMailClient->setEnabled(!CheckSystemShare->isChecked());
}

void WinPrefs::loadScannerPage()
{
    // A stored item that has gone shows an empty field; the setting keeps it.
    const QString app = m_state.ScannerAppPath;
    if (!app.isEmpty() && QFileInfo::exists(app))
        FieldScannerApp->setText(nativePath(app));
    const QString folder = m_state.ScanPath;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        FieldScanPath->setText(nativePath(folder));
    CheckDelFilesInScanFolder->setChecked(m_state.DelFilesInScanFolder);
}

// ---- the document list and display

void WinPrefs::RadioTotalItems_Action(int index)
{
    if (!Active)
        return;
    m_state.RadioTotalItems = index;
    m_link.recountSources();
}

void WinPrefs::PopupListSort_Change(QComboBox *popup)
{
    if (!Active || popup->currentIndex() < 0)
        return;
    m_state.DefaultSort = popup->currentIndex();
    m_link.reloadList();
}

void WinPrefs::CheckInverseSortDirection_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.InverseSortDirection = box->isChecked();
    m_link.reloadList();
}

void WinPrefs::PopupDoubleClick_Change(QComboBox *popup)
{
    if (!Active || popup->currentIndex() < 0)
        return;
    m_state.DoubleClickOption = popup->currentIndex();
}

void WinPrefs::CheckShowDBName_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.ShowDBName = box->isChecked();
    m_link.redrawSources();
}

void WinPrefs::PopupKtFormat_Change(QComboBox *popup)
{
    if (!Active || popup->currentIndex() < 0)
        return;
    KtFormat::setSettings(popup->currentIndex());
    m_link.reloadList();
}

void WinPrefs::CheckUse4Digits_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.Use4Digits = box->isChecked();
    m_link.reloadList();
}

// ---- entry, dates and mail

void WinPrefs::CheckDisplaySearchList_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.DisplaySearchList = box->isChecked();
}

void WinPrefs::PopupFirstDay_Change(QComboBox *popup)
{
    if (!Active || popup->currentIndex() < 0)
        return;
    m_state.FirstDayOfWeek = popup->currentIndex();
    m_link.setCalendarFirstDay(popup->currentIndex());
}

void WinPrefs::PopupListSortScan_Change(QComboBox *popup)
{
    if (!Active || popup->currentIndex() < 0)
        return;
    m_state.DefaultSortScan = popup->currentIndex();
    if (m_link.mainPage() == 2)
        m_link.sortPageList();
}

void WinPrefs::CheckInverseSortDirectionScan_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.InverseSortDirectionScan = box->isChecked();
    if (m_link.mainPage() == 2)
        m_link.sortPageList();
}

void WinPrefs::CheckSelectFirstFile_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.SelectFirstFile = box->isChecked();
    m_link.clearManualSelect();
    if (m_link.mainPage() != 2)
        return;
    const int rows = m_link.pageRowCount();
    // With a single page it is chosen also when the box is not ticked;
    // unticking never unticks or deselects a page.
    if (rows >= 1 && (m_state.SelectFirstFile || rows == 1))
        m_link.selectFirstPage();
}

void WinPrefs::CheckKeepEnteredData_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.KeepEnteredData = box->isChecked();
}

void WinPrefs::CheckSystemShare_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.UseSystemShare = box->isChecked();
    PopupListMailClient->setEnabled(!box->isChecked());
}

void WinPrefs::PopupListMailClient_Change(QComboBox *popup)
{
    if (!Active || popup->currentIndex() < 0)
        return;
    m_state.MailClient = PrefsLayout::mailClientFor(popup->currentIndex());
}

// ---- scanner application and import folder

void WinPrefs::ButtonScannerApp_Action(QPushButton *button)
{
    Q_UNUSED(button)
    const Nested nested(this);
    // The system's applications are where a scanner program installs its
    // launcher; any file may be chosen.
    const QString applications = QStringLiteral("/usr/share/applications");
    const QString start = QFileInfo(applications).isDir() ? applications : QDir::homePath();
    const QString chosen = chooseScannerApp ? chooseScannerApp(this, Cons_ScannerApp(), start)
                                            : QFileDialog::getOpenFileName(this, Cons_ScannerApp(), start);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    FieldScannerApp->setText(nativePath(chosen));
    m_state.ScannerAppPath = nativePath(chosen);
}

void WinPrefs::ButtonScanPath_Action(QPushButton *button)
{
    Q_UNUSED(button)
    const Nested nested(this);
    const QString chosen = chooseScanFolder ? chooseScanFolder(this) : QFileDialog::getExistingDirectory(this);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    FieldScanPath->setText(nativePath(chosen));
    m_state.ScanPath = nativePath(chosen);
}

void WinPrefs::CheckDelFilesInScanFolder_Action(QCheckBox *box)
{
    if (!Active)
        return;
    m_state.DelFilesInScanFolder = box->isChecked();
}
