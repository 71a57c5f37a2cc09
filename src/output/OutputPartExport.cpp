// The output part's export command: hands the selected rows of the
// document list, the open archive, the captions and the remembered choices to
// the export window and keeps the choices it records.

#include "output/OutputPart.h"

#include "app/WindowState.h"
#include "doclist/KtListBox.h"
#include "output/WinExport.h"

bool OutputPart::_FichierExport_Action()
{
    WinExport::Source source;
    if (const KtListBox *list = m_links.documentList()) {
        const ListRowStore &items = list->Items;
        for (const int row : items.SelectedRows())
            source.rows << ExportRow::fromListRow(row, items.Row(row), m_links.folderText(items.Cell(row, 0)));
    }
    source.db = &m_state.db;
    source.company = m_state.Var_Company;
    source.reference = m_state.Var_Reference;
    source.category = m_state.Var_Category;
    source.date = m_state.Var_Date;
    source.date2 = m_state.Var_Date2;
    source.use4Digits = m_state.Use4Digits;
    source.exportSettings = m_state.ExportSettings;
    source.exportFormat = m_state.ExportFormat;
    source.saveChoices = [this](const QString &settings, const QString &format) {
        m_state.ExportSettings = settings;
        m_state.ExportFormat = format;
    };
    WinExport *window = WinExport::instance();
    window->Event_Open(source);
    window->exec();
    return true;
}
