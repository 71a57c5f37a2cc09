// The answers to the document list's events: the selection
// (page counters, totals, tag window, status line, preview), the
// double click, the File menu's entries while the list has the focus, the
// keys the list leaves to its owner, the detail text, thumbnail and page
// count of a document, the view mode and the two colours the list paints
// with.

#include "commands/CommandsPart.h"

#include "app/DocumentId.h"
#include "app/KtColor.h"
#include "app/PictureBytes.h"
#include "app/KtModule.h"
#include "app/WindowState.h"
#include "commands/DocumentCommands.h"
#include "commands/ListCommandRules.h"
#include "controls/KeyCodes.h"
#include "controls/ListBox.h"
#include "doclist/KtListBox.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"
#include "texts/MenuRules.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QTreeView>

void CommandsPart::KtListItems_Change()
{
    m_links.clearPages();
    // Without a current row both page counters read "<Page> 0/0".
    if (m_links.documents.currentRow() < 0)
        m_links.showPagePosition(Languages::Cons_Page() + QStringLiteral(" 0/0"));
    m_links.totalSelection();
    if (KtModule::WinTagsOpen)
        m_links.refreshTagWindow();
    m_links.totalList();
    if (m_links.page() == 0)
        m_links.readPreview();
}

void CommandsPart::KtListItems_DoubleClick(KtListBox *, int)
{
    const DocumentListRows &list = m_links.documents;
    const int current = list.currentRow();
    if (list.selectedCount() != 1 || current < 0)
        return;
    const QString id = list.cell(current, ListRow::KeyColumn);
    switch (m_links.doubleClickOption()) {
    case 0:
        m_links.viewDocument(id);
        break;
    case 1:
        m_links.editDocument(id);
        break;
    case 2:
        m_links.openDocument(id);
        break;
    default:
        break;
    }
}

void CommandsPart::KtListItems_EnableMenuItems(KtListBox *)
{
    MenuRules::MainWindowState state;
    state.selCount = m_links.documents.selectedCount();
    state.listIndex = m_links.documents.currentRow();
    state.mainPage = m_links.page();
    state.listHasFocus = true;
    const QHash<QString, bool> all = MenuRules::mainWindowEnabling(state);
    QHash<QString, bool> list;
    for (const char *name : {"FichierDisplay", "FichierEdit", "FichierPrint", "FichierRemove", "FichierTypeDoc"})
        list.insert(QLatin1String(name), all.value(QLatin1String(name)));
    MainMenu::instance()->applyEnabled(list);
}

bool CommandsPart::KtListItems_KeyDown(KtListBox *list, const QString &key)
{
    const DocumentListRows &documents = m_links.documents;
    const int current = documents.currentRow();
    const ListCommandRules::KeyAnswer answer = ListCommandRules::key(
        key, current, documents.selectedCount(), Keys::isTyping(list ? list->KeyModifiers : Qt::NoModifier));
    switch (answer.action) {
    case ListCommandRules::KeyAction::None:
        break;
    case ListCommandRules::KeyAction::ClearSearch:
        m_links.clearSearch();
        break;
    case ListCommandRules::KeyAction::FocusSourceList:
        m_links.focusSourceList();
        break;
    case ListCommandRules::KeyAction::Remove:
        SubRemoveCurrent();
        break;
    case ListCommandRules::KeyAction::View:
        m_links.viewDocument(documents.cell(current, ListRow::KeyColumn));
        break;
    case ListCommandRules::KeyAction::TypeIntoSearch:
        m_links.typeIntoSearch(key);
        break;
    }
    return answer.handled;
}

QString CommandsPart::KtListItems_GetRowDetail(KtListBox *, const QString &rowKey)
{
    const std::optional<qint64> id = DocumentId::read(rowKey);
    return id ? DocumentCommands::detailText(m_state.db, *id) : QString();
}

QImage CommandsPart::KtListItems_GetRowPicture(KtListBox *, const QString &rowKey)
{
    const std::optional<qint64> id = DocumentId::read(rowKey);
    if (!id)
        return QImage();
    const QByteArray jpeg = DocumentCommands::thumbnail(m_state.db, *id);
    return jpeg.isEmpty() ? QImage() : PictureBytes::decode(jpeg);
}

int CommandsPart::KtListItems_GetRowDoc(KtListBox *, const QString &rowKey)
{
    const std::optional<qint64> id = DocumentId::read(rowKey);
    return id ? DocumentCommands::pageCount(m_state.db, *id) : 0;
}

void CommandsPart::KtListItems_ModeChanged(KtListBox *list)
{
    // The mode remembered for this view.
    const int mode = list->DisplayMode;
    const std::array<bool, 8> modes = m_links.previewModes();
    if (mode >= 0 && mode < int(modes.size()))
        m_links.setPreviewMode(modes[size_t(mode)]);
}

void CommandsPart::KtListItems_AccentColor(KtListBox *, QColor &colour)
{
    // The window's accent colour (the system's until the window paints),
    // seen through a quarter of transparency.
    const QColor windowAccent = m_links.accentColor();
    const QColor accent = (windowAccent.isValid() ? windowAccent : KtColor::KtaccentColor()).toRgb();
    colour = KtColor::rgbt(accent.red(), accent.green(), accent.blue(), 64);
}

QColor CommandsPart::KtListItems_TypeColor(KtListBox *, const QString &bookCode)
{
    // The book colours are keyed without case.
    return m_links.bookColour(bookCode).value_or(KtColor::KtframeColor());
}
