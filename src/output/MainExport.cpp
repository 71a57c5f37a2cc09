// The main window's export command: hands the selected rows of the
// document list, the open archive, the captions and the remembered choices to
// the export window and keeps the choices it records.

#include "mainwindow/Main.h"

#include "doclist/KtListBox.h"
#include "output/WinExport.h"

bool Main::_FichierExport_Action()
{
    WinExport::Source source;
    if (KtListItems) {
        const ListRowStore &items = KtListItems->Items;
        for (const int row : items.SelectedRows())
            source.rows << ExportRow::fromListRow(row, items.Row(row), SubFolderText(items.Cell(row, 0)));
    }
    source.db = &db;
    source.company = Var_Company;
    source.reference = Var_Reference;
    source.category = Var_Category;
    source.date = Var_Date;
    source.date2 = Var_Date2;
    source.use4Digits = Use4Digits;
    source.exportSettings = ExportSettings;
    source.exportFormat = ExportFormat;
    source.saveChoices = [this](const QString &settings, const QString &format) {
        ExportSettings = settings;
        ExportFormat = format;
    };
    WinExport *window = WinExport::instance();
    window->Event_Open(source);
    window->exec();
    return true;
}
