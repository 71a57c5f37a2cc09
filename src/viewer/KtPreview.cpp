#include "viewer/KtPreview.h"

#include "app/KtColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int TitleBand = 24;
}

KtPreview::KtPreview(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void KtPreview::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void KtPreview::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRect band(0, 0, width(), TitleBand);
    g.fillRect(band, KtColor::KtpreviewHeaderColor());
    g.setPen(KtColor::KttextColor());
    g.drawText(band.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
               g.fontMetrics().elidedText(myTitle, Qt::ElideRight, band.width() - 16));
    const QRect area = rect().adjusted(0, TitleBand, 0, 0);
    g.fillRect(area, KtColor::KtsideListColor());
    if (m_picture.isNull())
        return;
    // The picture scaled into the area, keeping its shape.
    const QSize fitted = m_picture.size().scaled(area.size() - QSize(16, 16), Qt::KeepAspectRatio);
    const QRect target(area.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
    g.drawImage(target, m_picture);
}

void KtPreview::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Action();
}
