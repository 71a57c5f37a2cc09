#include "datepicker/KtCalender.h"

#include "app/BoxBlur.h"
#include "app/KtColor.h"
#include "app/PopupPanel.h"
#include "app/PopupWait.h"
#include "controls/ControlMath.h"
#include "controls/KeyCodes.h"
#include "datepicker/CalendarNames.h"

#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr int kCellLeft = 15;
constexpr int kCellTop = 70;
constexpr int kCellWidth = 34;
constexpr int kCellHeight = 25;
constexpr int kFadeMs = 20;
constexpr int kFadedIn = 98;  // opacity percent at the end of the fade-in

QRect cellRect(int index)
{
    return QRect(kCellLeft + kCellWidth * (index % 7), kCellTop + kCellHeight * (index / 7), kCellWidth,
                 kCellHeight);
}

// Label 6 stands one pixel further left than the step of the others.
QRect labelRect(int index)
{
    return QRect(index == 6 ? 217 : 14 + 34 * index, 53, 34, 12);
}

// The panel's corners, pointer arrow and body in a W x H area; with band
// true only the header band (down to 3 pixels above the first row of cells).
QPainterPath panelPath(int w, int h, int arrowPos, bool band)
{
    const double xr = std::max(w - 10, 120);
    const double yb = 5 + std::max(h - 15, 60);
    const double ax = std::trunc(w / 2.0 + arrowPos);
    QPainterPath path;
    path.moveTo(10, 31);
    path.arcTo(QRectF(10, 15, 32, 32), 180, -90);
    PopupWait::addPointer(path, ax, 15);
    path.arcTo(QRectF(xr - 32, 15, 32, 32), 90, -90);
    if (band) {
        path.lineTo(xr, 67);
        path.lineTo(10, 67);
    } else {
        path.arcTo(QRectF(xr - 32, yb - 32, 32, 32), 0, -90);
        path.arcTo(QRectF(10, yb - 32, 32, 32), 270, -90);
        path.lineTo(10, 31);
    }
    path.closeSubpath();
    return path;
}

struct CellColours {
    QColor paper, month, red, grey, ink, lightInk;
};

CellColours cellColours(bool dark)
{
    if (dark)
        return {KtColor::grey(16), KtColor::grey(32), KtColor::rgbt(255, 32, 32), KtColor::grey(128),
                KtColor::grey(252), KtColor::grey(255)};
    return {KtColor::grey(255), KtColor::grey(242), KtColor::rgbt(255, 32, 32), KtColor::grey(182),
            KtColor::grey(64), KtColor::grey(252)};
}

} // namespace

CanvasJour::CanvasJour(int index, QWidget *parent) : ControlCanvas(parent), Index(index)
{
    setObjectName(QStringLiteral("CanvasJour"));
}

LabelDay::LabelDay(int index, QWidget *parent) : QLabel(parent), Index(index)
{
    setObjectName(QStringLiteral("LabelDay"));
}

KtCalender::KtCalender(QWidget *parent) : QWidget(parent)
{
    PopupPanel::mark(this);
    // The frame: transparent, no background of its own, no focus of its own
    // (an owner that opens it makes it focusable), hidden until opened.
    resize(DesignWidth, DesignHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    hide();

    createControls0();
    createControls1();

    m_wait = new PopupWait(this);
    m_wait->closeRequested = [this]() { requestClose(); };
}

KtCalender::~KtCalender() = default;

// ---- design

void KtCalender::place(QWidget *child, const QRect &design)
{
    child->setGeometry(design);
    child->setFocusPolicy(Qt::NoFocus);
    m_design.emplace_back(child, design);
}

void KtCalender::makeCell(int index)
{
    auto *cell = new ::CanvasJour(index, this);
    place(cell, cellRect(index));
    cell->onPaint = [this, cell](QPainter &g) { CanvasJour_Paint(cell, g); };
    cell->onPress = [this, cell](QPointF at) { return CanvasJour_MouseDown(cell, at); };
    cell->onRelease = [this, cell](QPointF at) { CanvasJour_MouseUp(cell, at); };
    cell->onEnter = [this, cell]() { CanvasJour_MouseEnter(cell); };
    cell->onLeave = [this, cell]() { CanvasJour_MouseExit(cell); };
    m_cells[size_t(index)] = cell;
}

ControlCanvas *KtCalender::makeButton(const char *name, const QRect &design)
{
    auto *button = new ControlCanvas(this);
    button->setObjectName(QString::fromLatin1(name));
    place(button, design);
    button->onPaint = [this, button](QPainter &g) { Button_Paint(button, g); };
    button->onPress = [this, button](QPointF at) { return Button_MouseDown(button, at); };
    button->onRelease = [this, button](QPointF at) { Button_MouseUp(button, at); };
    button->onEnter = [this, button]() { Button_MouseEnter(button); };
    button->onLeave = [this, button]() { Button_MouseExit(button); };
    return button;
}

// The first half of the children: the fade-out timer, most of the grid and
// the four arrows.
void KtCalender::createControls0()
{
    m_timerClose = new QTimer(this);
    m_timerClose->setObjectName(QStringLiteral("TimerClose"));
    m_timerClose->setInterval(kFadeMs);
    connect(m_timerClose, &QTimer::timeout, this, &KtCalender::TimerClose_Action);

    for (int i = 28; i <= 34; ++i)
        makeCell(i);
    for (int i = 40; i >= 35; --i)
        makeCell(i);
    makeCell(41);

    m_buttonLeftB = makeButton("ButtonLeftB", QRect(180, 28, 12, 22));
    m_buttonRightB = makeButton("ButtonRightB", QRect(238, 28, 12, 22));
    m_buttonRightS = makeButton("ButtonRightS", QRect(226, 32, 8, 14));
    m_buttonLeftS = makeButton("ButtonLeftS", QRect(198, 32, 8, 14));

    for (int i = 1; i <= 6; ++i)
        makeCell(i);
    for (int i = 12; i >= 8; --i)
        makeCell(i);
}

// The second half: the rest of the grid, the weekday labels, the today
// button and the fade-in timer.
void KtCalender::createControls1()
{
    makeCell(7);
    makeCell(13);
    for (int i = 14; i <= 20; ++i)
        makeCell(i);
    for (int i = 26; i >= 21; --i)
        makeCell(i);
    makeCell(27);

    QFont small = font();
    small.setPixelSize(10);
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, KtColor::grey(191));
    for (int i = 0; i < 7; ++i) {
        auto *label = new ::LabelDay(i, this);
        label->setText(CalendarNames::weekday(i));
        place(label, labelRect(i));
        label->setFont(small);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setPalette(grey);
        label->setAutoFillBackground(false);
        label->setWordWrap(false);
        m_labels[size_t(i)] = label;
    }

    makeCell(0);

    m_buttonToDay = makeButton("ButtonToDay", QRect(212, 35, 8, 8));

    m_timerStart = new QTimer(this);
    m_timerStart->setObjectName(QStringLiteral("TimerStart"));
    m_timerStart->setInterval(kFadeMs);
    connect(m_timerStart, &QTimer::timeout, this, &KtCalender::TimerStart_Action);
}

::CanvasJour *KtCalender::CanvasJour(int index) const
{
    return index >= 0 && index < CalendarMonth::CellCount ? m_cells[size_t(index)] : nullptr;
}

::LabelDay *KtCalender::LabelDay(int index) const
{
    return index >= 0 && index < 7 ? m_labels[size_t(index)] : nullptr;
}

void KtCalender::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int dx = width() - DesignWidth;
    const int dy = height() - DesignHeight;
    for (const auto &[child, design] : m_design)
        child->move(design.x() + dx, design.y() + dy);
}

// ---- names

#define VELLUMRY_CALENDAR_DAY(n)                                                                   \
    QString KtCalender::Cons_D##n(const QString &language) { return CalendarNames::weekday(n, language); }
#define VELLUMRY_CALENDAR_MONTH(n)                                                                 \
    QString KtCalender::Cons_M##n(const QString &language) { return CalendarNames::month(n, language); }
VELLUMRY_CALENDAR_DAY(0)
VELLUMRY_CALENDAR_DAY(1)
VELLUMRY_CALENDAR_DAY(2)
VELLUMRY_CALENDAR_DAY(3)
VELLUMRY_CALENDAR_DAY(4)
VELLUMRY_CALENDAR_DAY(5)
VELLUMRY_CALENDAR_DAY(6)
VELLUMRY_CALENDAR_MONTH(1)
VELLUMRY_CALENDAR_MONTH(2)
VELLUMRY_CALENDAR_MONTH(3)
VELLUMRY_CALENDAR_MONTH(4)
VELLUMRY_CALENDAR_MONTH(5)
VELLUMRY_CALENDAR_MONTH(6)
VELLUMRY_CALENDAR_MONTH(7)
VELLUMRY_CALENDAR_MONTH(8)
VELLUMRY_CALENDAR_MONTH(9)
VELLUMRY_CALENDAR_MONTH(10)
VELLUMRY_CALENDAR_MONTH(11)
VELLUMRY_CALENDAR_MONTH(12)
#undef VELLUMRY_CALENDAR_DAY
#undef VELLUMRY_CALENDAR_MONTH

// ---- life cycle

std::optional<QDateTime> KtCalender::PopUp(const QDate &date, int x, int y, int arrow, int tag)
{
    return PopUp(date.isValid() ? date.startOfDay() : QDateTime(), x, y, arrow, tag);
}

std::optional<QDateTime> KtCalender::PopUp(const QDateTime &date, int x, int y, int arrow, int tag)
{
    // A fade-out still running from the last close is cut short.
    m_timerClose->stop();
    Tag = tag;
    // The picker's own copy: the arrows and the today button move it, never
    // the caller's date.
    CalDate = CalendarMonth::openingDate(date, QDate::currentDate());
    SelDay = CalDate->date().dayOfYear();
    SelYear = CalDate->date().year();
    SubCalender();
    arrowPos = arrow;
    setGeometry(x - DesignWidth / 2 - arrowPos, y, DesignWidth, DesignHeight);
    alphaValue = 0;
    setAlphaValue(0);
    // The control that had the keyboard focus (the date field) gets it back
    // when the picker closes still holding it.
    QPointer<QWidget> opener = window()->focusWidget();
    if (opener == this)
        opener = nullptr;
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    RetDate.reset();
    myClose = false;
    isOver = false;
    MouseOver = nullptr;
    m_held = nullptr;
    m_timerStart->start();

    switch (m_wait->wait()) {
    case PopupWait::End::Gone:
        return std::nullopt;
    case PopupWait::End::TakenOver:
        // A later PopUp owns the picker now: its date is not this caller's.
        return std::nullopt;
    case PopupWait::End::Finished:
        break;
    }
    m_timerStart->stop();
    m_timerClose->start();
    // Closed by Escape, a day or a press on no control: the fading picker
    // would otherwise take the focus away with it, and no key would reach
    // the window. A press on a control has given it the focus already.
    QWidget *held = window()->focusWidget();
    if (opener && (held == this || isAncestorOf(held)) && opener->isVisible() && opener->isEnabled())
        opener->setFocus(Qt::OtherFocusReason);
    return RetDate;
}

void KtCalender::requestClose()
{
    myClose = true;
    m_wait->finish();
}

void KtCalender::Hide()
{
    if (!isVisible())
        return;
    m_timerStart->stop();
    m_timerClose->start();
    if (m_wait->isWaiting())
        requestClose();
}

void KtCalender::setAlphaValue(int percent)
{
    PopupWait::setOpacityPercent(this, percent);
    // Faded in, the panel paints itself straight onto the window: blended
    // through the opacity effect, the form below showed through the day
    // grid far more than the 2 percent that 98 leaves (seen on X displays).
    // The effect keeps the percent and blends every step of the fades.
    if (QGraphicsEffect *effect = graphicsEffect())
        effect->setEnabled(percent < kFadedIn);
}

void KtCalender::TimerStart_Action()
{
    alphaValue += 30;
    if (alphaValue > 90)
        alphaValue = 98;
    setAlphaValue(alphaValue);
    if (alphaValue == 98)
        m_timerStart->stop();
}

void KtCalender::TimerClose_Action()
{
    alphaValue -= 30;
    if (alphaValue < 40)
        alphaValue = 0;
    setAlphaValue(alphaValue);
    if (alphaValue == 0) {
        m_timerClose->stop();
        hide();
        emit Closed();
    }
}

void KtCalender::SubCalender()
{
    if (!CalDate)
        return;
    const CalendarMonth::Month month =
        CalendarMonth::fill(*CalDate, SelDay, SelYear, QDate::currentDate(), FirstDayOfWeek);
    Items = month.items;
    Month = month.title;
    for (int i = 0; i < 7 && i < month.labels.size(); ++i)
        m_labels[size_t(i)]->setText(month.labels.at(i));
    for (auto *cell : m_cells)
        cell->update();
    update();
}

// ---- the picker's own events

void KtCalender::keyPressEvent(QKeyEvent *event)
{
    if (Keys::code(event->key(), event->text()) == Keys::Escape) {
        requestClose();
        event->accept();
        return;
    }
    event->ignore();
}

void KtCalender::wheelEvent(QWheelEvent *event)
{
    // The wheel never reaches what lies under the picker.
    update();
    event->accept();
}

void KtCalender::mousePressEvent(QMouseEvent *event)
{
    // A press on the background, a label or the title stays with the picker.
    event->accept();
}

void KtCalender::enterEvent(QEnterEvent *)
{
    isOver = true;
}

void KtCalender::leaveEvent(QEvent *)
{
    isOver = false;
}

void KtCalender::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    requestClose();
}

void KtCalender::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const bool dark = KtColor::KtdarkMode();
    const QPainterPath outline = panelPath(w, h, arrowPos, false);
    const QPainterPath band = panelPath(w, h, arrowPos, true);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_shadow.isNull() || m_shadowSize != size() || m_shadowArrow != arrowPos) {
        // Three box passes of 4 pixels: a soft edge about 12 pixels wide.
        m_shadow = BoxBlur::shadow(outline, size(), KtColor::grey(32, 128), 4, 3);
        m_shadowSize = size();
        m_shadowArrow = arrowPos;
    }
    p.drawImage(QPoint(0, 0), m_shadow);
    p.fillPath(outline, dark ? KtColor::grey(16) : KtColor::grey(255));
    p.fillPath(band, KtColor::grey(32, 32));
    p.setPen(QPen(dark ? KtColor::grey(172, 128) : KtColor::grey(32, 192), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    // The title: black, then white one pixel higher, on the band.
    QFont title = font();
    title.setBold(true);
    title.setPixelSize(15);
    p.setFont(title);
    const int left = cellRect(0).left() + 4;
    const int baseline = m_buttonLeftB->geometry().top() + 18;
    p.setPen(Qt::black);
    p.drawText(QPointF(left, baseline), Month);
    p.setPen(Qt::white);
    p.drawText(QPointF(left, baseline - 1), Month);
}

// ---- day cells

void KtCalender::CanvasJour_Paint(::CanvasJour *cell, QPainter &g)
{
    const CalendarMonth::Row &row = Items[size_t(cell->Index)];
    const QString &state = row[CalendarMonth::State];
    if (state.isEmpty())
        return;
    const CellColours c = cellColours(KtColor::KtdarkMode());
    const QRectF area(0, 0, cell->width(), cell->height());
    const bool today = row[CalendarMonth::Today] == QLatin1String("X");

    bool bold = true;
    QColor number;
    if (m_held == cell && MouseOver == cell) {
        g.fillRect(area, state == QLatin1String("0") ? c.paper : c.month);
        g.setPen(Qt::NoPen);
        g.setBrush(c.grey);
        g.drawEllipse(area);
        number = c.lightInk;
    } else if (state == QLatin1String("0")) {
        g.fillRect(area, c.paper);
        bold = today;
        number = today ? c.lightInk : c.grey;
    } else if (state == QLatin1String("1")) {
        g.fillRect(area, c.month);
        g.setPen(Qt::NoPen);
        g.setBrush(c.red);
        g.drawEllipse(area);
        number = c.lightInk;
    } else if (state == QLatin1String("2")) {
        g.fillRect(area, c.month);
        number = today ? c.red : c.ink;
    } else {
        return;
    }

    QFont f = cell->font();
    f.setBold(bold);
    g.setFont(f);
    const QString &text = row[CalendarMonth::Day];
    const double textWidth = std::trunc(QFontMetricsF(f).horizontalAdvance(text));
    g.setPen(number);
    g.drawText(QPointF(std::trunc((cell->width() - textWidth) / 2), 18), text);
}

bool KtCalender::CanvasJour_MouseDown(::CanvasJour *cell, QPointF)
{
    MouseOver = cell;
    m_held = cell;
    cell->update();
    return true;
}

void KtCalender::CanvasJour_MouseUp(::CanvasJour *cell, QPointF at)
{
    if (ControlMath::insideStrict(at.x(), at.y(), cell->width(), cell->height()) && CalDate) {
        // A cell outside the covered years has no key and chooses nothing.
        if (const auto chosen = CalendarMonth::dateOfKey(Items[size_t(cell->Index)][CalendarMonth::Key])) {
            RetDate = chosen;
            requestClose();
        }
    }
    MouseOver = nullptr;
    m_held = nullptr;
    cell->update();
}

void KtCalender::CanvasJour_MouseEnter(::CanvasJour *cell)
{
    MouseOver = cell;
}

void KtCalender::CanvasJour_MouseExit(::CanvasJour *)
{
    MouseOver = nullptr;
}

// ---- header buttons

void KtCalender::Button_Paint(ControlCanvas *button, QPainter &g)
{
    g.setPen(Qt::NoPen);
    g.setBrush(MouseOver == button ? KtColor::grey(252) : KtColor::grey(202));
    const int w = button->width();
    const int h = button->height() / 2;
    if (button == m_buttonToDay) {
        g.drawEllipse(QRectF(0, 0, button->width(), button->height()));
    } else if (button == m_buttonLeftB || button == m_buttonLeftS) {
        const QPointF tip[] = {{0, double(h)}, {w - 1.0, 0}, {double(w), 0}, {double(w), 2.0 * h}, {w - 1.0, 2.0 * h}};
        g.drawPolygon(tip, 5);
    } else {
        const QPointF tip[] = {{0, 0}, {1, 0}, {double(w), double(h)}, {1, 2.0 * h}, {0, 2.0 * h}};
        g.drawPolygon(tip, 5);
    }
}

bool KtCalender::Button_MouseDown(ControlCanvas *button, QPointF)
{
    MouseOver = button;
    button->update();
    return true;
}

void KtCalender::Button_MouseUp(ControlCanvas *button, QPointF at)
{
    if (ControlMath::insideStrict(at.x(), at.y(), button->width(), button->height()) && CalDate) {
        using CalendarMonth::Step;
        if (button == m_buttonToDay)
            CalDate = QDateTime::currentDateTime();
        else if (button == m_buttonLeftB)
            CalDate = CalendarMonth::step(*CalDate, Step::YearBack);
        else if (button == m_buttonLeftS)
            CalDate = CalendarMonth::step(*CalDate, Step::MonthBack);
        else if (button == m_buttonRightS)
            CalDate = CalendarMonth::step(*CalDate, Step::MonthForward);
        else if (button == m_buttonRightB)
            CalDate = CalendarMonth::step(*CalDate, Step::YearForward);
        SubCalender();
    }
    MouseOver = nullptr;
    button->update();
}

void KtCalender::Button_MouseEnter(ControlCanvas *button)
{
    MouseOver = button;
    button->update();
}

void KtCalender::Button_MouseExit(ControlCanvas *button)
{
    MouseOver = nullptr;
    button->update();
}
