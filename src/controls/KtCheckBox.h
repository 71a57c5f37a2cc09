#pragma once
// A check box on a rounded translucent panel a little larger than the box and
// its caption: a click on the box or a release anywhere on the panel toggles
// it. Every set of Value raises Action once.

#include <QWidget>

class QCheckBox;

class KtCheckBox : public QWidget
{
    Q_OBJECT
public:
    explicit KtCheckBox(QWidget *parent = nullptr);

    bool Value() const { return m_value; }
    // Stores the value, shows it in the box and raises Action (also when the
    // value does not change).
    void setValue(bool value);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QCheckBox *CheckBox1() const { return m_checkBox; }
    bool Over() const { return m_over; }
    bool Pressed() const { return m_pressed; }

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QCheckBox *m_checkBox = nullptr;
    bool m_value = false;
    QString m_caption;
    bool m_over = false;
    bool m_pressed = false;
    bool m_held = false; // a press on the panel is under way
};
