/*
 * Drives a TagEntryModel from Qt events and paints the result. Keys, presses and focus changes go
 * to the model, whose Outcome tells what to repaint, report and signal; relayout() then measures
 * the texts, has TagLayout compute the places and keeps them in m_layout, which painting, the
 * caret and the refusal message read. The model's tags must therefore not change without a
 * relayout() after it, which changed() gives together with a repaint. Two timers run beside this:
 * one blinks the caret, the other moves the height step by step to the one the layout wants.
 */
#include "tags/KtTags.h"

#include "app/KtColor.h"
#include "controls/KeyCodes.h"
#include "tags/TagsTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

int widthOf(const QFontMetrics &fm, const QString &text)
{
    return fm.horizontalAdvance(text);
}

} // namespace

KtTags::KtTags(QWidget *parent) : QWidget(parent)
{
    resize(DesignWidth, DesignHeight);
    // paintEvent() fills the background only in edit mode; otherwise the parent has to show
    // through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);

    m_blink = new QTimer(this);
    m_blink->setObjectName(QStringLiteral("TimerBlink"));
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, &KtTags::TimerBlink_Action);

    m_height = new QTimer(this);
    m_height->setObjectName(QStringLiteral("TimerWinHeight"));
    m_height->setInterval(20);
    connect(m_height, &QTimer::timeout, this, &KtTags::TimerWinHeight_Action);
    // Comes after both timers are made, since it may start m_height.
    relayout();
}

KtTags::~KtTags() = default;

// Measured on a fixed sample, so that the height depends on the font and not on the tags.
int KtTags::lineHeight() const
{
    return fontMetrics().boundingRect(QRect(0, 0, 100, 1000), Qt::TextWordWrap, QStringLiteral("Aj1")).height();
}

// Gives the layout the measured widths and copies the resulting rectangles into the model, index
// for index, so compute() must return a chip for each tag.
void KtTags::relayout()
{
    const QFontMetrics fm = fontMetrics();
    TagLayout::Input in;
    in.width = width();
    in.lineHeight = lineHeight();
    in.tagWidths.reserve(m.count());
    for (const QString &tag : m.TagsItems)
        in.tagWidths << widthOf(fm, tag);
    in.hasEntry = !m.newItem.isEmpty();
    in.entryWidth = in.hasEntry ? widthOf(fm, m.newItem) : 0;
    in.placeholderWidth = widthOf(fm, QStringLiteral("..."));
    in.focused = m.isFocused;
    m_layout = TagLayout::compute(in);
    for (int i = 0; i < m.count(); ++i) {
        const TagLayout::Chip &c = m_layout.chips.at(i);
        m.TagsLeft[i] = c.left;
        m.TagsTop[i] = c.top;
        m.TagsWidth[i] = c.width;
        m.TagsHeight[i] = c.height;
    }
    m.newRefresh = false;
    // Compared with the last height asked for, not the current one: each animation step resizes
    // the widget and comes back here, and must not start the timer again while the goal is the
    // same.
    if (m_layout.wantedHeight != m.WinHeight) {
        m.WinHeight = m_layout.wantedHeight;
        m_height->start();
    }
}

void KtTags::changed()
{
    relayout();
    update();
}

// Call it after the layout is up to date, because the message is placed 4 pixels under the caret
// of m_layout.
void KtTags::report(const TagEntryModel::Outcome &outcome)
{
    if (outcome.refusal == TagText::Refusal::HoldsSeparator) {
        const QString message = Languages::Cons_TagSeparator();
        QToolTip::showText(mapToGlobal(QPoint(m_layout.caretX, m_layout.caretBottom + 4)), message, this);
        emit TagRefused(message);
    }
    if (outcome.beep)
        QApplication::beep();
}

void KtTags::SetFocus()
{
    // Set here as well, because setFocus() sends no focusInEvent() to a widget that already has
    // the focus.
    m.isFocused = true;
    setFocus(Qt::OtherFocusReason);
    changed();
}

bool KtTags::AddTag(const QString &tag)
{
    const bool added = m.AddTag(tag);
    changed();
    return added;
}

void KtTags::RemoveTag(int index)
{
    m.RemoveTag(index);
    changed();
}

void KtTags::DeleteAllTag()
{
    m.DeleteAllTag();
    changed();
}

void KtTags::setValue(const QString &tagText)
{
    m.setValue(tagText);
    changed();
}

// Acts on the model only; the keyboard focus is not moved, so a caller that wants it elsewhere
// sets it there.
void KtTags::ClearFocus()
{
    m.ClearFocus();
    changed();
}

void KtTags::setNewItem(const QString &text)
{
    m.newItem = CleanField(text);
    changed();
}

void KtTags::AddKey(const QString &key)
{
    const TagEntryModel::Outcome out = m.AddKey(key);
    if (!out.handled)
        return;
    changed();
    emit TextChange(m.newItem);
    SetFocus();
}

// Offers the key to the owner's KeyDown, then to the model, and returns false when neither takes
// it, so that Qt's own handling follows. The layout is renewed before the signals go out, so their
// receivers see current geometry.
bool KtTags::handleKey(QKeyEvent *e)
{
    QString key = e->text();
    // Printable text is used as it is. Control characters go through Keys::text() with the key
    // code instead: Ctrl+V, for one, can arrive as character 22.
    if (key.isEmpty() || key.at(0).unicode() < 32 || key.at(0).unicode() == Keys::Delete)
        key = Keys::text(e->key(), e->text());
    if (key.isEmpty())
        return false;
    // Lives until the method returns, so it spans both the owner's hook and the model's handling.
    const Keys::KeyInHand held(e->key(), e->modifiers());
    if (KeyDown && KeyDown(key))
        return true;
    const bool command = Keys::isCommand(e->modifiers());
    // Taken after the hook, so that ValueChange tells only of changes the model makes for this
    // key.
    const QString before = m.Value();
    // The clipboard is passed as a function, so it is read only if the model calls for it; without
    // text it gives an empty string.
    const TagEntryModel::Outcome out = m.key(key, command, []() {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasText() ? QGuiApplication::clipboard()->text() : QString();
    });
    if (!out.handled)
        return false;
    if (out.repaint)
        changed();
    report(out);
    if (out.textChange)
        emit TextChange(m.newItem);
    if (m.Value() != before)
        emit ValueChange();
    return true;
}

bool KtTags::event(QEvent *e)
{
    // Tab and Shift+Tab reach the key handler first; the focus moves on only
    // when neither the owner nor the control takes them.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && handleKey(k))
            return true;
    }
    // The text widths and the line height depend on the font.
    if (e->type() == QEvent::FontChange)
        changed();
    return QWidget::event(e);
}

void KtTags::keyPressEvent(QKeyEvent *e)
{
    if (!handleKey(e))
        QWidget::keyPressEvent(e);
}

void KtTags::mousePressEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    m.press(at.x(), at.y(), Keys::isCommand(e->modifiers()));
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Painted at once rather than by update(): a ContextualMenu receiver may open a menu that
    // blocks here, and the new selection should show by then.
    repaint();
    if (Keys::isContextClick(e->button()))
        emit ContextualMenu();
    else
        emit MouseClick(at.x(), at.y());
    e->accept();
}

void KtTags::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double-click is a press as well (it selects the
    // chip under the pointer); then the selected chip gives its text back.
    mousePressEvent(e);
    // The press above has already raised ContextualMenu; a context click gives no text back.
    if (Keys::isContextClick(e->button()))
        return;
    const QPoint at = e->position().toPoint();
    const TagEntryModel::Outcome out = m.doubleClick(at.x(), at.y());
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    changed();
    if (out.textChange)
        emit TextChange(m.newItem);
    e->accept();
}

void KtTags::contextMenuEvent(QContextMenuEvent *e)
{
    // The press itself raised ContextualMenu.
    e->accept();
}

void KtTags::focusInEvent(QFocusEvent *e)
{
    m.focusGained();
    m_blink->start();
    changed();
    QWidget::focusInEvent(e);
    emit GotFocus();
}

// Leaving the field can change the tags, so the value is compared around focusLost(). The layout
// is renewed before report() needs the caret, and ValueChange goes out before LostFocus, whose
// receiver may call ClearFocus().
void KtTags::focusOutEvent(QFocusEvent *e)
{
    const QString before = m.Value();
    const TagEntryModel::Outcome out = m.focusLost();
    m_blink->stop();
    relayout();
    repaint();
    report(out);
    QWidget::focusOutEvent(e);
    if (m.Value() != before)
        emit ValueChange();
    emit LostFocus();
}

void KtTags::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m.newRefresh = true;
    changed();
}

void KtTags::TimerBlink_Action()
{
    m.cursorON = !m.cursorON;
    // Repaints the caret with one pixel around it: for a caret from 10 to 28 the area starts at 9
    // and is 21 high, ending at 29.
    update(QRect(m_layout.caretX - 1, m_layout.caretTop - 1, 3, m_layout.caretBottom - m_layout.caretTop + 3));
}

void KtTags::TimerWinHeight_Action()
{
    const TagLayout::Step step = TagLayout::nextHeight(height(), m.WinHeight);
    // Stopped before the resize, whose relayout() may start the timer again for a new height;
    // stopping afterwards would cancel that. The last step is still applied and signalled.
    if (step.done)
        m_height->stop();
    resize(width(), step.height);
    emit Resizing();
}

void KtTags::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    const int W = width();
    const int H = height();
    if (m.isFocused) {
        g.fillRect(QRect(0, 0, W, H), KtColor::KtcontrolColor());
        g.setPen(KtColor::KtcontrolFrameColor());
        g.drawLine(QPointF(0, H - 0.5), QPointF(W, H - 0.5));
    }
    // The half pixel puts a one-pixel outline on pixel centres, inside the chip: left 5 and width
    // 20 give 5.5 to 24.5. Filled chips have no pen and use the full rectangle.
    auto chipRect = [](const TagLayout::Chip &c) { return QRectF(c.left + 0.5, c.top + 0.5, c.width - 1, c.height - 1); };
    if (m_layout.placeholder) {
        const TagLayout::Chip &c = m_layout.placeholderChip;
        if (!m.isFocused) {
            g.setPen(KtColor::KtpanelFrameColor());
            g.setBrush(Qt::NoBrush);
            g.drawRoundedRect(chipRect(c), 6, 6);
        }
        g.setPen(KtColor::KtlabelColor());
        g.drawText(QPoint(c.textX, c.baseline), QStringLiteral("..."));
    }
    // Bounded by both lists, because the owner can reach the tags through model() without a new
    // layout.
    for (int i = 0; i < m.count() && i < m_layout.chips.size(); ++i) {
        const TagLayout::Chip &c = m_layout.chips.at(i);
        const QRectF r(c.left, c.top, c.width, c.height);
        QColor text;
        if (m.TagsSelected.value(i) && m.isFocused) {
            // Stays as it is when no hook is set or the hook leaves the reference alone.
            QColor colour(0, 128, 255);
            if (ActiveColor)
                ActiveColor(colour);
            g.setPen(Qt::NoPen);
            g.setBrush(colour);
            g.drawRoundedRect(r, 6, 6);
            text = QColor(252, 252, 252);
        } else if (!m.isFocused) {
            text = KtColor::KtsecondaryLabelColor();
            g.setPen(text);
            g.setBrush(Qt::NoBrush);
            g.drawRoundedRect(chipRect(c), 6, 6);
        } else {
            g.setPen(Qt::NoPen);
            g.setBrush(KtColor::KtpanelBackColor());
            g.drawRoundedRect(r, 6, 6);
            text = KtColor::KttextColor();
        }
        g.setPen(text);
        g.drawText(QPoint(c.textX, c.baseline), m.TagsItems.at(i));
    }
    if (!m.newItem.isEmpty()) {
        g.setPen(KtColor::KtsecondaryLabelColor());
        g.drawText(QPoint(m_layout.entryX, m_layout.entryBaseline), m.newItem);
    }
    if (m.cursorON) {
        // Without antialiasing the caret is a sharp line one pixel wide.
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(KtColor::KtsecondaryLabelColor());
        g.drawLine(m_layout.caretX, m_layout.caretTop, m_layout.caretX, m_layout.caretBottom);
    }
}
