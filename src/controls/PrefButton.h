#pragma once
// Page button of the preferences window's toolbar: an icon with a text under
// it and a rounded highlight while hovered, held or selected. It sizes its
// width to its text when it opens. A click released inside clears Selected
// and raises Action; the owner selects the button with Set.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "controls/ToolbarButtonBase.h"
#include <functional>

class PrefButton : public ToolbarButtonBase
{
    Q_OBJECT
public:
    explicit PrefButton(QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; update(); }
    // The text font, for measuring and painting.
    static QFont textFont();

    std::function<void(PrefButton *, QColor &)> ButtonColor;

signals:
    void Action(PrefButton *sender);
    void Open(PrefButton *sender);

protected:
    // Opening makes the mask, sizes the width to the text, then raises Open.
    void opened(const QImage &backdrop) override;
    // A click clears Selected; the owner selects the button with Set.
    void clicked() override;
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};
