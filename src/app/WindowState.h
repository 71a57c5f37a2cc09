#pragma once
// What the parts of the main window share: the open archive, its field
// captions and the settings values that more than one part reads. The main
// window owns the one value and hands it by reference to each part it makes;
// a part keeps the reference and owns everything else it needs itself.

#include "platform/Database.h"

#include <QString>

#include <array>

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

    // ---- viewer: the preview pane's values, kept in the settings file and
    // read by the layout
    std::array<bool, 8> PreviewMode{}; // picture (true) or data sheet, by view and page
    bool KtPreview1_isShow = true;
    bool KtPreview1_isAutoResizing = true;
    int KtPreview1_maxPreviewHeight = 0;
    int KtPreview1_Height = 226;
    int KtPreview1_Top = 430;
};
