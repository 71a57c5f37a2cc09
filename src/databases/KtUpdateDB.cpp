#include "databases/KtUpdateDB.h"

#include "controls/KtSpinner.h"
#include "app/MainWindowLink.h"
#include "texts/Languages.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

QPointer<KtUpdateDB> KtUpdateDB::s_instance;


QString KtUpdateDB::Cons_Update()
{
    return Languages::lookup(QStringLiteral("KtUpdateDB.Cons_Update"), QStringLiteral("Mise à jour de la base de données"));
}

QString KtUpdateDB::Cons_UpdateMsg()
{
    return Languages::lookup(QStringLiteral("KtUpdateDB.Cons_UpdateMsg"), QStringLiteral("merci de patienter..."));
}

KtUpdateDB *KtUpdateDB::instance()
{
    if (!s_instance)
        s_instance = new KtUpdateDB();
    return s_instance;
}

bool KtUpdateDB::exists()
{
    return !s_instance.isNull();
}

KtUpdateDB::KtUpdateDB()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString());

    TimerClose.setInterval(1250);
    TimerClose.setSingleShot(true);
    TimerClose.setTimerType(Qt::PreciseTimer);
    connect(&TimerClose, &QTimer::timeout, this, &KtUpdateDB::TimerClose_Action);

    Label2 = new QLabel(Cons_UpdateMsg(), this);
    Label2->setGeometry(20, 45, 206, 20);
    Label2->setStyleSheet(QStringLiteral("color: rgb(230,230,230); background: transparent;"));
    Label1 = new QLabel(Cons_Update(), this);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setPointSize(18);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    KtSpinner1 = new KtSpinner(this);
    // The heading keeps to one line: where its text needs more room than
    // 380 by 30, the panel grows by what is missing and the line below
    // moves with it. The spinner keeps clear of the heading's text: below
    // it when the text reaches over the spinner's place.
    const QSizeF text = QFontMetricsF(bold).size(Qt::TextSingleLine, Label1->text());
    const int textWidth = qCeil(text.width());
    const int wider = qMax(0, textWidth - 380), taller = qMax(0, qCeil(text.height()) - 30);
    Label1->setGeometry(20, 14, 380 + wider, 30 + taller);
    Label2->move(20, 45 + taller);
    const int spinnerX = 344 + wider;
    KtSpinner1->setGeometry(spinnerX, 20 + textWidth > spinnerX ? Label1->geometry().bottom() + 3 : 34 + taller, 32, 32);
    setFixedSize(420 + wider, qMax(100 + taller, KtSpinner1->geometry().bottom() + 15));
    // White like the labels: the panel is dark in either appearance.
    QPalette ink = KtSpinner1->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ink.setColor(group, QPalette::WindowText, Qt::white);
    KtSpinner1->setPalette(ink);
    KtSpinner1->ON();

    // Placed over the main window when it is on screen.
    if (const QWidget *main = MainWindowLink::window(); main && main->isVisible()) {
        const QRect f = main->geometry();
        move(f.left() + (f.width() - width()) / 2, qMax(35, f.top() - 100 + (f.height() - height()) / 2));
    }
}

bool KtUpdateDB::spinnerRunning() const
{
    return KtSpinner1->isOn();
}

void KtUpdateDB::SubClose()
{
    TimerClose.start();
}

void KtUpdateDB::TimerClose_Action()
{
    KtSpinner1->OFF();
    close();
}

void KtUpdateDB::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Transparency 75 of 255 is an opacity of 180.
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0, 0, width(), height()), 8, 8);
    p.fillPath(panel, QColor(32, 32, 32, 180));
    p.setPen(QColor(252, 252, 252, 180));
    p.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 8, 8);
}

void KtUpdateDB::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        MainWindowLink::hideMe(true);
    }
    QWidget::changeEvent(event);
}
