/*
 * Shows the archive's tags as a two-column list whose rows live in m_rows; changes to them go
 * through TagListModel, so that the view hears of them. Refresh requests start a zero timer that
 * ends in SubRefresh, which rebuilds the rows from the tag list and the selected documents.
 * Presses on the list are caught by eventFilter and handed to ListTags_CellClick. An open name
 * editor is known by m_editRow together with the delegate's editor pointer; endEdit commits and
 * closes it, and the closing runs ListTags_CellLostFocus, which judges the name. Code that
 * rebuilds, applies or closes ends the edit first, so that typed text is not lost.
 */
#include "tags/WinTags.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/KeyCodes.h"
#include "controls/KtButton.h"
#include "app/WindowState.h"
#include "tags/SmallFont.h"
#include "tags/TagStore.h"
#include "tags/TagText.h"
#include "tags/TagsPart.h"
#include "tags/TagsTexts.h"
#include "texts/SharedTexts.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace {

// Set by the constructor, and cleared on closing or, at the latest, in the destructor. Owns
// nothing.
WinTags *g_instance = nullptr;

// Holds a new tag's name to the longest a tag may be, counted in characters
// as the entry form's tag field counts them: a key typed into a full name is
// not taken, and of pasted text only what fits is kept.
class TagNameLength : public QValidator
{
public:
    using QValidator::QValidator;

    // Mends the text in place and accepts it, rather than rejecting it: a rejected paste would be
    // lost whole.
    State validate(QString &input, int &pos) const override
    {
        // With a limit of 10, pasting 5 characters at position 3 of an 8-character name makes 13,
        // so excess is 3. The 8 characters before the cursor shrink to 5, the 5 behind it stay,
        // and the cursor lands at 5.
        const int excess = TagText::length(input) - TagText::MaxLength;
        if (excess <= 0)
            return Acceptable;
        // What was just typed or pasted ends at the cursor: its last
        // characters give way, the text around it stays.
        const QString typed = input.left(pos);
        // The floor of 0 covers text that is too long even without what stands before the cursor;
        // the cut on the next line then shortens the tail.
        const QString kept = TagText::left(typed, std::max(0, TagText::length(typed) - excess));
        input = TagText::left(kept + input.mid(pos), TagText::MaxLength);
        pos = int(std::min(kept.size(), input.size()));
        return Acceptable;
    }
};

} // namespace

// The rows of the window for its list view: column 0 the switch (drawn by
// the delegate), column 1 the name, editable only when the window opens an
// editor on it.
class TagListModel : public QAbstractTableModel
{
public:
    explicit TagListModel(TagWindowRows &rows, QObject *parent) : QAbstractTableModel(parent), m_rows(rows) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A table's cells have no children, so Qt expects 0 for a valid parent.
        return parent.isValid() ? 0 : m_rows.count();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.count())
            return {};
        if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_rows.rows()[index.row()].name;
        if (role == Qt::CheckStateRole && index.column() == 0)
            return m_rows.isOn(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.column() != 1 || role != Qt::EditRole)
            return false;
        // Stored as typed, without a check; endEdit() judges the name once the editor has closed.
        m_rows.setName(index.row(), value.toString());
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Column 0 is not marked as checkable: the switch is turned by toggle(), called for a
        // press, and not by the view itself.
        return index.column() == 1 ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled;
    }

    // The reset makes every earlier index invalid and drops an open editor, so an edit has to be
    // ended before this is called.
    void refresh(const QStringList &tagList, const QSet<QString> &keys)
    {
        beginResetModel();
        m_rows.refresh(tagList, keys);
        endResetModel();
    }
    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }
    void toggle(int row)
    {
        if (m_rows.toggle(row))
            emit dataChanged(index(row, 0), index(row, 1));
    }
    // Returns the index of the new row, or -1 while the pending row still has a blank name, so
    // that unnamed rows cannot pile up.
    int add()
    {
        const int pending = m_rows.pendingRow();
        if (pending >= 0 && m_rows.rows()[pending].name.trimmed().isEmpty())
            return -1;
        // Announces one row at the end, before it exists, as Qt requires. TagWindowRows::add()
        // must therefore append exactly one row there.
        beginInsertRows(QModelIndex(), m_rows.count(), m_rows.count());
        const int row = m_rows.add();
        endInsertRows();
        return row;
    }
    TagWindowRows::EditEnd endEdit(int row, const QStringList &tagList)
    {
        if (row < 0 || row >= m_rows.count())
            return TagWindowRows::EditEnd::OutOfRange;
        // A full reset spares this code from telling the view which rows the end of the edit
        // altered. The name passed on is the one setData() has already stored.
        beginResetModel();
        const auto end = m_rows.endEdit(row, m_rows.rows()[row].name, tagList);
        endResetModel();
        return end;
    }

private:
    // The window's own rows, not a copy, so window and view read the same state. They belong to
    // WinTags.
    TagWindowRows &m_rows;
};

// Draws every cell on the panel colour (no selection look) and the switch
// of each row in column 0; the name in the list's font and text colour.
class TagListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The view deletes the editor by itself, some time after closing it; QPointer then turns null
    // instead of dangling.
    QPointer<QLineEdit> editor;

    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        g->fillRect(option.rect, KtColor::KtpanelBackColor());
        if (index.column() == 0) {
            const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            KtModule::DrawRetina(g, KtModule::KtSwitchIcon(on, 48), option.rect.x() + 2, option.rect.y());
            return;
        }
        g->save();
        g->setPen(KtColor::KttextColor());
        g->setFont(option.font);
        const QRect text = option.rect.adjusted(2, 0, -2, 0);
        // A name wider than the cell ends in an ellipsis. A cell 188 wide leaves 184 for text, 2
        // being kept free on each side.
        g->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        g->restore();
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *made = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(made);
        // Qt declares createEditor() const, yet the window needs the editor later to end the edit
        // from outside.
        const_cast<TagListDelegate *>(this)->editor = line;
        if (line) {
            // A box of its own, framed, in the colour of a text field: on the
            // list's panel colour an empty, frameless field cannot be seen.
            QPalette field = line->palette();
            field.setColor(QPalette::Base, KtColor::KtcontrolColor());
            field.setColor(QPalette::Text, KtColor::KttextColor());
            line->setPalette(field);
            line->setFrame(true);
            line->setAutoFillBackground(true);
            // The line edit is the validator's parent, so both go together.
            line->setValidator(new TagNameLength(line));
        }
        return made;
    }
};

// The order matters: the controls must exist before SubRefresh() fills them, and m_refresh too,
// since SubRefresh() stops it.
WinTags::WinTags(TagsPart *tags, QWidget *parent) : QWidget(parent), m_tags(tags)
{
    Layout();
    CreateControls();
    // The document list asks for a refresh at every selection change and
    // every reload; the requests of one turn of the event loop make one.
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(0);
    connect(m_refresh, &QTimer::timeout, this, &WinTags::SubRefresh);
    if (m_tags)
        connect(m_tags, &TagsPart::tagWindowRefreshRequested, m_refresh, qOverload<>(&QTimer::start));
    // Open: the flag first, so that nothing makes a second window meanwhile.
    g_instance = this;
    KtModule::WinTagsOpen = true;
    SubRefresh();
}

WinTags::~WinTags()
{
    // A closed window may be deleted after a new one has opened; the test keeps it from clearing
    // the new window's entry.
    if (g_instance == this) {
        g_instance = nullptr;
        KtModule::WinTagsOpen = false;
    }
}

WinTags *WinTags::instance()
{
    return g_instance;
}

WinTags *WinTags::Show(TagsPart *tags)
{
    if (!g_instance) {
        QWidget *main = tags ? tags->window() : nullptr;
        // The constructor enters the window in g_instance, which is why the calls below can use it
        // in either case.
        auto *window = new WinTags(tags, main);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Centres by the design size. A main window at 100, 100 of 1000 by 800 has its centre at
        // 599, 499, which puts this window at 479, 309.
        if (main)
            window->move(main->geometry().center() - QPoint(DesignWidth / 2, DesignHeight / 2));
    }
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
    return g_instance;
}

void WinTags::Layout()
{
    setObjectName(QStringLiteral("WinTags"));
    setWindowTitle(Languages::Cons_TagsSelection());
    // Qt::Tool makes this a window of its own that floats over its parent; without a window type
    // it would be embedded in the main window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // The window is still hidden, so Qt holds the resize event back until it is shown. By then the
    // controls that resizeEvent() places exist.
    resize(DesignWidth, DesignHeight);
    setMinimumSize(240, 300);
    setMaximumSize(420, 1200);
}

void WinTags::CreateControls()
{
    const QFont small = smallFontOf(font());

    m_apply = new QPushButton(Languages::Cons_Apply(), this);
    m_apply->setObjectName(QStringLiteral("ButtonApply"));
    // Stays off until SubRefresh() finds a selection to apply the tags to.
    m_apply->setEnabled(false);
    m_apply->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &WinTags::ButtonApply_Action);

    m_model = new TagListModel(m_rows, this);
    m_delegate = new TagListDelegate(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ListTags"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(24);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_list->horizontalHeader()->resizeSection(0, 32);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setShowGrid(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The view opens no editor on its own; only the explicit edit() calls for a new or a refused
    // name do.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, KtColor::KtpanelBackColor());
    m_list->setPalette(listPalette);
    // Mouse events of a table arrive at its viewport, so a filter on the list itself would miss
    // the presses.
    m_list->viewport()->installEventFilter(this);
    // Connected after setItemDelegate(), so the view's own slot runs first and has let go of the
    // editor before the rows are reset here.
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this]() {
        const int row = m_editRow;
        // Cleared before the call, because ListTags_CellLostFocus() sets it again when it reopens
        // a refused name.
        m_editRow = -1;
        ListTags_CellLostFocus(row);
    });

    m_label1 = new QLabel(Languages::Cons_TagsSelInfo(), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label1->setFont(small);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_labelAdd = new QLabel(Languages::Cons_AddToDB(), this);
    m_labelAdd->setObjectName(QStringLiteral("LabelAdd"));
    m_labelAdd->setFont(small);
    m_labelAdd->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_add = new KtButton(this);
    m_add->setObjectName(QStringLiteral("ButtonAdd"));
    m_add->setToolTip(Languages::Cons_AddToDB());
    m_add->Paint = [this](KtButton *b, QPainter &g) { ButtonAdd_Paint(b, g); };
    connect(m_add, &KtButton::Action, this, [this]() { ButtonAdd_Action(); });

    setTabOrder(m_apply, m_list);
}

void WinTags::rowsChanged()
{
    m_list->viewport()->update();
}

void WinTags::SubRefresh()
{
    // This refresh answers the requests still waiting.
    m_refresh->stop();
    // Must come before clear(): the edit can only be judged while its row is still there.
    endEdit();
    m_model->clear();
    if (!m_tags || !m_tags->state().db.isOpen())
        return;
    const QList<qint64> ids = m_tags->links().selectedIDs();
    // With no document selected the list stays empty and neither adding nor applying is possible.
    if (ids.isEmpty()) {
        m_add->setEnabled(false);
        m_apply->setEnabled(false);
        m_add->update();
        return;
    }
    m_model->refresh(m_tags->Var_Tags, TagStore::keysOf(m_tags->state().db, ids));
    m_add->setEnabled(true);
    m_apply->setEnabled(true);
    m_add->update();
}

void WinTags::ListTags_CellClick(int row, bool context)
{
    if (context) {
        if (row >= 0 && row < m_rows.count()) {
            QMenu menu(this);
            QAction *del = menu.addAction(Languages::Cons_DelTag());
            del->setData(QStringLiteral("DelTag"));
            const QPoint at = QCursor::pos();
            // The menu runs an event loop of its own, in which a refresh may change the rows or
            // the window may be deleted. Hence the name is copied now, the row number is not used
            // afterwards, and self is tested before any member is touched.
            const QString tag = m_rows.rows()[row].name;
            QPointer<WinTags> self(this);
            QAction *chosen = m_tags && m_tags->links().popUp ? m_tags->links().popUp(menu, at) : menu.exec(at);
            if (self && chosen && chosen->data().toString() == QLatin1String("DelTag") && m_tags)
                m_tags->SubDeleteTAG(tag);
            if (!self)
                return;
        }
    } else {
        m_model->toggle(row);
    }
    rowsChanged();
}

void WinTags::ListTags_CellLostFocus(int row)
{
    // Also catches -1, which arrives when an editor closes while no row is marked as being edited.
    if (row < 0 || row >= m_rows.count())
        return;
    const TagWindowRows::EditEnd end = m_model->endEdit(row, m_tags ? m_tags->Var_Tags : QStringList());
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    if (end == TagWindowRows::EditEnd::Refused) {
        // The text stays in the row, open again for the user to mend it.
        QApplication::beep();
        const QModelIndex cell = m_model->index(row, 1);
        QToolTip::showText(m_list->viewport()->mapToGlobal(m_list->visualRect(cell).bottomLeft()),
                           Languages::Cons_TagSeparator(), m_list);
        // Set before edit(), so that editor() finds the reopened field and the next endEdit() can
        // close it.
        m_editRow = row;
        m_list->edit(cell);
    }
    rowsChanged();
}

QLineEdit *WinTags::editor() const
{
    // Both parts are needed: a closed editor can live on until the event loop deletes it, and
    // m_editRow already being -1 hides it.
    return m_editRow >= 0 ? m_delegate->editor.data() : nullptr;
}

// Can return with an editor open again, when the name was refused.
void WinTags::endEdit()
{
    QLineEdit *open = editor();
    if (!open)
        return;
    // Commit first: the view answers by writing the text into the model, and closing then judges
    // that stored name. In the other order the old name would be judged.
    emit m_delegate->commitData(open);
    emit m_delegate->closeEditor(open, QAbstractItemDelegate::NoHint);
}

void WinTags::ButtonAdd_Action()
{
    show();
    raise();
    // An unnamed row still being named stays the one pending; a named one
    // is taken as it stands.
    if (QLineEdit *open = editor()) {
        if (open->text().trimmed().isEmpty())
            return;
        endEdit();
    }
    const int row = m_model->add();
    if (row < 0)
        return;
    m_list->setFocus();
    m_editRow = row;
    // The new row is the last one and may lie below the visible part of the list.
    m_list->scrollTo(m_model->index(row, 1));
    m_list->edit(m_model->index(row, 1));
}

void WinTags::ButtonApply_Action()
{
    // Ended first, so that a name still being typed is part of applyText().
    endEdit();
    if (m_tags)
        m_tags->SubUpdateTag(m_rows.applyText());
    // Reads the tags back, so the switches show what the documents now hold.
    SubRefresh();
}

bool WinTags::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_list->viewport()
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        auto *m = static_cast<QMouseEvent *>(e);
        // A press ends an edit in progress first, as a focus change would.
        endEdit();
        // Looked up after endEdit(), which may reset the model and would leave an earlier index
        // stale.
        const QModelIndex at = m_list->indexAt(m->position().toPoint());
        ListTags_CellClick(at.isValid() ? at.row() : -1, Keys::isContextClick(m->button()));
        // The list never sees the press, so it sets no current cell. A double click counts as a
        // second press: it turns a switch on and off again.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void WinTags::mousePressEvent(QMouseEvent *e)
{
    // A press on the background takes the focus from every control.
    endEdit();
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

void WinTags::closeEvent(QCloseEvent *e)
{
    endEdit();
    // Done here and not left to the destructor, as deletion follows later: a Show() in between
    // must make a new window, not raise the one closing.
    if (g_instance == this) {
        g_instance = nullptr;
        KtModule::WinTagsOpen = false;
    }
    QWidget::closeEvent(e);
}

void WinTags::resizeEvent(QResizeEvent *e)
{
    // The list takes all the growth; the buttons ride along the bottom edge.
    const int w = width();
    const int h = height();
    // At 240 by 380 the list is 220 by 245 and ends at 295, the Add button starts at 308 and Apply
    // at 340.
    m_label1->setGeometry(10, 10, w - 20, 30);
    m_list->setGeometry(10, 50, w - 20, h - 135);
    m_add->setGeometry(20, h - 72, 20, 20);
    m_labelAdd->setGeometry(54, h - 73, w - 68, 22);
    m_apply->setGeometry(20, h - 40, w - 40, 20);
    QWidget::resizeEvent(e);
}

void WinTags::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), KtColor::KtpanelBackColor());
}

void WinTags::ButtonAdd_Paint(KtButton *button, QPainter &g)
{
    const int W = button->width();
    const int H = button->height();
    const QColor c = KtColor::KttextColor();
    const QColor faint = KtColor::rgbt(c.red(), c.green(), c.blue(), 212);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(KtColor::KtcontrolColor());
    g.drawEllipse(QRectF(0, 0, W, H));
    // The pressed tint goes over the disc but under the plus sign, which keeps its full colour.
    if (button->isEnabled() && button->WinActive() && button->Pressed()) {
        g.setBrush(faint);
        g.drawEllipse(QRectF(0, 0, W, H));
    }
    // Smoothing is off for the bars so their edges stay sharp. In a button of 20 the level bar
    // covers 5 to 15 across at height 9, and the upright one matches it.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(5, H / 2 - 1, W - 10, 2), c);
    g.fillRect(QRect(W / 2 - 1, 5, 2, H - 10), c);
    if (!KtColor::KtdarkMode()) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(faint, 1));
        // Half a pixel inwards, so the outline of width 1 stays within the button and is not
        // clipped.
        g.drawEllipse(QRectF(0.5, 0.5, W - 1, H - 1));
    }
}
