#include "controls/WindowControls.h"

#include "controls/KeyCodes.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <algorithm>

namespace {

bool ownerTakesKey(const std::function<bool(const QString &)> &hook, const QKeyEvent *e)
{
    if (!hook)
        return false;
    const QString key = Keys::text(e->key(), e->text());
    const Keys::KeyInHand held(e->key(), e->modifiers());
    return !key.isEmpty() && hook(key);
}

// Tab and Shift+Tab move the focus before a key handler sees them: the
// owner is asked first.
bool ownerTakesTab(const std::function<bool(const QString &)> &hook, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && ownerTakesKey(hook, k);
}

constexpr int TagRole = Qt::UserRole + 1;

} // namespace

// ---- PopupMenu

PopupMenu::PopupMenu(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this]() { emit Change(); });
}

// Adding rows raises no Change, also when the first row becomes the chosen one.
void PopupMenu::AddRow(const QString &text, const QString &tag)
{
    const QSignalBlocker quiet(this);
    addItem(text);
    setItemData(count() - 1, tag, TagRole);
}

void PopupMenu::AddSeparator()
{
    const QSignalBlocker quiet(this);
    insertSeparator(count());
}

void PopupMenu::setRows(const QList<PopupRow> &rows)
{
    const QSignalBlocker quiet(this);
    clear();
    for (const PopupRow &row : rows) {
        if (row.separator)
            AddSeparator();
        else
            AddRow(row.text, row.tag);
    }
}

QList<PopupRow> PopupMenu::rows() const
{
    QList<PopupRow> list;
    for (int i = 0; i < count(); ++i) {
        // A separator row carries the separator's accessible role.
        const bool separator = itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        if (separator)
            list.append({QString(), QString(), true});
        else
            list.append({itemText(i), RowTag(i), false});
    }
    return list;
}

QString PopupMenu::RowTag(int row) const
{
    return itemData(row, TagRole).toString();
}

// ---- TextField

namespace {

// The text without surrogates that have lost their partner.
QString withoutLoneSurrogates(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

} // namespace

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The length limit cuts a text set or pasted into the field by
        // UTF-16 units: a character outside the basic plane may lose its
        // second half, which could not be stored. The field keeps whole
        // characters only (and tells its owner once, of that text).
        if (!QStringView(text).isValidUtf16()) {
            const int cursor = cursorPosition();
            setText(withoutLoneSurrogates(text));
            setCursorPosition(std::min<int>(cursor, this->text().size()));
            return;
        }
        emit TextChange();
    });
}

bool TextField::event(QEvent *e)
{
    if (ownerTakesTab(KeyDown, e))
        return true;
    return QLineEdit::event(e);
}

void TextField::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    emit GotFocus();
}

void TextField::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    emit LostFocus();
}

void TextField::keyPressEvent(QKeyEvent *e)
{
    if (ownerTakesKey(KeyDown, e))
        return;
    QLineEdit::keyPressEvent(e);
}

// ---- ComboBox

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    // Editable from the start: its line is given to it here rather than
    // made by setEditable(), which also builds the drop-down list and lays
    // the box out at once; the window makes its boxes while it starts, and
    // the list is built when it first drops down (showPopup()).
    auto *line = new QLineEdit(this);
    line->setPalette(palette());
    setLineEdit(line);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, [this]() { emit TextChanged(); });
}

void ComboBox::showPopup()
{
    // The list's scroll bar as setEditable() leaves it: shown as needed
    // where the style's pop-up list of a box that cannot be typed in has
    // none.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.editable = false;
    if (style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this))
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QComboBox::showPopup();
}

bool ComboBox::event(QEvent *e)
{
    if (ownerTakesTab(KeyDown, e))
        return true;
    return QComboBox::event(e);
}

void ComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    emit GotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    emit LostFocus();
}

void ComboBox::keyPressEvent(QKeyEvent *e)
{
    if (ownerTakesKey(KeyDown, e))
        return;
    QComboBox::keyPressEvent(e);
}

void ComboBox::mousePressEvent(QMouseEvent *e)
{
    if (MouseDown && e->button() == Qt::LeftButton) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        const QPoint at = e->position().toPoint();
        if (arrow.contains(at) && MouseDown(at.x(), at.y()))
            return;
    }
    QComboBox::mousePressEvent(e);
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (lineEdit()->focusProxy() != this)
                emit GotFocus();
            break;
        case QEvent::FocusOut:
            if (lineEdit()->focusProxy() != this)
                emit LostFocus();
            break;
        case QEvent::KeyPress:
            if (ownerTakesKey(KeyDown, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

// ---- TextArea

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this]() { emit TextChange(); });
}

bool TextArea::event(QEvent *e)
{
    if (ownerTakesTab(KeyDown, e))
        return true;
    return QPlainTextEdit::event(e);
}

void TextArea::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    emit GotFocus();
}

void TextArea::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    emit LostFocus();
}

void TextArea::keyPressEvent(QKeyEvent *e)
{
    if (ownerTakesKey(KeyDown, e))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void TextArea::wheelEvent(QWheelEvent *e)
{
    if (MouseWheel) {
        const Keys::ScrollDelta d = Keys::scrollDelta(e->pixelDelta(), e->angleDelta());
        const QPoint at = e->position().toPoint();
        if (MouseWheel(at.x(), at.y(), int(d.dx), int(d.dy)))
            return;
    }
    QPlainTextEdit::wheelEvent(e);
}

// ---- PushButton

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this]() { emit Action(); });
}

void PushButton::mousePressEvent(QMouseEvent *e)
{
    if (MouseDown && e->button() == Qt::LeftButton) {
        const QPoint at = e->position().toPoint();
        if (MouseDown(at.x(), at.y()))
            return;
    }
    QPushButton::mousePressEvent(e);
}
