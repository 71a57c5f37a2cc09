/*
 * Shows a caption on a canvas and swaps it for a line edit while the user renames it. The canvas
 * callbacks track the pointer and start SubEdit; the event filter on the field ends the renaming
 * through Reset or Update. m_editing is the shared guard: it is set before the field gets the
 * focus and cleared before the field is hidden, so each renaming ends once.
 */
#include "controls/KtEditLabel.h"

#include "app/KtColor.h"
#include "controls/ControlCanvas.h"
#include "controls/ControlColors.h"
#include "controls/ControlIcons.h"
#include "controls/KeyCodes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

KtEditLabel::KtEditLabel(QWidget *parent) : QWidget(parent)
{
    resize(100, 22);
    setFocusPolicy(Qt::NoFocus);
    m_canvasLabel = new ControlCanvas(this);
    m_canvasLabel->setObjectName(QStringLiteral("CanvasLabel"));
    m_canvasLabel->setGeometry(0, 0, 100, 22);
    m_canvasLabel->setMouseTracking(true);
    m_fieldEdit = new QLineEdit(m_canvasLabel);
    m_fieldEdit->setObjectName(QStringLiteral("FieldEdit"));
    m_fieldEdit->setGeometry(0, 0, 100, 22);
    m_fieldEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_fieldEdit->hide();
    m_fieldEdit->installEventFilter(this);

    m_icEdit = ControlIcons::newMask(ControlIcons::picture(QStringLiteral("pencil"), 32, 32));

    m_canvasLabel->onPaint = [this](QPainter &g) { paintCaption(g); };
    m_canvasLabel->onEnter = [this] {
        if (m_editable)
            m_over = true;
        m_canvasLabel->update();
    };
    m_canvasLabel->onMove = [this](QPointF pos) {
        if (!m_editable)
            return;
        const bool zone = inPencilZone(pos.x());
        if (zone != m_overEdit) {
            m_overEdit = zone;
            m_canvasLabel->update();
        }
    };
    m_canvasLabel->onLeave = [this] {
        m_over = false;
        m_overEdit = false;
        m_canvasLabel->update();
    };
    m_canvasLabel->onPress = [this](QPointF pos) { return inPencilZone(pos.x()); };
    // The zone is tested again on release, so a press on the pencil that is released elsewhere
    // opens nothing.
    m_canvasLabel->onRelease = [this](QPointF pos) {
        if (m_editable && inPencilZone(pos.x()))
            SubEdit();
    };
    m_canvasLabel->onDoubleClick = [this] {
        if (m_editable)
            SubEdit();
    };
}

void KtEditLabel::setValue(const QString &value)
{
    m_value = value;
    m_canvasLabel->update();
}

bool KtEditLabel::inPencilZone(double x) const
{
    // At a width of 100 the zone begins just past x = 80, slightly wider than the pencil, which is
    // drawn from 82 to 98.
    return x > m_canvasLabel->width() - 20;
}

void KtEditLabel::SubEdit()
{
    // The field is filled from the stored value each time, which discards any text left by a
    // cancelled renaming. Edit comes last, when the field is already open and focused.
    m_fieldEdit->setText(m_value);
    m_editing = true;
    m_fieldEdit->show();
    m_fieldEdit->setFocus(Qt::OtherFocusReason);
    m_canvasLabel->update();
    emit Edit();
}

// Both ways out of renaming first leave the renaming state and only then hide
// the field: hiding the focused field takes its focus away, and that loss of
// focus must not commit a second time (after Return) or at all (after Escape).
void KtEditLabel::Reset()
{
    if (!m_editing)
        return;
    m_editing = false;
    hideField();
}

void KtEditLabel::Update()
{
    if (!m_editing)
        return;
    m_editing = false;
    // The new value is in place before Action, which is raised even when the text is unchanged or
    // empty after trimming. The field is still showing while the handler runs.
    setValue(m_fieldEdit->text().trimmed());
    emit Action();
    hideField();
}

void KtEditLabel::hideField()
{
    m_fieldEdit->hide();
    m_canvasLabel->update();
}

bool KtEditLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fieldEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const ushort c = Keys::code(key->key(), key->text());
            if (c == Keys::Escape) {
                Reset();
                // Returning true keeps the key from the line edit, which would otherwise handle it
                // as well.
                return true;
            }
            if (c == Keys::Return || c == Keys::Enter) {
                Update();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The field's own context menu, or another application coming
            // to the front, takes the focus for a while only; that is no
            // leaving of the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                Update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KtEditLabel::paintCaption(QPainter &g)
{
    if (m_fieldEdit->isVisible())
        return;
    const int W = m_canvasLabel->width(), H = m_canvasLabel->height();
    const QFontMetrics fm(m_canvasLabel->font());
    // L is the height of one text line. With H = 22, L = 16 and a descent of 4, both candidates
    // for the baseline give 18; a descent of 5 lowers the limit to 17 and lifts the text.
    const int L = fm.boundingRect(QRect(0, 0, 100, 1000), Qt::TextWordWrap, QStringLiteral("Ay")).height();
    // Baseline near the foot of the centred line, never cutting descenders.
    const int baseline = std::min(H - (H - L) / 2 - 1, H - fm.descent());
    // The text starts at 2, so at W = 100 the limit of 80 ends it at 82, just where the pencil
    // begins; without the pencil it may use 95.
    const int limit = m_over ? W - 20 : W - 5;
    QColor colour = KtColor::KtlabelColor();
    g.setPen(colour);
    g.setFont(m_canvasLabel->font());
    g.drawText(QPointF(2, baseline), fm.elidedText(m_value, Qt::ElideRight, std::max(0, limit)));
    // The caption is already drawn, so this changes the pencil alone: it takes the label colour
    // only while the pointer is in its zone.
    if (!m_overEdit)
        colour = KtColor::KttextColor();
    if ((m_over || m_overEdit) && !m_icEdit.isNull())
        ControlColors::drawWithColor(g, m_icEdit, colour, QRectF(W - 18, 3, 16, 16));
}
