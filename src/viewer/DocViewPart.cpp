// The document view page's controls as designed: the title band with its
// close button, the bottom band with the page position and the page arrows,
// and the key timer, each made with its design values and bound to its
// handlers; the bands as the window's layout reads them and the arrows
// placed in the bottom band.

#include "viewer/DocViewPart.h"

#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/MenuButton.h"
#include "mainwindow/DesignFonts.h"
#include "platform/ModeTimer.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"
#include "viewer/WebViewShow.h"

#include <QLabel>

#include <utility>

// The handlers call the functions in the links without testing for empty ones, so the window must
// have filled them in before a control or the timer can fire.
DocViewPart::DocViewPart(Links links, QObject *parent) : QObject(parent), m_links(std::move(links)) {}

// Nothing is made here: a control's pointer stays null until its maker runs, which is why the
// methods further down test for null. The makers hold this part and the designer by reference, so
// both must outlive the table.
ControlDesigner::Makers DocViewPart::makers(ControlDesigner &design)
{
    return {
        {QStringLiteral("CanvasFondView"), [this, &design]() { makeCanvasFondView(design); }},
        {QStringLiteral("BouttonViewClose"), [this, &design]() { makeBouttonViewClose(design); }},
        {QStringLiteral("CanvasBottomView"), [this, &design]() { makeCanvasBottomView(design); }},
        {QStringLiteral("TextPageView"), [this, &design]() { makeTextPageView(design); }},
        {QStringLiteral("ButtonPLeft"), [this, &design]() { makeButtonPLeft(design); }},
        {QStringLiteral("ButtonPRight"), [this, &design]() { makeButtonPRight(design); }},
        {QStringLiteral("TimerViewKeyDown"), [this, &design]() { makeTimerViewKeyDown(design); }},
    };
}

namespace {

// A page arrow on the bottom band: its picture, no caption, no focus.
void designArrow(MenuButton *b, const QImage &picture)
{
    b->designPicture(picture, false, true);
}

} // namespace

void DocViewPart::makeCanvasFondView(ControlDesigner &design)
{
    ControlCanvas *c = CanvasFondView = new ControlCanvas;
    design.designed(c);
    // A plain callback, not a connection that Qt cuts when the part is deleted: the part must live
    // as long as the canvas can paint.
    c->onPaint = [this, c](QPainter &g) { CanvasFondView_Paint(c, g); };
}

void DocViewPart::makeBouttonViewClose(ControlDesigner &design)
{
    KtButton *b = BouttonViewClose = new KtButton;
    design.designed(b);
    b->setToolTip(Languages::Cons_Cancel());
    b->setPressed(false);
    b->setWinActive(false);
    b->Paint = [this](KtButton *button, QPainter &g) { BouttonViewClose_Paint(button, g); };
    connect(b, &KtButton::Action, this, [this](KtButton *button) { BouttonViewClose_Action(button); });
}

void DocViewPart::makeCanvasBottomView(ControlDesigner &design)
{
    ControlCanvas *c = CanvasBottomView = new ControlCanvas;
    design.designed(c);
    c->onPaint = [this, c](QPainter &g) { CanvasBottomView_Paint(c, g); };
}

void DocViewPart::makeTextPageView(ControlDesigner &design)
{
    QLabel *l = TextPageView = new QLabel(Languages::Cons_Page());
    design.designed(l);
    l->setFont(DesignFonts::system());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText);
    // The bottom band is a fixed dark grey in either appearance, so the text is white whatever the
    // system's palette says.
    QPalette white = l->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(white);
}

void DocViewPart::makeButtonPLeft(ControlDesigner &design)
{
    MenuButton *b = ButtonPLeft = new MenuButton;
    design.designed(b);
    designArrow(b, Pictures::PicPLeft());
    connect(b, &MenuButton::Action, this, [this](MenuButton *sender) { ButtonPLeft_Action(sender); });
    // The handler answers by writing into the colour passed by reference.
    b->ButtonColor = [this](MenuButton *sender, QColor &c) { ButtonPLeft_ButtonColor(sender, c); };
}

void DocViewPart::makeButtonPRight(ControlDesigner &design)
{
    MenuButton *b = ButtonPRight = new MenuButton;
    design.designed(b);
    designArrow(b, Pictures::PicPRight());
    connect(b, &MenuButton::Action, this, [this](MenuButton *sender) { ButtonPRight_Action(sender); });
    b->ButtonColor = [this](MenuButton *sender, QColor &c) { ButtonPRight_ButtonColor(sender, c); };
}

void DocViewPart::makeTimerViewKeyDown(ControlDesigner &design)
{
    // Off until the page shows; the window holds it.
    TimerViewKeyDown = new ModeTimer(100, ModeTimer::Off, m_links.window);
    design.designed(TimerViewKeyDown);
    // Set again after the designer's call, so the timer is off here whatever that call did. It
    // runs from watchLeavingKeys(true) until watchLeavingKeys(false), or until its own handler
    // finds that page 1 is no longer shown.
    TimerViewKeyDown->setRunMode(ModeTimer::Off);
    connect(TimerViewKeyDown, &ModeTimer::Action, this, [this]() { TimerViewKeyDown_Action(); });
}

int DocViewPart::SubShowBottomBand(bool shown)
{
    if (!CanvasBottomView)
        return 0;
    CanvasBottomView->setVisible(shown);
    // The answer follows the request and not isVisible(), which is false for a child while its
    // page is hidden.
    return shown ? CanvasBottomView->height() : 0;
}

void DocViewPart::SubEnableArrows(bool previous, bool next)
{
    for (const auto &[arrow, on] : {std::pair{ButtonPLeft, previous}, std::pair{ButtonPRight, next}}) {
        if (arrow) {
            arrow->setEnabled(on);
            // The arrow's colour handler reads isEnabled(), so a change of state has to bring a
            // repaint to show as dim or light.
            arrow->update();
        }
    }
}

void DocViewPart::SubShowPagePosition(const QString &position)
{
    if (TextPageView)
        TextPageView->setText(position);
}

// The title band reads the company from the list's current row as it paints and has no notice of a
// new row, so a repaint must be asked for when the document changes.
void DocViewPart::SubRepaintBands()
{
    for (ControlCanvas *band : {CanvasFondView, CanvasBottomView})
        if (band)
            band->update();
}

bool DocViewPart::layoutReady() const
{
    // The arrows are not asked for: previousArrowWidth and placePageArrows manage without them.
    return CanvasFondView && CanvasBottomView;
}

QRect DocViewPart::titleBandFrame() const
{
    return CanvasFondView ? CanvasFondView->geometry() : QRect();
}

QRect DocViewPart::bottomBandFrame() const
{
    return CanvasBottomView ? CanvasBottomView->geometry() : QRect();
}

int DocViewPart::previousArrowWidth() const
{
    return ButtonPLeft ? ButtonPLeft->width() : 32;
}

// Only the left edges change; the heights at which the design placed the arrows stay.
void DocViewPart::placePageArrows(int previousLeft, int nextLeft)
{
    if (ButtonPLeft)
        ButtonPLeft->move(previousLeft, ButtonPLeft->y());
    if (ButtonPRight)
        ButtonPRight->move(nextLeft, ButtonPRight->y());
}

// A call before the timer is made is dropped, not remembered.
void DocViewPart::watchLeavingKeys(bool on)
{
    if (TimerViewKeyDown)
        TimerViewKeyDown->setRunMode(on ? ModeTimer::Multiple : ModeTimer::Off);
}

// Only the title band has to exist, as the bottom band comes in as a height, such as the one
// SubShowBottomBand returns. No value means that the area cannot be told yet, which a caller must
// keep apart from an empty rectangle.
std::optional<QRect> DocViewPart::webViewArea(const QWidget *onto, const QWidget *container, int bottomBand) const
{
    if (!CanvasFondView)
        return std::nullopt;
    return WebViewShow::webViewArea(onto, CanvasFondView, container, bottomBand);
}
