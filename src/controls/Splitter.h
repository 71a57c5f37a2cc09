#pragma once
// The two controls that move the border between the main window's left column
// and its pages sideways, between PosMin and PosMax: Splitter, a small grip of
// three lines, and VSplit, the separator line itself, which also keeps key,
// wheel, context-menu and drop events from reaching its owner. Both follow
// the pointer with the same rule (ControlMath::SplitterDrag) and show the
// east-west cursor while the pointer is over them.

#include <QWidget>

#include "controls/ControlMath.h"

class SplitterBase : public QWidget
{
    Q_OBJECT
public:
    explicit SplitterBase(QWidget *parent = nullptr);

    int PosMin() const { return m_drag.posMin; }
    void setPosMin(int x) { m_drag.posMin = x; }
    int PosMax() const { return m_drag.posMax; }
    void setPosMax(int x) { m_drag.posMax = x; }
    const ControlMath::SplitterDrag &dragState() const { return m_drag; }

signals:
    // During a drag, right after the control's left edge changed.
    void Moved();
    // At every release of the mouse button on the control.
    void Finisch();

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    // The pointer's x relative to the left edge of the area the control's
    // own position is measured in (its parent).
    int pointerX(const QMouseEvent *e) const;

    ControlMath::SplitterDrag m_drag;
    bool m_held = false;
};

class Splitter : public SplitterBase
{
    Q_OBJECT
public:
    explicit Splitter(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

class VSplit : public SplitterBase
{
    Q_OBJECT
public:
    explicit VSplit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void keyReleaseEvent(QKeyEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;
    void dragEnterEvent(QDragEnterEvent *) override;
    void dragMoveEvent(QDragMoveEvent *) override;
    void dragLeaveEvent(QDragLeaveEvent *) override;
    void dropEvent(QDropEvent *) override;
};
