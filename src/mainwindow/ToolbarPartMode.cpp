// The toolbar's two label modes: captions under the button groups (band 75
// high) or icons only (60), switched from a contextual menu on the band;
// and the groups placed along the band for the window's width.

#include "mainwindow/ToolbarPart.h"

#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "texts/SharedTexts.h"

#include <QLabel>
#include <QMenu>

// Fits the toolbar to the window's width and to the label mode. placeGroups() applies left edges
// and widths computed beforehand, while SubIconAndText() turns the stored mode into band height,
// visible captions and a fresh layout. Event_MouseDown() changes the stored mode first and then
// calls SubIconAndText() to apply it. Until the share button exists its width counts as 41, the
// default that WindowLayout::Inputs also uses.
int ToolbarPart::shareButtonWidth() const
{
    return ButtonShare ? ButtonShare->width() : 41;
}

void ToolbarPart::placeGroups(const QWidget *content, const QList<QPair<QString, QRect>> &lefts)
{
    const QHash<QString, QWidget *> placed = {
        {QStringLiteral("ButtonViewlist"), ButtonViewlist}, {QStringLiteral("ButtonViewTable"), ButtonViewTable},
        {QStringLiteral("ButtonViewGrid"), ButtonViewGrid}, {QStringLiteral("ButtonViewDoc"), ButtonViewDoc},
        {QStringLiteral("LabelList"), LabelList},           {QStringLiteral("MenuSplitter1"), MenuSplitter1},
        {QStringLiteral("ButtonAdd"), ButtonAdd},           {QStringLiteral("ButtonEdit"), ButtonEdit},
        {QStringLiteral("ButtonDelete"), ButtonDelete},     {QStringLiteral("LabelAction"), LabelAction},
        {QStringLiteral("MenuSplitter2"), MenuSplitter2},   {QStringLiteral("ButtonPrint"), ButtonPrint},
        {QStringLiteral("LabelPrint"), LabelPrint},         {QStringLiteral("ButtonShare"), ButtonShare},
        {QStringLiteral("LabelShare"), LabelShare},
    };
    for (const auto &[name, frame] : lefts) {
        QWidget *w = placed.value(name);
        // Both a name outside the map and a control not yet created give null here, and are
        // skipped.
        if (!w)
            continue;
        // The left in the content's coordinates, in the control's parent's.
        const int x = w->parentWidget()->mapFrom(content, QPoint(frame.left(), 0)).x();
        // A negative width means that the control keeps its own: ButtonPrint arrives with -1,
        // LabelPrint with 60. Top and height are not taken from the frame.
        w->setGeometry(x, w->y(), frame.width() >= 0 ? frame.width() : w->width(), w->height());
    }
}

void ToolbarPart::SubIconAndText()
{
    const int top = m_state.IconAndText ? 75 : 60;
    m_links.placeBelowBand(top);
    if (m_state.IconAndText) {
        LabelDBOption->show();
        // The share caption follows its button, and isVisible() is true only while the button's
        // ancestors are shown too.
        LabelShare->setVisible(ButtonShare->isVisible());
        for (QLabel *l : {LabelList, LabelAction, LabelPrint})
            l->show();
    } else {
        for (QLabel *l : {LabelDBOption, LabelShare, LabelList, LabelAction, LabelPrint})
            l->hide();
    }
    m_links.showSearchCaption(m_state.IconAndText);
    // The layout comes last, once the band height and the captions have their new state.
    m_links.relayout();
}

bool ToolbarPart::Event_MouseDown(int x, int y, bool contextual, const QPoint &globalPos)
{
    Q_UNUSED(x);
    // Only the band's upper part answers: y 51 opens the menu, y 52 does not.
    if (y >= 52 || !contextual)
        return false;
    QMenu menu(m_links.window);
    QAction *withText = menu.addAction(Languages::Cons_IconAndText());
    QAction *iconsOnly = menu.addAction(Languages::Cons_IconOnly());
    withText->setCheckable(true);
    iconsOnly->setCheckable(true);
    withText->setChecked(m_state.IconAndText);
    iconsOnly->setChecked(!m_state.IconAndText);
    // A chooser that has been set replaces the popup; null from either means no choice, and the
    // mode stays.
    QAction *chosen = chooseToolbarMode ? chooseToolbarMode(&menu) : menu.exec(globalPos);
    if (!chosen)
        return false;
    m_state.IconAndText = chosen == withText;
    SubIconAndText();
    return false;
}
