#pragma once
// What the parts of the main window share: the open archive, its field
// captions and the settings values that more than one part reads. The main
// window owns the one value and hands it by reference to each part it makes;
// a part keeps the reference and owns everything else it needs itself.

#include "app/UnsavedFlag.h"
#include "platform/Database.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <array>

// The names the entry form's suggesting fields go by in
// WindowState::FieldType.
namespace FieldTypes {
inline const QString Company = QStringLiteral("Company");
inline const QString Reference = QStringLiteral("Reference");
inline const QString Category = QStringLiteral("Category");
inline const QString Tags = QStringLiteral("Tags");
} // namespace FieldTypes

struct WindowState
{
    // ---- the open archive
    Database db;                    // closed while none is open
    QString LastOpenDB;             // its file name, "" after a failed open
    // The archive's field captions.
    QString Var_Company, Var_Reference, Var_Category, Var_Date, Var_Date2;

    // ---- settings values ("Configurations.plist")
    bool Use4Digits = false;        // years written with four digits
    bool UseSystemShare = false;    // mail through the desktop's composer
    int MailClient = 0;             // … else through this mail program
    bool AutoFitToPrint = false;    // pages fitted to the paper when printed
    QString ExportSettings;         // the export window's last choices
    QString ExportFormat;
    QString ScanPath;               // the import folder (native path), empty for none

    // ---- settings/: the rest of the settings file's values, read and
    // written by the settings part and set by the preferences.
    // The main window's remembered frame.
    int WinLeftMemo = 0;
    int WinTopMemo = 0;
    int WinWidthMemo = 0;
    int WinHeightMemo = 0;
    bool IconAndText = false;       // toolbar captions under the icons
    bool ShowDBName = false;        // the archive's name in the source list
    bool DelFilesInScanFolder = false;
    bool InverseSortDirection = false;
    bool InverseSortDirectionScan = false;
    bool SelectFirstFile = false;
    bool KeepEnteredData = false;
    bool DisplaySearchList = false;
    bool UseDefaultDBPath = false;
    bool SearchAll = false;         // the search field looks in the text too
    bool DontDisplayMSG = false;
    int RadioTotalItems = 0;
    int DoubleClickOption = 0;
    int DefaultSort = 0;
    int DefaultSortScan = 0;
    int FirstDayOfWeek = 0;
    QString CustomerDBpath;         // settings key DBPath
    QString DBSyncPath;
    QString DefaultCurrency;
    QString ScannerAppPath;         // native path, empty for none
    std::array<bool, 8> PreviewMode{};
    // Values of the preview pane, held here until the pane keeps them.
    bool KtPreview1_isShow = true;
    bool KtPreview1_isAutoResizing = true;
    int KtPreview1_maxPreviewHeight = 0;
    int KtPreview1_Height = 226;
    int KtPreview1_Top = 430;
    QString LastIndexUpdate;        // SQL date of the last maintenance pass
    bool FirstRun = false;          // no settings file at start: file the user guide
    // ---- databases/: the archive's upkeep
    std::array<bool, 13> ListHideColumn{}; // hidden document-list columns (3, 5, 7, 8 kept per archive)
    bool QuitAtStartUp = false;     // Quit chosen in the missing-folder dialog of start-up
    // ---- filing: the entry page's page list, which its part fills and the
    // preview, the suggestions and the text index read
    QHash<QString, QString> DicScanPath; // extracted text by page file
    int MouseOverListScan = -1;     // row whose page the preview shows, -1 none
    bool FileNameEdit = false;      // a page's file name is edited in place

    // ---- filing: the document in the entry form
    UnsavedFlag DataNotSaved;           // the entry form holds unsaved changes
    bool DataManuelChanged = false;     // category, book or tags changed by hand
    bool AutoCompleteInUse = false;     // the company suggestion fills the form
    bool DataManuelTypedOnly = false;   // only company, reference, dates or amount were typed
    QString FieldType;                  // the suggesting field that had the focus last
    QString DocType;                    // its book code
    QColor DocColor;                    // that book's colour
    bool RecordEdit = false;            // a stored document is edited
    QString RecordID;                   // the document a command works on
    bool RecordGroup = false;           // documents were merged into this one
    bool ChangeRecordScan = false;      // the edited document's pages changed
};
