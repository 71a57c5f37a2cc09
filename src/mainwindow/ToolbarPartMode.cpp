// The toolbar's two label modes: captions under the button groups (band 75
// high) or icons only (60), switched from a contextual menu on the band.

#include "mainwindow/ToolbarPart.h"

#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "texts/SharedTexts.h"

#include <QLabel>
#include <QMenu>

void ToolbarPart::SubIconAndText()
{
    const int top = m_state.IconAndText ? 75 : 60;
    m_links.placeBelowBand(top);
    if (m_state.IconAndText) {
        LabelDBOption->show();
        LabelShare->setVisible(ButtonShare->isVisible());
        for (QLabel *l : {LabelList, LabelAction, LabelPrint})
            l->show();
    } else {
        for (QLabel *l : {LabelDBOption, LabelShare, LabelList, LabelAction, LabelPrint})
            l->hide();
    }
    m_links.showSearchCaption(m_state.IconAndText);
    m_links.relayout();
}

bool ToolbarPart::Event_MouseDown(int x, int y, bool contextual, const QPoint &globalPos)
{
    Q_UNUSED(x);
    if (y >= 52 || !contextual)
        return false;
    QMenu menu(m_links.window);
    QAction *withText = menu.addAction(Languages::Cons_IconAndText());
    QAction *iconsOnly = menu.addAction(Languages::Cons_IconOnly());
    withText->setCheckable(true);
    iconsOnly->setCheckable(true);
    withText->setChecked(m_state.IconAndText);
    iconsOnly->setChecked(!m_state.IconAndText);
    QAction *chosen = chooseToolbarMode ? chooseToolbarMode(&menu) : menu.exec(globalPos);
    if (!chosen)
        return false;
    m_state.IconAndText = chosen == withText;
    SubIconAndText();
    return false;
}
