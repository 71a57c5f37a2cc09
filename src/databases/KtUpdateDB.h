#pragma once
// The small floating window shown while an archive is upgraded: a dark
// rounded panel with a heading, a line asking for patience and a turning
// spinner, centred over the main window. It closes 1.25 s after SubClose.

#include <QPointer>
#include <QTimer>
#include <QWidget>

class KtSpinner;
class QLabel;

class KtUpdateDB : public QWidget
{
    Q_OBJECT
public:
    // The one window; created hidden when none exists.
    static KtUpdateDB *instance();
    static bool exists();

    // Closes the window 1250 ms later.
    void SubClose();

    QTimer TimerClose;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    KtSpinner *KtSpinner1 = nullptr;
    bool spinnerRunning() const;

    static QString Cons_Update();
    static QString Cons_UpdateMsg();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    KtUpdateDB();
    void TimerClose_Action();
    static QPointer<KtUpdateDB> s_instance;
};
