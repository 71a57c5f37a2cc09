#pragma once
// What the toolbar's icon buttons share: the artwork taken when the button
// opens, the hover / held / selected states, and the click rule (an action
// only on a release strictly inside the button after a press on it).

#include "controls/ClickTracker.h"

#include <QImage>
#include <QWidget>

class ToolbarButtonBase : public QWidget
{
public:
    explicit ToolbarButtonBase(QWidget *parent = nullptr);

    // The button's artwork: dark pixels form the icon. It is taken when the
    // button opens (its window is first shown); a picture given later is not
    // used.
    void setPicture(const QImage &picture) { m_backdrop = picture; }
    const QImage &myPic() const { return m_myPic; }
    bool Selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; update(); }
    bool Over() const { return m_over; }
    bool Down() const { return m_down; }

    void Reset();
    void Set();
    // The opening step; runs by itself when the button is first polished,
    // and again does nothing.
    void open();

protected:
    // The button's own opening work, given the artwork handed in before.
    virtual void opened(const QImage &backdrop) = 0;
    // A click was released inside: set the selection and raise Action.
    virtual void clicked() = 0;

    bool event(QEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

    QImage m_myPic;
    bool m_selected = false;
    bool m_over = false;
    bool m_down = false;

private:
    QImage m_backdrop;
    ClickTracker m_click;
    bool m_opened = false;
};
