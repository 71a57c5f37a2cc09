/*
 * Paints toolbar buttons by tinting a mask, and separators as a shaded line. The mask is made in
 * opened(); until there is one, paintEvent() draws nothing, not even the caption.
 */
#include "controls/MenuButton.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"

#include <QPainter>

MenuButton::MenuButton(QWidget *parent) : ToolbarButtonBase(parent)
{
    resize(32, 32);
}

void MenuButton::designPicture(const QImage &picture, bool isSwitch, bool inverted)
{
    setPicture(picture);
    setCaption(QString());
    setIsSwitch(isSwitch);
    setIsInvers(inverted);
    setIsLabelButton(false);
    setSelectionType(0);
    setSelected(false);
    setFocusPolicy(Qt::NoFocus);
}

// Open goes out before the mask is made, and an empty picture leaves the earlier mask in place.
void MenuButton::opened(const QImage &backdrop)
{
    emit Open(this);
    if (backdrop.isNull())
        return;
    m_myPic = ControlIcons::newMask(backdrop);
    update();
}

// Set before Action, so a handler sees the new state and may change it. A second click does not
// switch a switch off.
void MenuButton::clicked()
{
    m_selected = m_isSwitch;
    emit Action(this);
}

void MenuButton::paintEvent(QPaintEvent *)
{
    if (m_myPic.isNull())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QColor colour;
    // An inactive application or a disabled button outranks selection and hover; ButtonColor has
    // the last word.
    if (!KtModule::AppActive || !isEnabled())
        colour = KtColor::KtdisabledControlColor();
    else if (m_selected || m_down || m_over)
        colour = KtColor::KtbuttonSelectedColor();
    else
        colour = KtColor::KtbuttonColor();
    if (ButtonColor)
        ButtonColor(this, colour);
    KtModule::KtDrawWithColor(&g, m_myPic, colour, 0);
    g.setPen(colour);
    if (m_caption.isEmpty())
        return;
    if (m_isLabelButton) {
        g.setFont(QFont());
        // Starts the label 4 pixels right of the mask's middle: a 32-pixel mask gives 20.
        const int x = m_myPic.width() / 2 + 4;
        g.drawText(QPointF(x, height() - 6), m_caption);
    } else {
        QFont font = g.font();
        font.setPixelSize(10);
        font.setBold(true);
        g.setFont(font);
        g.drawText(QPointF(12, 22), m_caption);
    }
}

MenuSplitter::MenuSplitter(QWidget *parent) : QWidget(parent)
{
    resize(4, 32);
    setFocusPolicy(Qt::NoFocus);
}

// Draws point by point down the left edge, since the grey depends on y.
void MenuSplitter::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    for (int y = 0; y < height(); ++y) {
        g.setPen(KtColor::grey(ControlMath::menuSplitterGrey(y)));
        g.drawPoint(0, y);
    }
}
