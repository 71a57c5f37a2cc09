// The toolbar's four view switches (list, table, grid, document view): the
// document list's view mode, the size slider of that view, and the marked
// switch in the accent colour.

#include "mainwindow/ToolbarPart.h"

#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"
#include "doclist/ListGeometry.h"

#include <array>

void ToolbarPart::SubSelectView(int view)
{
    if (view < -1 || view > 3)
        return;
    const std::array<MenuButton *, 4> switches{ButtonViewlist, ButtonViewTable, ButtonViewGrid, ButtonViewDoc};
    for (int i = 0; i < 4; ++i) {
        if (i == view)
            switches[size_t(i)]->Set();
        else
            switches[size_t(i)]->Reset();
    }
}

void ToolbarPart::repaintArchiveAndViewButtons()
{
    for (MenuButton *button : {ButtonDBOption, ButtonViewlist, ButtonViewTable, ButtonViewGrid})
        if (button)
            button->update();
}

void ToolbarPart::ButtonViewlist_Action(MenuButton *)
{
    SubSelectView(0);
    m_links.showListView(ListGeometry::ViewModeList);
    if (m_links.page() != 0)
        m_links.cancelEntry();
    m_links.showSizeSlider(0);
}

void ToolbarPart::ButtonViewTable_Action(MenuButton *)
{
    SubSelectView(1);
    m_links.showListView(ListGeometry::ViewModeTable);
    if (m_links.page() != 0)
        m_links.cancelEntry();
    m_links.showSizeSlider(1);
}

void ToolbarPart::ButtonViewGrid_Action(MenuButton *)
{
    SubSelectView(2);
    m_links.showListView(ListGeometry::ViewModeGrid);
    if (m_links.page() != 0)
        m_links.cancelEntry();
    m_links.showSizeSlider(2);
}

void ToolbarPart::ButtonViewDoc_Action(MenuButton *)
{
    // The switch is disabled without a current row; a shortcut is not.
    const DocumentListRows &list = m_links.documents;
    const int row = list.currentRow();
    if (row < 0)
        return;
    SubSelectView(3);
    m_links.showSizeSlider(3);
    // The list keeps its view mode; the current document shows on its page.
    m_links.viewDocument(list.cell(row, 20));
}

namespace {
// A marked switch takes the accent colour while the application is in front;
// otherwise the button's own proposal stands.
void switchColour(MenuButton *button, QColor &colour, const QColor &accent)
{
    if (KtModule::AppActive && button->Selected())
        colour = accent;
}
} // namespace

void ToolbarPart::ButtonViewlist_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, m_links.accentColor());
}

void ToolbarPart::ButtonViewTable_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, m_links.accentColor());
}

void ToolbarPart::ButtonViewGrid_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, m_links.accentColor());
}

void ToolbarPart::ButtonViewDoc_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, m_links.accentColor());
}
