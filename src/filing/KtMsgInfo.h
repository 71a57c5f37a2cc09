#pragma once
// A modal window that shows one long read-only text under a title: the
// text extracted from a page file, or its keywords. It has no title bar:
// its header band is painted and the window is dragged by it; the body
// takes the colour of its text area, so the text blends into the window in
// either appearance.

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class KtMsgInfo : public QDialog
{
    Q_OBJECT
public:
    explicit KtMsgInfo(QWidget *parent = nullptr);

    // Fills and shows a new window over the main window (covered meanwhile);
    // returns when the user closed it.
    static void Display(const QString &title, const QString &text);
    // Tests take the window's content here instead of a window showing.
    static inline std::function<void(const QString &title, const QString &text)> shown;

    void setContent(const QString &title, const QString &text);
    QString title() const;
    QString text() const;
    // Whether a press drags the window: only over the header band.
    bool isMovable() const { return m_movable; }

    // The window's icon shape (binoculars over "ABC"), 128 × 128 pixels,
    // dark on transparent; drawn in the icon colour.
    static QImage iconShape();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    QPushButton *m_ok = nullptr;
    QPlainTextEdit *m_area = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_logo = nullptr;
    bool m_movable = false;
};
