/*
 * Runs a pane built from two bare child canvases, a title strip and a drawing area under it, whose
 * events reach it through eventFilter. Setters and menu choices change plain fields, and the next
 * paint reads them to draw a picture, a data sheet or a placeholder. Hiding and showing are timer
 * slides: the automatic-size flag is put aside in lastMode, each tick changes the height and emits
 * AutoSize, and endSlide restores the flag. Painting also feeds input, since the wheel uses the
 * scrollHeight stored by the last sheet paint.
 */
#include "viewer/KtPreview.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"
#include "viewer/PreviewPaneMath.h"
#include "viewer/PreviewPlaceholder.h"
#include "viewer/PreviewSheet.h"
#include "viewer/PreviewText.h"

#include <QApplication>
#include <QDate>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace PreviewPaneMath;

namespace {

// A bare drawing area whose events the pane handles.
class PreviewCanvas : public QWidget
{
public:
    using QWidget::QWidget;
};

// The default popupMenu. exec() blocks in its own event loop until the menu closes and returns
// null when nothing was chosen, which becomes the empty tag that menuChosen ignores.
QString showMenu(const QList<KtPreview::MenuItem> &items, QPoint at)
{
    QMenu menu;
    for (const KtPreview::MenuItem &item : items) {
        if (item.tag == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(item.text);
        action->setData(item.tag);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    QAction *chosen = menu.exec(at);
    return chosen ? chosen->data().toString() : QString();
}

// Drawn once for every pane: one is shown at a time.
PreviewPlaceholder &placeholder()
{
    static PreviewPlaceholder kept;
    return kept;
}

// Puts together what makes one placeholder drawing differ from another: size in device pixels,
// folder, year and label colour. A 150 by 100 area at a ratio of 1.5 asks for 225 by 150.
PreviewPlaceholder::Key placeholderKey(QSize shown, qreal devicePixelRatio)
{
    return {(QSizeF(shown) * devicePixelRatio).toSize(), Pictures::folder(), QDate::currentDate().year(),
            KtColor::KtsecondaryLabelColor().rgba()};
}

} // namespace

KtPreview::~KtPreview()
{
    // The placeholder's picture still being drawn on its thread ends while
    // the application object, whose painting it uses, exists.
    placeholder().settle();
}

// Qt holds back the resize event of a widget that is not yet shown, so the resize() below does not
// reach resizeEvent, which needs both canvases, before they exist. Until that event comes the
// canvases keep the geometry given here.
KtPreview::KtPreview(QWidget *parent) : QWidget(parent)
{
    resize(300, 320);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    m_canvasPreview = new PreviewCanvas(this);
    m_canvasPreview->setGeometry(0, TitleHeight, 300, 302);
    m_canvasPreview->setFocusPolicy(Qt::NoFocus);
    m_canvasPreview->setMouseTracking(true);
    m_canvasPreview->installEventFilter(this);

    m_canvasTitle = new PreviewCanvas(this);
    m_canvasTitle->setGeometry(0, 0, 300, TitleHeight);
    m_canvasTitle->setFocusPolicy(Qt::NoFocus);
    m_canvasTitle->setMouseTracking(true);
    m_canvasTitle->installEventFilter(this);

    m_menuList = new MenuButton(m_canvasTitle);
    m_menuList->setObjectName(QStringLiteral("MenuList"));
    m_menuList->setGeometry(5, 1, 16, 16);
    m_menuList->setPicture(Pictures::PicDropList());
    m_menuList->ButtonColor = [](MenuButton *, QColor &color) { color = KtColor::KtbuttonSelectedColor(); };
    connect(m_menuList, &MenuButton::Action, this, [this](MenuButton *) { MenuList_Action(); });

    m_timerHide.setInterval(50);
    m_timerShow.setInterval(50);
    connect(&m_timerHide, &QTimer::timeout, this, &KtPreview::TimerHide_Action);
    connect(&m_timerShow, &QTimer::timeout, this, &KtPreview::TimerShow_Action);
    popupMenu = showMenu;
}

void KtPreview::resizeEvent(QResizeEvent *)
{
    // The title bar follows the width; the drawing area takes the rest.
    m_canvasTitle->setGeometry(0, 0, width(), TitleHeight);
    // A pane lower than its title bar would give a negative height, so the drawing area stops at
    // 0.
    m_canvasPreview->setGeometry(0, TitleHeight, width(), std::max(0, height() - TitleHeight));
}

// The scroll offset, the modes and the open state stay as they are; SetDetail and setPreviewMode
// bring the offset back to 0.
void KtPreview::Reset()
{
    PicPreview = QImage();
    icon = QImage();
    myTitle.clear();
    reference.clear();
    detail.clear();
    update();
    m_canvasPreview->update();
    m_canvasTitle->update();
    m_menuList->update();
}

void KtPreview::SetPicture(const QImage &picture)
{
    PicPreview = picture;
}

void KtPreview::SetDetail(const QString &text)
{
    detail = text;
    scrollPos = 0;
}

void KtPreview::SubHide()
{
    // The flag is saved before it is cleared. While it is off, the AutoSize of each tick reports
    // the pane as manually sized, together with the height the slide has reached.
    lastMode = isAutoResizing;
    isAutoResizing = false;
    m_timerHide.start();
}

// Unlike the same choice in the menu, this emits no NewPreviewMode, so an owner can apply a mode
// without being called back.
void KtPreview::setPreviewMode(bool pictureMode)
{
    isPreviewMode = pictureMode;
    scrollPos = 0;
    m_canvasPreview->update();
}

void KtPreview::setCursorShape(Qt::CursorShape shape)
{
    // Override cursors form one stack for the whole application. The arrow is shown by emptying
    // it, which also drops entries that other code pushed.
    if (shape == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    setCursorTo(QCursor(shape));
}

// Replaces the top entry when there is one, so going from the open hand to the closed hand does
// not pile up cursors that would need as many restores.
void KtPreview::setCursorTo(const QCursor &cursor)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

QCursor KtPreview::zoomInCursor()
{
    // The desktop has no magnifier of its own: a lens with a plus, dark on
    // a light outline so that it shows on any picture.
    static const QCursor cursor = [] {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The white pass is 4 wide and the black one on top is 2, which leaves 1 of white on each
        // side of a stroke, so the order matters.
        for (const auto &[colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 2.0}}) {
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
            p.drawLine(QPointF(14, 14), QPointF(21, 21));
            p.drawLine(QPointF(6, 9), QPointF(12, 9));
            p.drawLine(QPointF(9, 6), QPointF(9, 12));
        }
        return QCursor(pixmap, 9, 9);
    }();
    return cursor;
}

// One entry of each checked pair is marked, and the last entry offers the opposite of the present
// open state. The tags must match the strings menuChosen compares.
QList<KtPreview::MenuItem> KtPreview::menuItems() const
{
    const QString dash = QStringLiteral("-");
    return {
        {Languages::Cons_ShowDoc(), QStringLiteral("ShowDoc"), isPreviewMode},
        {Languages::Cons_ShowData(), QStringLiteral("ShowData"), !isPreviewMode},
        {dash, dash, false},
        {Languages::Cons_AutoResizing(), QStringLiteral("Auto"), isAutoResizing},
        {Languages::Cons_ManualResizing(), QStringLiteral("Manual"), !isAutoResizing},
        {dash, dash, false},
        isShow ? MenuItem{Languages::Cons_HidePreview(), QStringLiteral("Hide"), false}
               : MenuItem{Languages::Cons_ShowPreview(), QStringLiteral("Show"), false},
    };
}

void KtPreview::MenuList_Action()
{
    if (KtModule::AppActive) {
        // Just under the button, from the button's own place on the screen:
        // the window's frame position leaves out its title and menu bars.
        const QPoint at = m_menuList->mapToGlobal(QPoint(0, MenuOffset));
        menuChosen(popupMenu ? popupMenu(menuItems(), at) : QString());
    }
    setCursorShape(Qt::ArrowCursor);
}

// Fields are set before the signals are emitted, because a receiver called directly reads them
// from the pane. Manual emits nothing and so keeps the present height.
void KtPreview::menuChosen(const QString &tag)
{
    if (tag == QLatin1String("ShowDoc") || tag == QLatin1String("ShowData")) {
        isPreviewMode = tag == QLatin1String("ShowDoc");
        update();
        m_canvasPreview->update();
        m_canvasTitle->update();
        emit NewPreviewMode(isPreviewMode);
    } else if (tag == QLatin1String("Auto")) {
        isAutoResizing = true;
        emit AutoSize();
    } else if (tag == QLatin1String("Manual")) {
        isAutoResizing = false;
    } else if (tag == QLatin1String("Hide")) {
        SubHide();
    } else if (tag == QLatin1String("Show")) {
        // Same saving as in SubHide. isShow stays false until endSlide, so the title bar draws
        // only its button strip while the pane rises.
        lastMode = isAutoResizing;
        isAutoResizing = false;
        m_timerShow.start();
    }
}

// Called by the last tick of a slide. isShow must be set before DisplayAction goes out, since the
// main window's handler reads it from the pane.
void KtPreview::endSlide(bool shown)
{
    isShow = shown;
    isAutoResizing = lastMode;
    setCursorShape(Qt::ArrowCursor);
    emit DisplayAction(shown);
    m_canvasPreview->update();
    m_canvasTitle->update();
    m_menuList->update();
}

void KtPreview::TimerHide_Action()
{
    resize(width(), slideDown(height()));
    // height() is read again after the resize, so the end test sees the height the widget really
    // took.
    if (slideDownEnds(height())) {
        m_timerHide.stop();
        endSlide(false);
    }
    // Sent after endSlide on the last tick, so that the final layout already sees the closed state
    // and the restored sizing mode.
    emit AutoSize();
}

void KtPreview::TimerShow_Action()
{
    resize(width(), slideUp(height(), width()));
    if (slideUpEnds(height(), width())) {
        m_timerShow.stop();
        endSlide(true);
    }
    emit AutoSize();
}

// Runs before the canvas sees the event: true keeps it from the canvas, false lets the canvas
// handle it as well.
bool KtPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvasPreview)
        return previewEvent(event);
    if (watched == m_canvasTitle)
        return titleEvent(event);
    return QWidget::eventFilter(watched, event);
}

bool KtPreview::previewEvent(QEvent *event)
{
    const bool clickable = !PicPreview.isNull() && m_canvasPreview->isEnabled();
    switch (event->type()) {
    case QEvent::Enter:
        if (clickable)
            setCursorTo(zoomInCursor());
        return false;
    case QEvent::Leave:
        setCursorShape(Qt::ArrowCursor);
        return false;
    case QEvent::MouseButtonPress:
        // A click counts only if there was a picture at the press; one set between press and
        // release does not make it count.
        m_previewPressed = clickable;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const bool pressed = m_previewPressed;
        m_previewPressed = false;
        // Qt sends the release to the canvas that took the press even when the pointer has left
        // it, so letting go outside cancels the click.
        if (pressed && strictlyInside(e->position().toPoint(), m_canvasPreview->size())) {
            setCursorShape(Qt::ArrowCursor);
            emit Action();
        }
        return true;
    }
    case QEvent::Wheel: {
        const auto *e = static_cast<QWheelEvent *>(event);
        // Precise deltas where the device gives them; a notch is 120.
        const int dy = e->pixelDelta().isNull() ? -e->angleDelta().y() / 8 : -e->pixelDelta().y();
        scrollPos = wheel(scrollPos, dy, m_canvasPreview->height(), scrollHeight);
        m_canvasPreview->update();
        return false;
    }
    case QEvent::Paint:
        paintPreview();
        return true;
    default:
        return false;
    }
}

bool KtPreview::titleEvent(QEvent *event)
{
    // With automatic sizing the layout owns the height, so the bar can be dragged only in manual
    // mode and while open.
    const bool draggable = isEnabled() && isShow && !isAutoResizing;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (PosY != 0 && (e->buttons() & Qt::LeftButton)) {
            // Global coordinates are needed because the bar itself moves as the pane changes
            // height.
            resize(width(), dragHeight(PosY, int(e->globalPosition().y()), maxPreviewHeight));
            emit AutoSize();
        } else if (draggable) {
            const Qt::CursorShape want = e->position().x() > MenuZone ? Qt::OpenHandCursor : Qt::ArrowCursor;
            const QCursor *now = QGuiApplication::overrideCursor();
            if ((now ? now->shape() : Qt::ArrowCursor) != want)
                setCursorShape(want);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        if (!draggable)
            return true;
        const auto *e = static_cast<QMouseEvent *>(event);
        // The sum stays constant while the bottom edge is fixed: a press at y 600 with height 320
        // stores 920, and a pointer at 580 then corresponds to a height of 340.
        PosY = int(e->globalPosition().y()) + height();
        setCursorShape(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (strictlyInside(e->position().toPoint(), m_canvasTitle->size()))
            setCursorShape(Qt::ArrowCursor);
        // Ends the drag wherever the button is released; a value left here would let the next held
        // move resize the pane again.
        PosY = 0;
        return true;
    }
    case QEvent::Leave:
        setCursorShape(Qt::ArrowCursor);
        return false;
    case QEvent::Paint:
        paintTitle();
        return true;
    default:
        return false;
    }
}

void KtPreview::paintTitle()
{
    QPainter g(m_canvasTitle);
    const int W = m_canvasTitle->width();
    const int H = m_canvasTitle->height();
    if (!isShow) {
        // Slid down: only the strip behind the menu button; the rest stays
        // undrawn.
        g.fillRect(QRect(0, 0, 22, H), KtColor::KtpanelBackColor());
        return;
    }
    g.fillRect(QRect(0, 0, W, H), KtColor::KtpreviewHeaderColor());
    const QFont font = PreviewText::font(m_canvasTitle, 12, false);
    const QString title = Languages::Cons_Preview();
    const int x = int((W - PreviewText::width(m_canvasTitle, font, title)) / 2);
    g.setFont(font);
    g.setPen(KtColor::KttextColor());
    g.drawText(QPointF(x, 13), title);
    g.setPen(KtColor::KtpanelFrameColor());
    g.drawLine(0, 0, W, 0);
    g.drawLine(0, H - 1, W, H - 1);
}

void KtPreview::paintPreview()
{
    QPainter g(m_canvasPreview);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const int W = m_canvasPreview->width();
    const int H = m_canvasPreview->height();
    g.fillRect(QRect(0, 0, W, H), KtColor::KtpanelBackColor());
    if (!isPreviewMode) {
        paintSheet(g, QRect(0, 0, W, H));
        return;
    }
    if (!PicPreview.isNull()) {
        // Shrunk to fit, never enlarged, centred both ways, in a grey frame.
        const QRectF target = PreviewPaneMath::fitPicture(PicPreview.size(), QSize(W, H));
        g.drawImage(target, PicPreview);
        g.setPen(QColor(132, 132, 132));
        g.drawRect(target);
        return;
    }
    // The placeholder: the project picture with the maker's notice, shown at
    // half its pixel size and shrunk to fit. It is drawn at the size it is
    // shown, in the pane's device pixels, rather than drawn whole and shrunk
    // at every paint (a live resize repaints the pane at every step, and the
    // size changes only while the pane is smaller than the picture).
    static const QSize full = Pictures::pixelsOf(QStringLiteral("PicVellumry"));
    const QRect target = PreviewPaneMath::fitPlaceholder(full, QSize(W, H));
    if (target.isEmpty())
        return;
    // The key must be built as in showEvent, or the picture prepared there is not the one asked
    // for here.
    const QImage &image = placeholder().image(placeholderKey(target.size(), m_canvasPreview->devicePixelRatioF()));
    if (!image.isNull())
        g.drawImage(QRectF(target), image);
}

void KtPreview::showEvent(QShowEvent *)
{
    // Shown with the window, laid out: the placeholder's picture is drawn on
    // a thread while the rest of the window's first frame is, rather than in
    // its turn.
    if (!isPreviewMode || !PicPreview.isNull())
        return;
    const QSize full = Pictures::pixelsOf(QStringLiteral("PicVellumry"));
    // Qt delivers the held-back resize before the show event, so the canvas already has its real
    // size here.
    placeholder().prepare(placeholderKey(PreviewPaneMath::fitPlaceholder(full, m_canvasPreview->size()).size(),
                                         m_canvasPreview->devicePixelRatioF()));
}

// Measures, places, then draws. PreviewSheet receives text sizes through the two callbacks, which
// use the same PreviewText fonts as the drawing, so that measured and painted text agree.
void KtPreview::paintSheet(QPainter &g, const QRect &area)
{
    QWidget *canvas = m_canvasPreview;
    PreviewSheet::Measure measure;
    measure.width = [canvas](const QString &text, double size, bool bold) {
        return PreviewText::width(canvas, PreviewText::font(canvas, size, bold), text);
    };
    measure.height = [canvas](const QString &text, double size, bool bold, int wrapWidth) {
        return PreviewText::height(canvas, PreviewText::font(canvas, size, bold), text, wrapWidth);
    };
    // scrollPos goes into the placement and the painter is never shifted: the coordinates returned
    // are drawn as they are.
    const PreviewSheet::Sheet sheet =
        PreviewSheet::placeSheet(area.width(), scrollPos, !icon.isNull(), Languages::Cons_DocDetail(), myTitle,
                                 reference, PreviewSheet::parse(detail), measure);
    const auto draw = [&g, canvas](const PreviewSheet::Text &t, const QColor &color) {
        g.setPen(color);
        PreviewText::draw(g, PreviewText::font(canvas, t.size, t.bold), t.text, t.x, t.baseline, t.wrapWidth);
    };

    // Heading, on one line.
    const QFont headingFont = PreviewText::font(canvas, sheet.heading.size, true);
    g.setFont(headingFont);
    g.setPen(KtColor::KtlinkColor());
    g.drawText(QPointF(sheet.heading.x, sheet.heading.baseline),
               QFontMetricsF(headingFont, canvas).elidedText(sheet.heading.text, Qt::ElideRight, sheet.heading.wrapWidth));
    if (sheet.hasIcon)
        g.drawImage(QRect(sheet.iconLeft, sheet.iconTop, 24, 24), icon);
    // Takes the heading's pen, which is still set.
    g.drawLine(sheet.ruleLeft, sheet.ruleY, sheet.ruleRight, sheet.ruleY);
    draw(sheet.title, KtColor::KtlinkColor());
    draw(sheet.reference, KtColor::KtsystemGrayColor());

    for (const PreviewSheet::PlacedRow &row : sheet.rows) {
        // Smoothing is switched on for the rounded corners alone. The box comes first because the
        // label is drawn after it and must stay on top.
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::KtpreviewCaptionBackColor());
        g.drawRoundedRect(QRect(row.boxLeft, row.boxTop, row.boxWidth, row.boxHeight), 2, 2);
        g.setBrush(Qt::NoBrush);
        g.setRenderHint(QPainter::Antialiasing, false);
        draw(row.label, QColor(252, 252, 252));
        draw(row.value, KtColor::KtpreviewValueColor());
    }
    scrollHeight = sheet.scrollHeight;
}
