#pragma once
// What the parts of the main window share: the open archive, its field
// captions and the settings values that more than one part reads. The main
// window owns the one value and hands it by reference to each part it makes;
// a part keeps the reference and owns everything else it needs itself.

#include "platform/Database.h"

#include <QHash>
#include <QString>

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

    // ---- filing: the entry page's page list, which its part fills and the
    // preview, the suggestions and the text index read
    QHash<QString, QString> DicScanPath; // extracted text by page file
    int MouseOverListScan = -1;     // row whose page the preview shows, -1 none
    bool FileNameEdit = false;      // a page's file name is edited in place
    // … and the settings values it reads
    bool DelFilesInScanFolder = false; // filed files leave the import folder
    int DefaultSortScan = 0;        // pages sorted by name (0) or date
    bool InverseSortDirectionScan = false;
    bool SelectFirstFile = false;   // the first page is chosen by itself
};
