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

    // ---- databases/: the archive files, their folder and their upkeep
    QString LastIndexUpdate;        // SQL date of the last maintenance pass
    bool FirstRun = false;          // no settings file at start: file the user guide
    std::array<bool, 13> ListHideColumn{}; // hidden document-list columns (3, 5, 7, 8 kept per archive)
    QString DBSyncPath;             // folder of the archive synchronised last
    bool UseDefaultDBPath = false;  // the database folder is the default one …
    QString CustomerDBpath;         // … else this one (settings key DBPath)
    bool QuitAtStartUp = false;     // Quit chosen in the missing-folder dialog of start-up
};
