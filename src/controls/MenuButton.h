#pragma once
// Toolbar icon button and toolbar separator. The button draws its picture as
// a one-colour template icon tinted by its state (normal, hovered, pressed,
// selected, disabled, application in the background); a click released
// inside raises Action, and a switch stays selected after it.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class MenuButton : public QWidget
{
    Q_OBJECT
public:
    explicit MenuButton(QWidget *parent = nullptr);

    // The button's artwork: dark pixels form the icon. It is taken when the
    // button opens (its window is first shown); a picture given later is not
    // used.
    void setPicture(const QImage &picture) { m_backdrop = picture; }
    const QImage &myPic() const { return m_myPic; }

    bool Selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; update(); }
    bool Over() const { return m_over; }
    bool Down() const { return m_down; }
    bool isSwitch() const { return m_isSwitch; }
    void setIsSwitch(bool on) { m_isSwitch = on; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; update(); }
    bool isLabelButton() const { return m_isLabelButton; }
    void setIsLabelButton(bool on) { m_isLabelButton = on; update(); }
    // Marks kept for the owners; the button itself does not use them.
    int SelectionType() const { return m_selectionType; }
    void setSelectionType(int type) { m_selectionType = type; }
    bool isInvers() const { return m_isInvers; }
    void setIsInvers(bool on) { m_isInvers = on; }

    void Reset();
    void Set();

    // The opening step (Open, then the mask from the picture). Runs by
    // itself when the button is first polished; again it does nothing.
    void open();

    // At every paint with the colour the state gives; the owner may replace it.
    std::function<void(MenuButton *, QColor &)> ButtonColor;

signals:
    void Action(MenuButton *sender);
    void Open(MenuButton *sender);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QImage m_backdrop;
    QImage m_myPic;
    bool m_selected = false;
    bool m_over = false;
    bool m_down = false;
    bool m_isSwitch = false;
    bool m_isLabelButton = false;
    bool m_isInvers = false;
    int m_selectionType = 0;
    QString m_caption;
    bool m_held = false;
    bool m_opened = false;
};

// A one-pixel separator line shaded from light to darker grey.
class MenuSplitter : public QWidget
{
    Q_OBJECT
public:
    explicit MenuSplitter(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};
