#pragma once
// The standard control kinds of the windows' designs, over Qt's widgets,
// with the events the designs bind: focus in and out, keys that the owner
// may take (the key as the one-character text of KeyCodes; true: taken, the
// control does not see it), text changes, a pop-up menu's rows with their
// tags, a combo box's drop-down button that the owner may take over, the
// mouse wheel over a text area and the mouse press on a push button.

#include "controls/PopupRow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

// A pop-up button choosing one of its rows; each row may carry a tag.
// Change follows every change of the chosen row; Open is raised once by the
// window when its controls are all built.
class PopupMenu : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    void AddRow(const QString &text, const QString &tag = QString());
    void AddSeparator();
    void setRows(const QList<PopupRow> &rows);
    QList<PopupRow> rows() const;
    void DeleteAllRows() { clear(); }
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index) { setCurrentIndex(index); }
    QString RowTag(int row) const;
    QString Text() const { return currentText(); }

signals:
    void Change();
    void Open();
};

// A one-line text entry.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    std::function<bool(const QString &key)> KeyDown;

signals:
    void GotFocus();
    void LostFocus();
    void TextChange();

protected:
    bool event(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// A one-line text entry with a drop-down button at its right end. A press
// on the button asks MouseDown first (x, y in the control); true: the owner
// took it and the rows do not drop down.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    QString Text() const { return currentText(); }
    void setText(const QString &text) { setEditText(text); }
    void AddRow(const QString &text) { addItem(text); }
    void showPopup() override;

    std::function<bool(const QString &key)> KeyDown;
    std::function<bool(int x, int y)> MouseDown;

signals:
    void GotFocus();
    void LostFocus();
    void TextChanged();

protected:
    // The line in the box has the box as its focus proxy: focus and keys
    // reach the box, which hands them on to the line.
    bool event(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A multi-line plain text entry; the Tab key moves the focus on.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }

    std::function<bool(const QString &key)> KeyDown;
    // x, y in the control; deltas in the controls' convention (positive to
    // the right and downwards); true: taken, the text does not scroll.
    std::function<bool(int x, int y, int dx, int dy)> MouseWheel;

signals:
    void GotFocus();
    void LostFocus();
    void TextChange();

protected:
    bool event(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
};

// A standard push button. A mouse press asks MouseDown first; true: the
// owner took it and the button is not pressed.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

    std::function<bool(int x, int y)> MouseDown;

signals:
    void Action();

protected:
    void mousePressEvent(QMouseEvent *e) override;
};
