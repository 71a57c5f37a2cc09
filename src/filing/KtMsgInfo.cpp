/*
 * Builds a fixed-size frameless dialog from hand-placed widgets and paints its header and body
 * itself. Display is the way in: it hands title and text to the shown hook when one is set,
 * otherwise it fills a window, covers the main window and shows the dialog over it. One header
 * height ties the painting to the dragging, and a change of activation repaints the header and,
 * when the dialog becomes active, covers the main window again.
 */
#include "filing/KtMsgInfo.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/MainWindowLink.h"
#include "texts/Languages.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

namespace {

// Shared by the painted band, the drag test and m_movable; the text area starts at 110, just below
// it, so a change here means moving the widgets too.
constexpr int kHeaderHeight = 100;

QString ocrInfos()
{
    return Languages::lookup(QStringLiteral("KtMsgInfo.Cons_OCRInfos"),
                             QStringLiteral("Les données ci-dessous sont celles contenues dans le fichier PDF. Si le "
                                            "contenu est de mauvaise qualité, essayez d'améliorer les paramètres de "
                                            "votre scanner."));
}

// The logo: the icon's shape filled with the icon colour.
class Logo : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        // The shape is fixed but the colour is asked for at each paint, so a repaint picks up a
        // changed icon colour.
        KtModule::KtDrawWithColor(&g, KtMsgInfo::iconShape(), KtColor::KticonColor(), 0);
    }
};

} // namespace

KtMsgInfo::KtMsgInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KtMsgInfo"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(640, 420);
    setWindowTitle(QString());
    setWindowOpacity(0.98);
    // Without tracking, move events arrive only while a button is held, and m_movable would not
    // follow a hovering pointer.
    setMouseTracking(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(280, 382, 80, 22);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    m_area = new QPlainTextEdit(this);
    m_area->setGeometry(20, 110, 600, 260);
    m_area->setReadOnly(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab skips the text and stays off it, while a click still gives it focus for selecting and
    // copying.
    m_area->setFocusPolicy(Qt::ClickFocus);

    m_title = new QLabel(QStringLiteral("Untitled"), this);
    m_title->setGeometry(110, 20, 510, 24);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSize(16);
    m_title->setFont(bold);

    m_logo = new Logo(this);
    m_logo->setGeometry(20, 20, 64, 64);
    // Presses on the logo go through to the dialog, so the window can be dragged by it as well.
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_message = new QLabel(ocrInfos(), this);
    m_message->setGeometry(110, 50, 510, 50);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ok->setFocus();
}

void KtMsgInfo::Display(const QString &title, const QString &text)
{
    if (shown) {
        shown(title, text);
        return;
    }
    // The window lives on the stack, so the showing call below must not return before the user has
    // closed it.
    KtMsgInfo window(MainWindowLink::window());
    window.setContent(title, text);
    MainWindowLink::hideMe(true);
    KtModule::KtShowWithinMain(&window, true);
}

void KtMsgInfo::setContent(const QString &title, const QString &text)
{
    m_title->setText(title);
    m_area->setPlainText(text);
    m_area->moveCursor(QTextCursor::Start);
}

QString KtMsgInfo::title() const
{
    return m_title->text();
}

QString KtMsgInfo::text() const
{
    return m_area->toPlainText();
}

QImage KtMsgInfo::iconShape()
{
    // Drawn once, on the first call, and shared afterwards; the letters keep the application font
    // of that moment.
    static const QImage shape = []() {
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter g(&image);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(20, 20, 20));
        // Binoculars: two barrels joined by a bridge, with their lenses.
        QPainterPath barrels;
        barrels.addRoundedRect(QRectF(14, 14, 40, 58), 14, 14);
        barrels.addRoundedRect(QRectF(74, 14, 40, 58), 14, 14);
        barrels.addRect(QRectF(50, 26, 28, 18));
        // The bridge spans x 50 to 78 and overlaps each barrel by 4 pixels (50 to 54 and 74 to
        // 78). The default odd-even rule would leave those strips empty; winding fills them.
        barrels.setFillRule(Qt::WindingFill);
        QPainterPath lenses;
        lenses.addEllipse(QPointF(34, 56), 12, 12);
        lenses.addEllipse(QPointF(94, 56), 12, 12);
        // The lenses are cut out as transparent holes, so the header shows through them once the
        // shape is coloured.
        g.drawPath(barrels.subtracted(lenses));
        // ABC underneath.
        QFont font = QApplication::font();
        font.setPixelSize(34);
        font.setBold(true);
        g.setFont(font);
        g.setPen(QColor(20, 20, 20));
        g.drawText(QRect(0, 80, 128, 44), Qt::AlignCenter, QStringLiteral("ABC"));
        return image;
    }();
    return shape;
}

void KtMsgInfo::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // The body in the text area's own colour, so the text has no frame.
    g.fillRect(rect(), m_area->palette().color(QPalette::Base));
    const bool active = QApplication::applicationState() == Qt::ApplicationActive && isActiveWindow();
    g.fillRect(QRect(0, 0, width(), kHeaderHeight), active ? KtColor::KtheaderColor() : KtColor::KtheaderDisabledColor());
    g.setPen(KtColor::KtpanelFrameColor());
    g.drawLine(0, kHeaderHeight, width(), kHeaderHeight);
}

void KtMsgInfo::mousePressEvent(QMouseEvent *e)
{
    // y 99 still drags, y 100 does not. windowHandle() is null until the native window exists, and
    // the move itself is left to the window system.
    if (e->button() == Qt::LeftButton && e->position().y() < kHeaderHeight && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(e);
}

void KtMsgInfo::mouseMoveEvent(QMouseEvent *e)
{
    // Only recorded for isMovable(); a press tests its own position and does not depend on this
    // flag.
    m_movable = e->position().y() < kHeaderHeight;
    QDialog::mouseMoveEvent(e);
}

void KtMsgInfo::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Both events change colours that paintEvent reads: activation picks the header colour, the
    // palette gives the body colour.
    if (e->type() == QEvent::ActivationChange || e->type() == QEvent::PaletteChange) {
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            MainWindowLink::hideMe(true);
        update();
    }
}
