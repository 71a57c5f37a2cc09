#pragma once
// The rename bubble: a small speech-bubble panel with a caption and one text
// field, embedded hidden in its owner window. PopUp() shows it with its
// arrow pointing at a spot, lets the user type a new name and returns
// "<id>|<name>" once the user confirms (Return, Enter, leaving the field) or
// gives up (Escape, a click outside, the window losing activation), which
// keep the name passed in.

#include <QImage>
#include <QPointer>
#include <QWidget>

class PopupWait;
class QLabel;
class QLineEdit;

class KtRename : public QWidget
{
    Q_OBJECT
public:
    explicit KtRename(QWidget *owner = nullptr);
    ~KtRename() override;

    // Shows the bubble so that its arrow tip points at (x, y + 2) in the
    // owner's coordinates, the arrow arrowOffset pixels right of the
    // bubble's centre, and waits (keeping the application responsive) until
    // it closes. Returns the id, "|" and the resulting name, as typed.
    QString PopUp(qint64 id, const QString &name, int x, int y, int arrowOffset);

    // Opacity of the bubble in percent (0 transparent, 100 opaque).
    void setAlphaValue(int percent);

    qint64 myID = -1;
    QString newName;
    bool myClose = false;
    qint64 arrowPos = 0;

    QLabel *Label1 = nullptr;
    QLineEdit *FieldName = nullptr;

signals:
    // The bubble has been hidden at the end of PopUp.
    void Closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeBubble();

    PopupWait *m_wait = nullptr;
    // The blurred shadow, made again only when the size or the arrow moves.
    QImage m_shadow;
    QSize m_shadowSize;
    qint64 m_shadowArrow = 0;
};
