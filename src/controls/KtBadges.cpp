/*
 * Draws two pictures as widgets: a clickable badge and a ribbon that ignores the mouse. The badge
 * sends press, move and release through its ClickTracker and keeps two flags: m_over decides the
 * background wash, m_selected records a press with the pointer inside, and a release inside ends
 * in Action. Pictures are loaded once in the constructors, and a widget with a missing picture
 * paints nothing.
 */
#include "controls/KtBadges.h"

#include "app/KtColor.h"
#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QPainter>

KtToolBadge::KtToolBadge(QWidget *parent) : QWidget(parent)
{
    resize(100, 39);
    setFocusPolicy(Qt::NoFocus);
    m_myPic = ControlIcons::picture(QStringLiteral("toolbadge"), 200, 78);
    m_myPicINV = ControlIcons::picture(QStringLiteral("toolbadge-dark"), 200, 78);
}

void KtToolBadge::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        m_over = true;
    update();
}

void KtToolBadge::leaveEvent(QEvent *)
{
    m_over = false;
    update();
}

void KtToolBadge::mousePressEvent(QMouseEvent *e)
{
    if (!m_click.press(e))
        return;
    m_selected = true;
    m_over = true;
    update();
}

void KtToolBadge::mouseMoveEvent(QMouseEvent *e)
{
    // An empty result is not the same as false: empty leaves the flags alone, while false clears
    // them if the badge was selected.
    const auto inside = m_click.move(e, this);
    if (!inside)
        return;
    if (*inside && !m_selected) {
        m_selected = m_over = true;
        update();
    } else if (!*inside && m_selected) {
        m_selected = m_over = false;
        update();
    }
}

void KtToolBadge::mouseReleaseEvent(QMouseEvent *e)
{
    const auto inside = m_click.release(e, this);
    if (!inside || !*inside)
        return;
    // Both flags are cleared before Action, so its handler sees the badge at rest. The wash then
    // stays off until the next enter or press, even with the pointer still on the badge.
    m_selected = false;
    m_over = false;
    update();
    emit Action();
}

void KtToolBadge::paintEvent(QPaintEvent *)
{
    if (m_myPic.isNull() || m_myPicINV.isNull())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = KtColor::KtdarkMode();
    if (m_over) {
        g.setPen(Qt::NoPen);
        g.setBrush(dark ? KtColor::grey(152, 232) : KtColor::grey(112, 232));
        g.drawRoundedRect(QRectF(0, 0, width(), height()), 4, 4);
    }
    g.drawImage(QRectF(0, 0, width(), height()), dark ? m_myPicINV : m_myPic);
}

KtBeta::KtBeta(int releaseStage, QWidget *parent) : QWidget(parent)
{
    resize(96, 96);
    setFocusPolicy(Qt::NoFocus);
    // Clicks on the ribbon go to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_myPic = ControlIcons::picture(QStringLiteral("beta"), 96, 96);
    // Decided once: only a build that is not a final release shows it.
    if (!ControlMath::betaRibbonVisible(releaseStage))
        hide();
}

void KtBeta::paintEvent(QPaintEvent *)
{
    if (m_myPic.isNull())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRectF(0, 0, width(), height()), m_myPic);
}
