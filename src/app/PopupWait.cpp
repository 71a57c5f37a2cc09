#include "app/PopupWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

PopupWait::PopupWait(QWidget *panel) : QObject(panel), m_panel(panel) {}

PopupWait::~PopupWait()
{
    if (m_loop)
        m_loop->quit();
    if (m_depth > 0)
        qApp->removeEventFilter(this);
}

PopupWait::End PopupWait::wait()
{
    const quint64 id = ++m_current;
    // A wait already running is taken over: its loop ends once this one has
    // returned to the handler that called it.
    if (m_loop)
        m_loop->quit();
    if (m_depth++ == 0)
        qApp->installEventFilter(this);

    QPointer<PopupWait> self(this);
    QEventLoop loop;
    m_loop = &loop;
    while (m_current == id && m_finished != id) {
        loop.exec();
        if (!self)
            return End::Gone;
    }
    if (m_loop == &loop)
        m_loop = nullptr;
    if (--m_depth == 0)
        qApp->removeEventFilter(this);
    return m_current == id ? End::Finished : End::TakenOver;
}

void PopupWait::finish()
{
    if (!m_loop)
        return;
    m_finished = m_current;
    m_loop->quit();
}

bool PopupWait::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_loop)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!watched->isWidgetType())
            break;
        const auto *press = static_cast<QMouseEvent *>(event);
        QWidget *owner = m_panel->parentWidget();
        const QPoint p = owner ? owner->mapFromGlobal(press->globalPosition().toPoint())
                               : press->globalPosition().toPoint();
        const QRect r = m_panel->geometry();
        const bool outside = p.x() < r.left() || p.x() > r.left() + r.width() || p.y() < r.top()
                             || p.y() > r.top() + r.height();
        if (outside) {
            // Answered after the press has been delivered, and only while the
            // same wait still runs (a nested PopUp may have taken over).
            QTimer::singleShot(0, this, [this, id = m_current]() {
                if (m_loop && m_current == id && m_finished != id && closeRequested)
                    closeRequested();
            });
        }
        break;
    }
    case QEvent::WindowDeactivate:
        if (watched == m_panel->window() && closeRequested)
            closeRequested();
        break;
    case QEvent::ApplicationDeactivate:
        if (closeRequested)
            closeRequested();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PopupWait::setOpacityPercent(QWidget *widget, int percent)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::clamp(percent, 0, 100) / 100.0);
}

int PopupWait::opacityPercent(const QWidget *widget)
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? int(std::lround(effect->opacity() * 100)) : 100;
}

void PopupWait::addPointer(QPainterPath &path, double centre, double base)
{
    path.lineTo(centre - 15, base);
    path.lineTo(centre - 12, base - 1);
    path.lineTo(centre - 1, base - 12);
    path.lineTo(centre + 1, base - 12);
    path.lineTo(centre + 12, base - 1);
    path.lineTo(centre + 15, base);
}

QImage PopupWait::softShadow(const QPainterPath &shape, const QSize &size, const QColor &colour, int radius)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, colour);
    }
    // Three box-blur passes approximate a gaussian of the given radius.
    const int box = std::max(1, radius / 3);
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            QImage out(img.size(), img.format());
            const int w = img.width(), h = img.height();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    int n = 0;
                    for (int k = -box; k <= box; ++k) {
                        const int sx = dir == 0 ? x + k : x;
                        const int sy = dir == 1 ? y + k : y;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                            continue;
                        const QRgb c = reinterpret_cast<const QRgb *>(img.constScanLine(sy))[sx];
                        sum[0] += qRed(c);
                        sum[1] += qGreen(c);
                        sum[2] += qBlue(c);
                        sum[3] += qAlpha(c);
                        ++n;
                    }
                    reinterpret_cast<QRgb *>(out.scanLine(y))[x] =
                        qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                }
            }
            img = out;
        }
    }
    return img;
}
