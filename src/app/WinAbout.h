#pragma once
// The About window: the logo, the product name, the version with the
// processor kind of the build, a badge, the maker's web address as a link
// and the maker's notice. One instance at a time, shown modally by the
// About command; clicks on the link and the badge act only while the
// window is the active one.

#include <QDialog>
#include <QUrl>
#include <functional>

class KtToolBadge;
class KtBeta;
class QLabel;

class WinAbout : public QDialog
{
    Q_OBJECT
public:
    // The one instance, made on first use (it goes away when closed).
    static WinAbout *instance();

    explicit WinAbout(QWidget *parent = nullptr);
    ~WinAbout() override;

    // Texts of the window (French built in, others from the tables).
    static QString Cons_About(const QString &language = QString());
    static QString Cons_Copyright(const QString &language = QString());
    static QString Cons_AllRights(const QString &language = QString());

    // "Version 5.5.0 (240) - Intel" for the running build.
    static QString versionLine(const QString &fullVersion);
    // The suffix naming the processor the program was built for.
    static QString processorSuffix();
    // The maker's web site (host name only) and the badge's address.
    static QString webHost();
    // What the Help menu's web-site entry opens: the web address set when
    // the program is built, else the installed user guide of the user's
    // language (a file address).
    static QUrl webSiteUrl();
    // Opens it through opener, or else the desktop's browser or the guide's
    // viewer, telling the user when it cannot be opened (windows pass their
    // own seam for tests).
    static void openWebSite(const std::function<void(const QUrl &)> &opener = {});
    static QUrl badgeUrl();

    // Redraws the window and its badge.
    void Actualize();

    bool WinActive = false;

    QWidget *CanvasLogo = nullptr;
    QLabel *TextSoftware = nullptr;
    QLabel *LabelVersion = nullptr;
    KtToolBadge *KtToolBadge1 = nullptr;
    QLabel *TextWeb = nullptr;
    KtBeta *KtBeta1 = nullptr;
    QLabel *LabelCopyright = nullptr;
    QLabel *LabelAllRights = nullptr;

    // Opens a web address; the desktop's handler unless a test replaces it.
    std::function<void(const QUrl &)> openUrl;

    // The link's address: "https://" and the label's text.
    QUrl linkUrl() const;
    // The badge's action: opens its address while the window is active.
    void KtToolBadge1_Action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_placed = false;
};
