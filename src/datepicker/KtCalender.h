#pragma once
// The popup month calendar of the entry form: a 268 x 242 panel with a
// pointer arrow on its top edge, a dark header band carrying the month title
// and five small buttons (a year back, a month back, the current month, a
// month forward, a year forward), a row of weekday labels and six weeks of
// day cells. It stays hidden until PopUp() opens it: it fades in, keeps the
// caller waiting while the rest of the window keeps working, and returns the
// date of the day cell the user clicked, or none when the user pressed
// Escape, pressed the mouse outside it, or moved the focus or the application
// elsewhere. It then fades out.
//
// The month itself (cells, title, labels, moves) is CalendarMonth's; this
// class holds it, paints it and reacts to the mouse and keys.

#include "controls/ControlCanvas.h"
#include "datepicker/CalendarMonth.h"

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class PopupWait;
class QTimer;

// One day cell; its index (0 … 41) is its place in the grid, row index / 7
// and column index % 7.
class CanvasJour : public ControlCanvas
{
    Q_OBJECT
public:
    CanvasJour(int index, QWidget *parent);
    const int Index;
};

// One weekday label; its index (0 … 6) is its column.
class LabelDay : public QLabel
{
    Q_OBJECT
public:
    LabelDay(int index, QWidget *parent);
    const int Index;
};

class KtCalender : public QWidget
{
    Q_OBJECT
public:
    explicit KtCalender(QWidget *parent = nullptr);
    ~KtCalender() override;

    // Design size, and the half width from which PopUp places the panel.
    static constexpr int DesignWidth = 268;
    static constexpr int DesignHeight = 242;

    // ---- properties
    std::optional<QDateTime> CalDate;     // a date inside the month shown (the picker's own copy)
    QString Month;                        // title of the month shown: "March  2025"
    CalendarMonth::Items Items{};         // one row per day cell (see CalendarMonth)
    int SelDay = 0;                       // day of the year of the date given to PopUp
    int SelYear = 0;                      // its year
    int alphaValue = 0;                   // opacity in percent, 0 … 98
    const QWidget *MouseOver = nullptr;   // the day cell or button under the pointer or pressed
    int FirstDayOfWeek = 1;               // 0 Sunday first, any other value Monday first; the owner's to set
    int arrowPos = 0;                     // offset of the pointer arrow from the centre line
    bool myClose = false;                 // the open picker is to close
    std::optional<QDateTime> RetDate;     // the date chosen with a day cell
    int Tag = 0;                          // the tag of the last PopUp call, kept after closing
    bool isOver = false;                  // the pointer is over the picker

    // Shows the picker for date (invalid: today) with the tip of its arrow at
    // (x, y + 3) of the owner's coordinates, the arrow arrowPos pixels right
    // of the panel's centre, and waits until it closes. Returns the clicked
    // day's date (at the time of day of the shown date) or none. The date
    // passed in is never changed. A PopUp called while another one waits
    // takes the picker over; the first one then returns none.
    std::optional<QDateTime> PopUp(const QDateTime &date, int x, int y, int arrowPos, int tag);
    std::optional<QDateTime> PopUp(const QDate &date, int x, int y, int arrowPos, int tag);

    // Fills the cells, the weekday labels and the title for the month of
    // CalDate, then redraws.
    void SubCalender();
    // Applies an opacity percent to the panel (alphaValue is the caller's).
    void setAlphaValue(int percent);
    // Fades the picker out instead of hiding it at once; an open PopUp ends
    // with none.
    void Hide();

    // ---- children
    QTimer *TimerStart() const { return m_timerStart; }
    QTimer *TimerClose() const { return m_timerClose; }
    ::CanvasJour *CanvasJour(int index) const;
    ::LabelDay *LabelDay(int index) const;
    ControlCanvas *ButtonLeftB() const { return m_buttonLeftB; }
    ControlCanvas *ButtonLeftS() const { return m_buttonLeftS; }
    ControlCanvas *ButtonToDay() const { return m_buttonToDay; }
    ControlCanvas *ButtonRightS() const { return m_buttonRightS; }
    ControlCanvas *ButtonRightB() const { return m_buttonRightB; }

    // ---- the picker's names (built-in English; see CalendarNames)
    static QString Cons_D0(const QString &language = QString());
    static QString Cons_D1(const QString &language = QString());
    static QString Cons_D2(const QString &language = QString());
    static QString Cons_D3(const QString &language = QString());
    static QString Cons_D4(const QString &language = QString());
    static QString Cons_D5(const QString &language = QString());
    static QString Cons_D6(const QString &language = QString());
    static QString Cons_M1(const QString &language = QString());
    static QString Cons_M2(const QString &language = QString());
    static QString Cons_M3(const QString &language = QString());
    static QString Cons_M4(const QString &language = QString());
    static QString Cons_M5(const QString &language = QString());
    static QString Cons_M6(const QString &language = QString());
    static QString Cons_M7(const QString &language = QString());
    static QString Cons_M8(const QString &language = QString());
    static QString Cons_M9(const QString &language = QString());
    static QString Cons_M10(const QString &language = QString());
    static QString Cons_M11(const QString &language = QString());
    static QString Cons_M12(const QString &language = QString());

    // ---- handlers of the children (each receives the child that raised it)
    void CanvasJour_Paint(::CanvasJour *cell, QPainter &g);
    bool CanvasJour_MouseDown(::CanvasJour *cell, QPointF at);
    void CanvasJour_MouseUp(::CanvasJour *cell, QPointF at);
    void CanvasJour_MouseEnter(::CanvasJour *cell);
    void CanvasJour_MouseExit(::CanvasJour *cell);
    void Button_Paint(ControlCanvas *button, QPainter &g);
    bool Button_MouseDown(ControlCanvas *button, QPointF at);
    void Button_MouseUp(ControlCanvas *button, QPointF at);
    void Button_MouseEnter(ControlCanvas *button);
    void Button_MouseExit(ControlCanvas *button);
    void TimerStart_Action();
    void TimerClose_Action();

signals:
    // Declared for owners; nothing in the picker raises it.
    void SetDate();
    // A fade-out has ended and the picker is hidden.
    void Closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls0();
    void createControls1();
    void makeCell(int index);
    ControlCanvas *makeButton(const char *name, const QRect &design);
    void place(QWidget *child, const QRect &design);
    void requestClose();

    QTimer *m_timerStart = nullptr;
    QTimer *m_timerClose = nullptr;
    std::array<::CanvasJour *, CalendarMonth::CellCount> m_cells{};
    std::array<::LabelDay *, 7> m_labels{};
    ControlCanvas *m_buttonLeftB = nullptr;
    ControlCanvas *m_buttonLeftS = nullptr;
    ControlCanvas *m_buttonToDay = nullptr;
    ControlCanvas *m_buttonRightS = nullptr;
    ControlCanvas *m_buttonRightB = nullptr;
    // The day cell a press is held on (until its release).
    const QWidget *m_held = nullptr;
    // Children keep their distance to the right and bottom edges.
    std::vector<std::pair<QWidget *, QRect>> m_design;
    PopupWait *m_wait = nullptr;
    // The blurred shadow, made again only when the size or the arrow moves.
    QImage m_shadow;
    QSize m_shadowSize;
    int m_shadowArrow = 0;
};
