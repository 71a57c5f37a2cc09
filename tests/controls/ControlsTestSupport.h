#pragma once
// Small helpers of the control tests: light and dark application palettes,
// rendering a widget into a picture, and pointer events sent straight to a
// widget (enter, leave, hover moves).

#include "QStringPrinter.h"

#include "app/KtColor.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>


namespace ControlsTest {

inline QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, QColor(236, 236, 236));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(7, 75, 240));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

inline QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(50, 50, 50));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(27, 149, 254));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// The dark palette with the shades that check boxes and radio buttons draw
// their frames in.
inline QPalette darkPaletteWithFrames()
{
    QPalette p = darkPalette();
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(75, 75, 75));
    p.setColor(QPalette::Mid, QColor(100, 100, 100));
    p.setColor(QPalette::Dark, QColor(120, 120, 120));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    p.setColor(QPalette::Base, QColor(60, 60, 60));
    return p;
}

// Sets the application palette for one scope (and the palette's cached
// appearance, as the application object does on a palette change).
class ScopedPalette
{
public:
    explicit ScopedPalette(const QPalette &p) : m_old(QApplication::palette())
    {
        QApplication::setPalette(p);
        KtColor::KtdarkMode(KtColor::Refresh);
    }
    ~ScopedPalette()
    {
        QApplication::setPalette(m_old);
        KtColor::KtdarkMode(KtColor::Refresh);
    }

private:
    QPalette m_old;
};

// The widget and its children drawn over `ground` (transparent by default).
inline QImage render(QWidget *w, const QColor &ground = Qt::transparent)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(ground);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

inline void enter(QWidget *w, QPointF pos = QPointF(2, 2))
{
    QEnterEvent e(pos, w->mapTo(w->window(), pos), w->mapToGlobal(pos));
    QApplication::sendEvent(w, &e);
}

inline void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// A pointer move with no button held (hover).
inline void hover(QWidget *w, QPointF pos)
{
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline bool sameColour(QRgb a, const QColor &b, int tolerance = 2)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance && std::abs(qAlpha(a) - b.alpha()) <= tolerance;
}

} // namespace ControlsTest
