#include "tags/KtTags.h"

#include "app/KtColor.h"
#include "controls/KeyCodes.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

KtTags::KtTags(QWidget *parent) : QWidget(parent)
{
    // No focus of its own: the typing field takes it.
    setFocusPolicy(Qt::NoFocus);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("FieldTag"));
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        newItem = text;
        emit TextChange(text);
    });
}

void KtTags::SetFocus()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void KtTags::ClearFocus()
{
    m_field->clearFocus();
}

void KtTags::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QColor accent = KtColor::KtaccentColor();
    if (ActiveColor)
        ActiveColor(accent);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    g.fillPath(frame, palette().color(QPalette::Base));
    g.setPen(QPen(m_field->hasFocus() ? accent : KtColor::KtcontrolFrameColor(), 1));
    g.drawPath(frame);
}

void KtTags::resizeEvent(QResizeEvent *e)
{
    m_field->setGeometry(rect().adjusted(5, 3, -5, -3));
    if (e->oldSize().height() != e->size().height())
        emit Resizing();
}

void KtTags::mousePressEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseClick(at.x(), at.y());
    SetFocus();
}

void KtTags::contextMenuEvent(QContextMenuEvent *)
{
    emit ContextualMenu();
}

bool KtTags::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::FocusIn:
            update();
            emit GotFocus();
            break;
        case QEvent::FocusOut:
            update();
            emit LostFocus();
            break;
        case QEvent::KeyPress:
            if (KeyDown) {
                const auto *key = static_cast<QKeyEvent *>(event);
                const QString text = Keys::text(key->key(), key->text());
                if (!text.isEmpty() && KeyDown(text))
                    return true;
            }
            break;
        case QEvent::ContextMenu:
            emit ContextualMenu();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
