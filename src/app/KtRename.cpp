#include "app/KtRename.h"

#include "app/BoxBlur.h"
#include "app/KtColor.h"
#include "app/PopupPanel.h"
#include "app/PopupWait.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The bubble's outline in a W x H area: body from x 10 to R and y 14 to
// B + 4 with corners of radius 8, an arrow 12 pixels high centred on A.
QPainterPath bubblePath(int w, int h, qint64 arrowPos)
{
    const double r = std::max(w - 10, 120);
    const double b = std::max(h - 14, 60);
    const double a = std::trunc(w / 2.0 + arrowPos);
    QPainterPath path;
    path.moveTo(10, 22);
    path.arcTo(QRectF(10, 14, 16, 16), 180, -90);
    PopupWait::addPointer(path, a, 14);
    path.lineTo(r - 8, 14);
    path.arcTo(QRectF(r - 16, 14, 16, 16), 90, -90);
    path.lineTo(r, b - 4);
    path.arcTo(QRectF(r - 16, b - 12, 16, 16), 0, -90);
    path.lineTo(18, b + 4);
    path.arcTo(QRectF(10, b - 12, 16, 16), 270, -90);
    path.closeSubpath();
    return path;
}

} // namespace

KtRename::KtRename(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("KtRename1"));
    PopupPanel::mark(this);
    resize(260, 90);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 20, 220, 20);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(Languages::forDisplay(Languages::Cons_RenameField(QString())));

    FieldName = new QLineEdit(this);
    FieldName->setObjectName(QStringLiteral("FieldName"));
    FieldName->setGeometry(20, 45, 220, 22);
    FieldName->setMaxLength(24);
    FieldName->installEventFilter(this);

    setTabOrder(FieldName, Label1);
    hide();

    // A click outside and the window or the application losing activation
    // give up.
    m_wait = new PopupWait(this);
    m_wait->closeRequested = [this]() { closeBubble(); };
}

KtRename::~KtRename() = default;

void KtRename::setAlphaValue(int percent)
{
    PopupWait::setOpacityPercent(this, percent);
}

QString KtRename::PopUp(qint64 id, const QString &name, int x, int y, int arrowOffset)
{
    myID = id;
    FieldName->setText(name);
    newName = name;
    move(static_cast<int>(std::trunc(x - width() / 2.0 - arrowOffset)), y);
    arrowPos = arrowOffset;
    show();
    raise();
    FieldName->setFocus(Qt::OtherFocusReason);
    FieldName->selectAll();
    myClose = false;

    // The caller may lose its window while the wait runs: the answer is then
    // the name passed in.
    if (m_wait->wait() == PopupWait::End::Gone)
        return QString::number(id) + QLatin1Char('|') + name;
    hide();
    emit Closed();
    return QString::number(myID) + QLatin1Char('|') + newName;
}

void KtRename::closeBubble()
{
    myClose = true;
    m_wait->finish();
}

bool KtRename::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FieldName) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                newName = FieldName->text();
                closeBubble();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                closeBubble();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field confirms what was typed, but only while the
            // bubble is open: the focus it loses when Escape hides it must
            // not turn the cancel into a confirmation.
            if (!myClose && isVisible()) {
                newName = FieldName->text();
                closeBubble();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    return QWidget::eventFilter(watched, event);
}

void KtRename::mousePressEvent(QMouseEvent *event)
{
    // A press on the bubble stays with it.
    event->accept();
}

void KtRename::paintEvent(QPaintEvent *)
{
    const bool dark = KtColor::KtdarkMode();
    const QPainterPath path = bubblePath(width(), height(), arrowPos);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_shadow.isNull() || m_shadowSize != size() || m_shadowArrow != arrowPos) {
        // Three box passes of 4 pixels: a soft edge about 12 pixels wide.
        m_shadow = BoxBlur::shadow(path, size(), KtColor::grey(32, 128), 4, 3);
        m_shadowSize = size();
        m_shadowArrow = arrowPos;
    }
    p.drawImage(QPoint(0, 4), m_shadow);
    p.fillPath(path, dark ? KtColor::grey(16) : KtColor::grey(255));
    p.setPen(QPen(dark ? KtColor::grey(172, 128) : KtColor::grey(32, 128), 1));
    p.drawPath(path);
}
