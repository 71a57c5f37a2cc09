#pragma once
// The two picture controls of the About window: KtToolBadge, a clickable
// badge crediting the toolkit the program is built with (a hover wash;
// Action on a release inside), and KtBeta, the corner ribbon of a
// pre-release build, visible only when the release stage is not final.

#include <QImage>
#include <QWidget>

#include "controls/ClickTracker.h"

class KtToolBadge : public QWidget
{
    Q_OBJECT
public:
    explicit KtToolBadge(QWidget *parent = nullptr);

    const QImage &myPic() const { return m_myPic; }
    const QImage &myPicINV() const { return m_myPicINV; }
    bool Selected() const { return m_selected; }
    bool Over() const { return m_over; }

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QImage m_myPicINV;
    QImage m_myPic;
    bool m_selected = false;
    bool m_over = false;
    ClickTracker m_click;
};

class KtBeta : public QWidget
{
    Q_OBJECT
public:
    // releaseStage: the stage of the running build's version data
    // (KtBundleVersion::ReleaseStage, 3 = final release), decided once here.
    explicit KtBeta(int releaseStage, QWidget *parent = nullptr);

    const QImage &myPic() const { return m_myPic; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_myPic;
};
