#pragma once
// The tag-entry control: the tags of one document as chips in lines that
// wrap at the control's width, followed by the text being typed and a
// blinking caret. Return makes the typed text a tag, Backspace and Delete
// remove selected chips (a first Backspace on an empty entry selects the
// last chip), a press selects the chip under the pointer (Ctrl toggles),
// Ctrl+A and Ctrl+D select all and none, Ctrl+V puts the clipboard's text in
// the entry and a double-click gives a chip's text back to the entry. The
// control moves its height to fit its lines in small steps.
//
// One widget over a TagEntryModel: it takes the keyboard focus (Tab
// reaches its key handler first), lays its chips out whenever the tags, the
// typed text, the edit mode or its size change, and paints that layout.
// Its owner hears it through the signals and the two hooks below.

#include "tags/TagEntryModel.h"

#include <QWidget>

#include <functional>

class QTimer;

class KtTags : public QWidget
{
    Q_OBJECT
public:
    explicit KtTags(QWidget *parent = nullptr);
    ~KtTags() override;

    // Design size.
    static constexpr int DesignWidth = 472;
    static constexpr int DesignHeight = 218;

    // The control's state; the owner reads TagsItems and TagsSelected here
    // and sets the typed text with setNewItem (its paste).
    TagEntryModel &model() { return m; }
    const TagEntryModel &model() const { return m; }

    // ---- methods
    void SetFocus();
    bool AddTag(const QString &tag);
    void RemoveTag(int index);
    void DeleteAllTag();
    QString Value() const { return m.Value(); }
    void setValue(const QString &tagText);
    Q_INVOKABLE void ClearFocus();
    static QString CleanField(const QString &text) { return TagEntryModel::CleanField(text); }
    void AddKey(const QString &key);
    // Sets the typed text from outside (the owner's paste), cleaned.
    void setNewItem(const QString &text);

    QTimer *TimerBlink() const { return m_blink; }
    QTimer *TimerWinHeight() const { return m_height; }

    // ---- hooks the owner answers
    // Asked first for every key; true: the owner consumed it.
    std::function<bool(const QString &key)> KeyDown;
    // Asked for the colour of each selected chip while the control is in
    // edit mode; starts as 0, 128, 255.
    std::function<void(QColor &colour)> ActiveColor;

    // The layout last computed (chips, entry, caret, wanted height).
    const TagLayout::Output &layoutNow() const { return m_layout; }
    // The line height h of the layout.
    int lineHeight() const;

signals:
    void Resizing();
    void GotFocus();
    void LostFocus();
    void TextChange(const QString &text);
    // The tags changed by the user's own keys or by leaving the field (not
    // by the methods above).
    void ValueChange();
    void ContextualMenu();
    void MouseClick(int x, int y);
    // A tag was refused (the separator typed into it); the control has
    // beeped and shown the message near the caret.
    void TagRefused(const QString &message);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // Lays the chips out again, stores their rectangles and starts the
    // height animation when the wanted height changed; then repaints.
    void changed();
    void relayout();
    void report(const TagEntryModel::Outcome &outcome);
    bool handleKey(QKeyEvent *e);
    void TimerBlink_Action();
    void TimerWinHeight_Action();

    TagEntryModel m;
    TagLayout::Output m_layout;
    QTimer *m_blink = nullptr;
    QTimer *m_height = nullptr;
};
