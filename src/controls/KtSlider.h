#pragma once
// A horizontal slider whose knob moves in hundredths of its track: user input
// sets the knob position (CursorValue 0..100) and derives Value from it;
// setting Value by code places the knob to match. The owner learns every
// change through ValueChanged and may colour the track through the hooks.
//
// The control opens when it is made: it takes its designed size, Maximum,
// Minimum and Value in that order, lets the owner connect its handlers, then
// runs the opening step (value back to Minimum, Open raised). Showing the
// control later never touches Value, so the owner's settings applied after
// construction stay.

#include <QColor>
#include <QSize>
#include <QWidget>
#include <functional>

#include "controls/ControlMath.h"

class KtSlider : public QWidget
{
    Q_OBJECT
public:
    // The designed properties of one instance.
    struct Design {
        QSize size{120, 16};
        qint64 minimum = 0;
        qint64 maximum = 100;
        qint64 value = 50;
    };
    // Connects the owner's handlers before the opening step raises
    // ValueChanged and Open.
    using Handlers = std::function<void(KtSlider &)>;

    explicit KtSlider(QWidget *parent = nullptr);
    KtSlider(const Design &design, QWidget *parent, const Handlers &handlers = {});

    qint64 Value() const { return m_value; }
    // Clamps into Minimum..Maximum, places the knob and always raises
    // ValueChanged.
    void setValue(qint64 value);
    qint64 Minimum() const { return m_minimum; }
    void setMinimum(qint64 minimum);
    qint64 Maximum() const { return m_maximum; }
    void setMaximum(qint64 maximum);

    qint64 CursorValue() const { return m_cursor; }
    double Factor() const { return m_factor; }
    bool MousePressed() const { return m_mousePressed; }
    const ControlMath::SliderGeometry &geometryOfTrack() const { return m_geometry; }

    // At every paint with the default track colour / filled part colour.
    std::function<void(QColor &)> BackgroundColor;
    std::function<void(QColor &)> ActiveColor;

signals:
    void ValueChanged(qint64 value);
    void Open();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    // The opening step: geometry from the size, the value back to Minimum
    // (raising ValueChanged), then Open.
    void open();
    void setFromPointer(double x);
    void setCursorFromUser(qint64 cursor);

    qint64 m_minimum = 0;
    qint64 m_maximum = 100;
    qint64 m_value = 50;
    qint64 m_cursor = 50;
    double m_factor = 0;
    ControlMath::SliderGeometry m_geometry;
    bool m_mousePressed = false;
    qint64 m_oValue = 0;
};
