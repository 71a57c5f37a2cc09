// The output part's export command: hands the selected rows of the
// document list, the open archive, the captions and the remembered choices to
// the export window and keeps the choices it records.

#include "output/OutputPart.h"

#include "app/WindowState.h"
#include "doclist/ListRowStore.h"
#include "output/WinExport.h"

bool OutputPart::_FichierExport_Action()
{
    WinExport::Source source;
    const DocumentListRows &list = m_links.documents;
    for (const int row : list.selectedRows()) {
        const ListRow cells = list.row(row);
        source.rows << ExportRow::fromListRow(row, cells, m_links.folderText(cells.cells[0]));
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
