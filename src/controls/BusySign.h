#pragma once
// The sign that something is on its way, shown in the middle of a view
// while it comes (a page the web view loads, the rows of a search of the
// document list): the turning busy spinner on a small round plate in the
// window's own colours (its background and text colour, light or dark as
// the appearance is). Whatever the view shows under it (a white page, the
// PDF viewer's grey ground, a dark page), the plate's edge and shadow set it
// off, and the spinner contrasts with the plate. It lets the mouse through.

#include <QColor>
#include <QWidget>

class KtSpinner;
class QPalette;

class BusySign : public QWidget
{
    Q_OBJECT
public:
    explicit BusySign(QWidget *parent = nullptr);

    // The spinner turns (and the sign shows what it is shown on) or stops.
    void ON();
    void OFF();
    bool isOn() const;
    KtSpinner *spinner() const { return m_spinner; }
    // Puts itself in the middle of its parent; it does so again whenever
    // its parent's size changes.
    void centre();

    // The plate, its edge and the spinner's colour for a palette: the
    // window's background and text colours, or black or white on the
    // plate where the palette's text colour stands out too little from it.
    struct Colours
    {
        QColor plate;
        QColor edge;
        QColor ink;
    };
    static Colours colours(const QPalette &palette);
    // The contrast of two colours, from 1 (alike) to 21 (black on white).
    static double contrast(const QColor &a, const QColor &b);

    static constexpr int SignSize = 64;
    static constexpr int SpinnerSize = 32;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeColours();

    KtSpinner *m_spinner;
    Colours m_colours;
};
