#include "viewer/KtPreview.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/MenuButton.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"
#include "viewer/PreviewPaneMath.h"
#include "viewer/PreviewSheet.h"

#include <QApplication>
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

} // namespace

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
    m_canvasPreview->setGeometry(0, TitleHeight, width(), std::max(0, height() - TitleHeight));
}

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
    lastMode = isAutoResizing;
    isAutoResizing = false;
    m_timerHide.start();
}

void KtPreview::setPreviewMode(bool pictureMode)
{
    isPreviewMode = pictureMode;
    scrollPos = 0;
    m_canvasPreview->update();
}

void KtPreview::setCursorShape(Qt::CursorShape shape)
{
    if (shape == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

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
        // Just under the button, from the main window's position.
        const QWidget *window = this->window();
        const QPoint at(window->x() + x() + m_menuList->x(), window->y() + y() + m_menuList->y() + MenuOffset);
        menuChosen(popupMenu ? popupMenu(menuItems(), at) : QString());
    }
    setCursorShape(Qt::ArrowCursor);
}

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
        lastMode = isAutoResizing;
        isAutoResizing = false;
        m_timerShow.start();
    }
}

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
    if (slideDownEnds(height())) {
        m_timerHide.stop();
        endSlide(false);
    }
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
            setCursorShape(Qt::PointingHandCursor);
        return false;
    case QEvent::Leave:
        setCursorShape(Qt::ArrowCursor);
        return false;
    case QEvent::MouseButtonPress:
        m_previewPressed = clickable;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const bool pressed = m_previewPressed;
        m_previewPressed = false;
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
    const bool draggable = isEnabled() && isShow && !isAutoResizing;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (PosY != 0 && (e->buttons() & Qt::LeftButton)) {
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
        PosY = int(e->globalPosition().y()) + height();
        setCursorShape(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (strictlyInside(e->position().toPoint(), m_canvasTitle->size()))
            setCursorShape(Qt::ArrowCursor);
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
    const QRect band = m_canvasTitle->rect();
    g.fillRect(band, KtColor::KtpreviewHeaderColor());
    g.setPen(KtColor::KttextColor());
    const QString title = isShow ? QString() : Languages::Cons_ShowPreview();
    g.drawText(band.adjusted(MenuZone, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               g.fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, band.width() - MenuZone - 4)));
}

void KtPreview::paintPreview()
{
    QPainter g(m_canvasPreview);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = m_canvasPreview->rect();
    g.fillRect(area, KtColor::KtsideListColor());
    if (!isPreviewMode) {
        paintSheet(g, area);
        return;
    }
    const QRect box = area.adjusted(8, 8, -8, -8);
    if (PicPreview.isNull()) {
        // Placeholder: an empty page outline.
        const QSize page = QSize(380, 520).scaled(box.size(), Qt::KeepAspectRatio);
        const QRect target(box.center() - QPoint(page.width() / 2, page.height() / 2), page);
        g.setPen(QPen(KtColor::KttextColor(), 1, Qt::DashLine));
        g.drawRect(target);
        return;
    }
    const QSize fitted = PicPreview.size().scaled(box.size(), Qt::KeepAspectRatio);
    const QRect target(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
    g.drawImage(target, PicPreview);
}

void KtPreview::paintSheet(QPainter &g, const QRect &area)
{
    const QFontMetrics metrics = g.fontMetrics();
    const PreviewSheet::Layout layout =
        PreviewSheet::layout(PreviewSheet::parse(detail), area.width() - 24, [&metrics](const QString &text, int width) {
            return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
        });
    int y = scrollPos + 8;
    int left = 8;
    if (!icon.isNull()) {
        g.drawImage(QRect(8, y, 32, 32), icon);
        left = 48;
    }
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(bold);
    g.setPen(KtColor::KttextColor());
    g.drawText(QRect(left, y, area.width() - left - 8, 16), Qt::AlignLeft | Qt::AlignVCenter, myTitle);
    g.setFont(font());
    g.drawText(QRect(left, y + 16, area.width() - left - 8, 16), Qt::AlignLeft | Qt::AlignVCenter, reference);
    y += 40;
    for (const PreviewSheet::Placed &row : layout.rows) {
        QColor labelColor = KtColor::KttextColor();
        labelColor.setAlphaF(0.6f);
        g.setPen(labelColor);
        g.drawText(QRect(8, y + row.top, area.width() - 16, row.labelHeight), Qt::AlignLeft | Qt::TextWordWrap,
                   row.label);
        g.setPen(KtColor::KttextColor());
        g.drawText(QRect(16, y + row.top + row.labelHeight, area.width() - 24, row.valueHeight),
                   Qt::AlignLeft | Qt::TextWordWrap, row.value);
    }
    scrollHeight = 48 + layout.height;
}
