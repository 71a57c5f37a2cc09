#pragma once
// Toolbar icon button and toolbar separator. The button draws its picture as
// a one-colour template icon tinted by its state (normal, hovered, pressed,
// selected, disabled, application in the background); a click released
// inside raises Action, and a switch stays selected after it.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "controls/ToolbarButtonBase.h"
#include <functional>

class MenuButton : public ToolbarButtonBase
{
    Q_OBJECT
public:
    explicit MenuButton(QWidget *parent = nullptr);
    // The design of a picture button of the window's bands: its picture,
    // no caption, not a label, nothing selected, no keyboard focus; a
    // switch or not, its picture drawn inverted or not.
    void designPicture(const QImage &picture, bool isSwitch = false, bool inverted = false);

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

    // At every paint with the colour the state gives; the owner may replace it.
    std::function<void(MenuButton *, QColor &)> ButtonColor;

signals:
    void Action(MenuButton *sender);
    void Open(MenuButton *sender);

protected:
    // Opening raises Open, then makes the icon mask from the picture.
    void opened(const QImage &backdrop) override;
    // A switch stays selected after its click.
    void clicked() override;
    void paintEvent(QPaintEvent *) override;

private:
    bool m_isSwitch = false;
    bool m_isLabelButton = false;
    bool m_isInvers = false;
    int m_selectionType = 0;
    QString m_caption;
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
