#pragma once
// Page button of the preferences window's toolbar: an icon with a text under
// it and a rounded highlight while hovered, held or selected. It sizes its
// width to its text when it opens. A click released inside clears Selected
// and raises Action; the owner selects the button with Set.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class PrefButton : public QWidget
{
    Q_OBJECT
public:
    explicit PrefButton(QWidget *parent = nullptr);

    // The icon's artwork, taken when the button opens.
    void setPicture(const QImage &picture) { m_backdrop = picture; }
    const QImage &myPic() const { return m_myPic; }

    bool Selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; update(); }
    bool Over() const { return m_over; }
    bool Down() const { return m_down; }
    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; update(); }

    void Reset();
    void Set();

    // The opening step: the mask, the width from the text, then Open.
    // Runs by itself when the button is first polished.
    void open();

    // The text font, for measuring and painting.
    static QFont textFont();

    std::function<void(PrefButton *, QColor &)> ButtonColor;

signals:
    void Action(PrefButton *sender);
    void Open(PrefButton *sender);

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
    QString m_text;
    bool m_held = false;
    bool m_opened = false;
};
