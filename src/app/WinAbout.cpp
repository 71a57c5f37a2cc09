/*
 * Builds the fixed-size About dialog and opens its two addresses. instance() keeps one window that
 * deletes itself on closing; the constructor places the children at fixed positions and fills in
 * their texts. Activation changes set WinActive, which gates the clicks on the link and the badge.
 * Both clicks go through the replaceable openUrl, whose default sends the site address on to
 * openWebSite(), so that a local guide and a web address each get their own way of opening.
 */
#include "app/WinAbout.h"

#include "app/App.h"
#include "app/KtBundleVersion.h"
#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtModuleServices.h"
#include "controls/KtBadges.h"
#include "app/MainWindowLink.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "texts/Pictures.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <memory>

namespace {

// Becomes null by itself when the closed window is deleted, so the next instance() call makes a
// new one instead of using a dangling pointer.
QPointer<WinAbout> g_instance;

// The logo, stretched over its whole area.
class LogoCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage logo = Pictures::PicLogo();
        if (logo.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fills the whole rectangle whatever the picture's proportions; the canvas is square, 192
        // by 192.
        p.drawImage(rect(), logo);
    }
};


QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // Looked-up texts are shown literally; a "<" in one is not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setText(text);
    return label;
}

} // namespace

WinAbout *WinAbout::instance()
{
    if (!g_instance) {
        g_instance = new WinAbout;
        g_instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_instance;
}

QString WinAbout::Cons_About(const QString &language)
{
    return Languages::lookup(QStringLiteral("WinAbout.Cons_About"), QStringLiteral("A propos de ..."), language);
}

QString WinAbout::Cons_Copyright(const QString &language)
{
    return Languages::lookup(QStringLiteral("WinAbout.Cons_Copyright"),
                             QStringLiteral("Copyright © 2026 Tervox Software"), language);
}

QString WinAbout::Cons_AllRights(const QString &language)
{
    return Languages::lookup(QStringLiteral("WinAbout.Cons_AllRights"), QStringLiteral("Tous droits réservés."),
                             language);
}

// Chosen when the program is compiled, not from the machine it runs on. An ARM build for Linux,
// for example, takes the last branch and gives " - arm64".
QString WinAbout::processorSuffix()
{
#if defined(Q_PROCESSOR_X86_64)
    return QStringLiteral(" - Intel");
#elif defined(Q_PROCESSOR_ARM_64) && defined(Q_OS_MACOS)
    return QStringLiteral(" - Apple Silicon");
#else
    return QStringLiteral(" - ") + QSysInfo::buildCpuArchitecture();
#endif
}

QString WinAbout::versionLine(const QString &fullVersion)
{
    return QStringLiteral("Version ") + fullVersion + processorSuffix();
}

QString WinAbout::webHost()
{
    // The link names the web site when one is set at build time, else the
    // installed user guide it opens in its place.
    const QUrl site = webSiteUrl();
    // Shows the host alone, without scheme or path. An address in which no host can be parsed
    // falls through to the help text, as a local file does.
    if (!site.isLocalFile() && !site.host().isEmpty())
        return site.host();
    return Languages::forDisplay(Languages::Cons_HelpItem());
}

QUrl WinAbout::webSiteUrl()
{
    // The macro must be a string literal, since QStringLiteral adds a prefix to it. An empty one
    // selects the guide.
    const QString site = QStringLiteral(VELLUMRY_WEB_SITE);
    if (!site.isEmpty())
        return QUrl(site);
    // A file address, which webHost() and openWebSite() recognise with isLocalFile().
    return QUrl::fromLocalFile(
        QDir(KtModule::ResourcesPath()).filePath(KtModule::UserGuideFile(Languages::Cons_Lang(QString()))));
}

void WinAbout::openWebSite(const std::function<void(const QUrl &)> &opener)
{
    const QUrl site = webSiteUrl();
    // A given opener replaces both ways below and gets the address even when it is a local file.
    if (opener)
        opener(site);
    else if (site.isLocalFile())
        KtModule::KtUserGuide();   // tells the user when the guide cannot be opened
    else
        QDesktopServices::openUrl(site);
}

QUrl WinAbout::badgeUrl()
{
    return QUrl(QStringLiteral("https://www.qt.io/"));
}

WinAbout::WinAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WinAbout"));
    setFixedSize(540, 200);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(false);

    CanvasLogo = new LogoCanvas(this);
    CanvasLogo->setObjectName(QStringLiteral("CanvasLogo"));
    CanvasLogo->setGeometry(10, 0, 192, 192);
    CanvasLogo->setFocusPolicy(Qt::NoFocus);

    TextSoftware = makeLabel(this, "TextSoftware", QRect(220, 0, 310, 50), QStringLiteral("Tervox Vellumry"));
    QFont big = TextSoftware->font();
    big.setPixelSize(32); // 32 points of the layout, one pixel each
    big.setBold(true);
    TextSoftware->setFont(big);

    // The running build's version data: its version line and its stage.
    const std::shared_ptr<const KtBundleVersion> version =
        App::KtVersion ? App::KtVersion : std::make_shared<const KtBundleVersion>();
    // version is not null here: without App::KtVersion a default-constructed one stands in, so
    // this label and the stage badge can read it.
    LabelVersion = makeLabel(this, "LabelVersion", QRect(220, 40, 310, 20),
                             versionLine(version->FullVersion()));

    KtToolBadge1 = new KtToolBadge(this);
    KtToolBadge1->setObjectName(QStringLiteral("KtToolBadge1"));
    KtToolBadge1->setGeometry(220, 90, 100, 39);
    connect(KtToolBadge1, &KtToolBadge::Action, this, [this]() { KtToolBadge1_Action(); });

    TextWeb = makeLabel(this, "TextWeb", QRect(220, 135, 180, 20), webHost());
    QPalette linkPalette = TextWeb->palette();
    linkPalette.setColor(QPalette::WindowText, KtColor::KtlinkColor());
    TextWeb->setPalette(linkPalette);
    TextWeb->setToolTip(linkUrl().toString());
    TextWeb->setCursor(Qt::PointingHandCursor);
    // A plain-text QLabel has no click signal, so eventFilter() makes the click out of the label's
    // mouse events.
    TextWeb->installEventFilter(this);

    LabelCopyright = makeLabel(this, "LabelCopyright", QRect(220, 160, 310, 18),
                               Languages::forDisplay(Cons_Copyright()));
    LabelAllRights = makeLabel(this, "LabelAllRights", QRect(220, 178, 310, 18),
                               Languages::forDisplay(Cons_AllRights()));
    for (QLabel *small : {LabelCopyright, LabelAllRights}) {
        QFont f = small->font();
        // A 10 point font becomes 8.5 points. This counts on a font sized in points, as
        // pointSizeF() is -1 for one sized in pixels.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        small->setFont(f);
    }

    KtBeta1 = new KtBeta(version->ReleaseStage(), this);
    KtBeta1->setObjectName(QStringLiteral("KtBeta1"));
    // Ends flush with the right edge (444 + 96 = 540) and overlaps the title label, which reaches
    // x = 530. Made after that label, it is stacked above it.
    KtBeta1->setGeometry(444, 0, 96, 96);

    setWindowTitle(Languages::forDisplay(Cons_About()));

    // The site address is worked out again at each click and compared, so only other addresses,
    // such as the badge's, go straight to the desktop. The null opener makes openWebSite() choose
    // the way itself and keeps it from calling back here.
    openUrl = [](const QUrl &url) {
        if (url == webSiteUrl())
            openWebSite(nullptr); // a guide that cannot be opened is told
        else
            QDesktopServices::openUrl(url);
    };
}

WinAbout::~WinAbout() = default;

QUrl WinAbout::linkUrl() const
{
    return webSiteUrl();
}

void WinAbout::Actualize()
{
    // update() only schedules a repaint, so calls that follow closely are merged into one.
    update();
    KtToolBadge1->update();
}

void WinAbout::KtToolBadge1_Action()
{
    if (WinActive && openUrl)
        openUrl(badgeUrl());
}

void WinAbout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background is drawn here because automatic filling is switched off in the constructor.
    p.fillRect(rect(), KtColor::KtdarkMode() ? KtColor::KtwindowBackgroundColor() : QColor(255, 255, 255));
}

void WinAbout::showEvent(QShowEvent *event)
{
    // Placed at the first show only; showing the same window again leaves it where the user moved
    // it.
    if (!m_placed) {
        m_placed = true;
        KtModule::KtShowWithinMain(this, false);
    }
    QDialog::showEvent(event);
}

void WinAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            MainWindowLink::hideMe(true);
            WinActive = true;
        } else {
            WinActive = false;
        }
        // Comes after WinActive is set, so the repaint it schedules sees the new state.
        Actualize();
    }
    QDialog::changeEvent(event);
}

void WinAbout::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Needs KtToolBadge1. The constructor sets the size before the badge exists, but Qt holds back
    // the resize event of a hidden widget until it is shown, when the badge is there.
    Actualize();
}

bool WinAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TextWeb) {
        if (event->type() == QEvent::MouseButtonPress)
            return true; // the release comes to the label
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPointF p = static_cast<QMouseEvent *>(event)->position();
            // The label that got the press also gets the release, even with the pointer outside
            // it, so dragging off cancels the click. On the 180 by 20 label, x must lie between 0
            // and 180 and y between 0 and 20, edges excluded.
            const bool inside = p.x() > 0 && p.x() < TextWeb->width() && p.y() > 0 && p.y() < TextWeb->height();
            if (WinActive && inside && openUrl)
                openUrl(linkUrl());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
