#pragma once
// The program's search box: a rounded frame holding a borderless text field
// with a cue text, a magnifier at its left (a press asks for the search menu)
// and a clear icon at its right. The text never holds a line break.

#include <QImage>
#include <QWidget>
#include <functional>

class ControlCanvas;
class QLineEdit;
class QPainter;

class KtSearchField : public QWidget
{
    Q_OBJECT
public:
    explicit KtSearchField(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);
    void SetFocus();
    // Focus to the field, caret to the end, `text` appended.
    void AddText(const QString &text);

    bool UseSearchPlus() const { return m_useSearchPlus; }
    void setUseSearchPlus(bool on);
    bool UseMenu() const { return m_useMenu; }
    void setUseMenu(bool on);

    ControlCanvas *CanvasDelete() const { return m_canvasDelete; }
    QLineEdit *FieldSearch() const { return m_fieldSearch; }
    ControlCanvas *CanvasSearch() const { return m_canvasSearch; }

    bool isFocused() const { return m_isFocused; }
    bool mouseOver() const { return m_mouseOver; }
    bool mousePressed() const { return m_mousePressed; }

    // Draws `mask` tinted with `colour` at half its pixel size at x, y.
    static void DrawIcon(QPainter &g, const QImage &mask, const QColor &colour, int x, int y);
    static QImage NewMask(const QImage &picture);

    // Every key typed into the field but Escape; true consumes the key.
    std::function<bool(const QString &key)> KeyDown;

signals:
    void Delete();
    void Search();
    void Menu();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void changeEvent(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();
    void paintSearchIcon(QPainter &g);
    void paintDeleteIcon(QPainter &g);
    void applyFieldColours();

    ControlCanvas *m_canvasDelete = nullptr;
    QLineEdit *m_fieldSearch = nullptr;
    ControlCanvas *m_canvasSearch = nullptr;
    bool m_mouseOver = false;
    bool m_isFocused = false;
    bool m_mousePressed = false;
    int m_radius = 0;
    int m_penW = 0;
    QImage m_icSearch;
    QImage m_icDelete;
    bool m_useSearchPlus = false;
    bool m_useMenu = false;
};
