/*
 * Builds a search box from a line edit between two painted canvases, one for the search icon and
 * one for the clear icon. Typing, clearing and setText all meet in textChanged, which strips line
 * breaks and raises Search while the control is enabled. The event filter sees the field's keys
 * first and follows its focus for the frame's ring. Icon masks are made once and coloured at each
 * paint, so they follow the current colours.
 */
#include "controls/KtSearchField.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "texts/Languages.h"
#include "controls/ControlCanvas.h"
#include "controls/ControlColors.h"
#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"
#include "controls/KeyCodes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

KtSearchField::KtSearchField(QWidget *parent) : QWidget(parent)
{
    resize(240, 28);
    setFocusPolicy(Qt::NoFocus);

    m_canvasDelete = new ControlCanvas(this);
    m_canvasDelete->setObjectName(QStringLiteral("CanvasDelete"));
    m_fieldSearch = new QLineEdit(this);
    m_fieldSearch->setObjectName(QStringLiteral("FieldSearch"));
    m_canvasSearch = new ControlCanvas(this);
    m_canvasSearch->setObjectName(QStringLiteral("CanvasSearch"));

    m_fieldSearch->setFrame(false);
    m_fieldSearch->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_fieldSearch->setTextMargins(0, 0, 0, 0);
    m_fieldSearch->setContentsMargins(0, 0, 0, 0);
    QFont font = m_fieldSearch->font();
    font.setPixelSize(12);
    m_fieldSearch->setFont(font);
    m_fieldSearch->setPlaceholderText(Languages::lookup(QStringLiteral("KtSearchField.Cons_CueSearch"), QStringLiteral("Rechercher")));
    m_fieldSearch->installEventFilter(this);
    applyFieldColours();
    // Connected to textChanged rather than textEdited, so text set by code also starts a search.
    connect(m_fieldSearch, &QLineEdit::textChanged, this, [this] { textChanged(); });

    m_canvasDelete->onPaint = [this](QPainter &g) { paintDeleteIcon(g); };
    m_canvasDelete->onEnter = [this] {
        m_mouseOver = true;
        m_canvasDelete->update();
    };
    m_canvasDelete->onLeave = [this] {
        m_mouseOver = false;
        m_canvasDelete->update();
    };
    m_canvasDelete->onPress = [this](QPointF) {
        m_fieldSearch->setFocus(Qt::MouseFocusReason);
        m_mousePressed = true;
        m_canvasDelete->update();
        return true;
    };
    // Dragging off the icon clears m_mouseOver, but m_mousePressed keeps the icon drawn until the
    // release.
    m_canvasDelete->onDrag = [this](QPointF pos) {
        m_mouseOver = ControlMath::insideStrict(pos.x(), pos.y(), m_canvasDelete->width(), m_canvasDelete->height());
        m_canvasDelete->update();
    };
    m_canvasDelete->onRelease = [this](QPointF pos) {
        if (ControlMath::insideStrict(pos.x(), pos.y(), m_canvasDelete->width(), m_canvasDelete->height())) {
            // Clearing a filled field raises Search first and Delete after it. When the field is
            // already empty the text does not change, so only Delete is raised.
            setText(QString());
            emit Delete();
        }
        m_mousePressed = false;
        m_canvasDelete->update();
    };

    m_canvasSearch->onPaint = [this](QPainter &g) { paintSearchIcon(g); };
    m_canvasSearch->onPress = [this](QPointF) {
        m_fieldSearch->setFocus(Qt::MouseFocusReason);
        m_canvasSearch->update();
        // The field takes the focus even when the menu is not offered; Menu itself needs an
        // enabled control.
        if (isEnabled())
            emit Menu();
        return false;
    };

    // Open: the masks, the frame's measures, then an empty field without a
    // search, and the control enabled whatever its design said.
    m_icSearch = NewMask(ControlIcons::picture(QStringLiteral("search"), 32, 32));
    m_icDelete = NewMask(ControlIcons::picture(QStringLiteral("delete"), 32, 32));
    m_radius = 12;
    m_penW = 3;
    // Being disabled makes textChanged skip Search, so this initial clearing cannot start one.
    setEnabled(false);
    setText(QString());
    setEnabled(true);
    // A widget that is not yet shown gets its resize event only later, so the children are placed
    // by a direct call. The handler must therefore not use its event pointer, which is null here.
    resizeEvent(nullptr);
}

QString KtSearchField::Text() const
{
    return m_fieldSearch->text();
}

void KtSearchField::setText(const QString &text)
{
    m_fieldSearch->setText(text);
}

void KtSearchField::SetFocus()
{
    m_fieldSearch->setFocus(Qt::OtherFocusReason);
}

void KtSearchField::AddText(const QString &text)
{
    m_fieldSearch->setFocus(Qt::OtherFocusReason);
    // Moving to the end without marking drops any selection; otherwise insert would replace the
    // selected text instead of appending to it.
    m_fieldSearch->end(false);
    if (text.isEmpty())
        return; // the field would report a change of an unchanged text
    m_fieldSearch->insert(text);
    m_fieldSearch->end(false);
}

void KtSearchField::setUseSearchPlus(bool on)
{
    m_useSearchPlus = on;
    m_canvasSearch->update();
}

void KtSearchField::setUseMenu(bool on)
{
    m_useMenu = on;
    m_canvasSearch->update();
}

void KtSearchField::textChanged()
{
    m_canvasDelete->update();
    QString text = m_fieldSearch->text();
    text.remove(QChar(10));
    // setText re-enters this slot through the signal. The nested call finds no line feed left, so
    // the recursion ends; the carriage returns below work the same way.
    if (text != m_fieldSearch->text())
        m_fieldSearch->setText(text);
    text = m_fieldSearch->text();
    text.remove(QChar(13));
    if (text != m_fieldSearch->text())
        m_fieldSearch->setText(text);
    if (isEnabled())
        emit Search();
}

bool KtSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fieldSearch) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = Keys::text(key->key(), key->text());
            if (text.isEmpty())
                break;
            if (text.at(0).unicode() == Keys::Escape) {
                // Escape is taken before KeyDown is asked, so the hook never receives it, and it
                // is consumed even when the field is already empty.
                setText(QString());
                return true;
            }
            // The hook gets the key as a one-character text, such as code 31 for Down. Returning
            // true consumes the press; otherwise the line edit handles it as usual.
            if (KeyDown && KeyDown(text))
                return true;
            break;
        }
        // Focus events only record the state for the frame and then go on to the line edit, which
        // needs them for its cursor.
        case QEvent::FocusIn:
            m_isFocused = true;
            update();
            break;
        case QEvent::FocusOut:
            m_isFocused = false;
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KtSearchField::resizeEvent(QResizeEvent *)
{
    // Designed for 240 x 28: the clear icon keeps 6 from the right edge and
    // the field stretches between the icons.
    m_canvasSearch->setGeometry(6, 6, 21, 16);
    // At a width of 240 the field is 185 wide and ends at 215, 3 before the clear icon at 218. The
    // lower bound of 0 avoids a negative width in a narrow control.
    m_fieldSearch->setGeometry(30, 6, std::max(0, width() - 55), 16);
    m_canvasDelete->setGeometry(width() - 22, 6, 16, 16);
}

void KtSearchField::mousePressEvent(QMouseEvent *e)
{
    m_fieldSearch->setFocus(Qt::MouseFocusReason);
    // A press on the frame focuses the field, and ignoring it then lets Qt offer it to the parent
    // widget.
    e->ignore();
}

void KtSearchField::enterEvent(QEnterEvent *)
{
    // The flag is shared through KtModule, so leaveEvent has to set it back to true.
    KtModule::enableMove = false;
}

void KtSearchField::leaveEvent(QEvent *)
{
    KtModule::enableMove = true;
}

void KtSearchField::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        applyFieldColours();
    QWidget::changeEvent(e);
}

void KtSearchField::applyFieldColours()
{
    QPalette pal = m_fieldSearch->palette();
    const QColor text = KtColor::KttextColor();
    const QColor cue = KtColor::KtsecondaryLabelColor();
    // The palette is set only if one of the three colours differs, so a palette event that changes
    // none of them leaves the field untouched.
    if (pal.color(QPalette::Base) == QColor(Qt::transparent) && pal.color(QPalette::Text) == text
        && pal.color(QPalette::PlaceholderText) == cue)
        return;
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::PlaceholderText, cue);
    m_fieldSearch->setPalette(pal);
}

void KtSearchField::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height();
    // The corner arc is a diameter: a radius of half of it.
    const qreal r = m_radius / 2.0;
    g.setPen(Qt::NoPen);
    g.setBrush(KtColor::KtcontrolColor());
    g.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), r, r);
    g.setBrush(Qt::NoBrush);
    if (m_isFocused) {
        QColor ring = KtColor::KtfocusColor();
        // An alpha of 159 lets the background show through the focus ring.
        ring.setAlpha(255 - 96);
        g.setPen(QPen(ring, m_penW));
        g.drawRoundedRect(QRectF(0, 1, w, h - 2), r, r);
    } else {
        g.setPen(QPen(KtColor::KtcontrolFrameColor(), 1));
        // The half-unit inset puts the one-unit line on whole units: at w = 240 it covers 1 to 2
        // and 238 to 239, the outer edge of the fill.
        g.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), r, r);
    }
}

void KtSearchField::paintSearchIcon(QPainter &g)
{
    const QColor colour = KtColor::KtlabelColor();
    DrawIcon(g, m_icSearch, colour, 0, 0);
    if (m_useSearchPlus) {
        g.setPen(Qt::NoPen);
        g.setBrush(colour);
        g.drawEllipse(QRectF(3, 3, 5, 5));
    }
    if (m_useMenu) {
        // On the 21 x 16 canvas this gives mx = 17 and my = 7, so the arrow runs from (14, 7) down
        // to (17, 10) and up to (20, 7).
        const int mx = m_canvasSearch->width() - 4;
        const int my = m_canvasSearch->height() / 2 - 1;
        g.setPen(QPen(colour, 1));
        g.drawLine(QPointF(mx - 3, my), QPointF(mx, my + 3));
        g.drawLine(QPointF(mx, my + 3), QPointF(mx + 3, my));
    }
}

void KtSearchField::paintDeleteIcon(QPainter &g)
{
    // An empty field shows no clear icon unless the pointer is over it or holds it down.
    if (m_fieldSearch->text().isEmpty() && !m_mouseOver && !m_mousePressed)
        return;
    const QColor colour = m_mousePressed ? KtColor::KtlabelColor() : KtColor::KtsecondaryLabelColor();
    DrawIcon(g, m_icDelete, colour, 0, 0);
}

void KtSearchField::DrawIcon(QPainter &g, const QImage &mask, const QColor &colour, int x, int y)
{
    if (mask.isNull())
        return;
    // Masks hold two pixels per unit, so one of 32 x 32 is drawn at 16 x 16 and stays sharp on
    // dense screens.
    ControlColors::drawWithColor(g, mask, colour, QRectF(x, y, mask.width() / 2.0, mask.height() / 2.0));
}

QImage KtSearchField::NewMask(const QImage &picture)
{
    return ControlIcons::newMask(picture);
}
