/*
 * Builds and runs the dialog that adds a book to the open archive. AddFolder makes the dialog, has
 * prepare collect the taken codes and names and propose a free code, and shows it only if one was
 * found. While the user types, the name is checked against the collected names, and the check
 * alone switches the OK button. OK stores the book and then has the linked parts read books,
 * pop-up, filter row and documents again, in that order; Cancel puts the entry form's pop-up back.
 * The chosen colour is shared state: the menu sets it, both canvases paint it, and the insert
 * stores it.
 */
#include "tags/WinAddFolder.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/WindowControls.h"
#include "app/WindowState.h"
#include "tags/BookColorMenu.h"
#include "tags/BookColors.h"
#include "tags/NewBook.h"
#include "tags/SmallFont.h"
#include "tags/TagsPart.h"
#include "tags/TagsTexts.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The warning band: a rounded orange rectangle holding its label, so that
// hiding the band hides the message with it.
class ErrorBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset puts the one-pixel pen on whole pixels: a band of 280 x 20 is outlined
    // from 0.5 to 279.5 across and 0.5 to 19.5 down, so no edge is cut off.
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(255, 128, 0), 1));
        g.setBrush(QColor(255, 204, 102));
        g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Callers pass the horizontal alignment only, as vertical centring is added here; a label that
// needs another vertical placing must set its alignment again afterwards.
QLabel *label(QWidget *parent, const QString &name, const QRect &at, const QString &text, Qt::Alignment align,
              const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(font);
    return l;
}

// A 32 x 18 icon of the colour under the sheen of the colour swatches.
// Makes the source-list row of the book the only row marked "1" and
// selects it.
void markBookRow(TagsPart &m, const QString &code)
{
    if (m.links().markBookRow)
        m.links().markBookRow(code);
}

// False when the page link is not set, so the entry form's pop-up is then left alone by both OK
// and Cancel.
bool onEntryPage(const TagsPart &m)
{
    return m.links().page && m.links().page() == 2;
}

// Chooses the row of the entry form's book pop-up whose text is the name
// (without case): the first such row, or every one in turn (the last stays).
void choosePopupRow(TagsPart &m, const QString &name, bool firstOnly)
{
    if (m.links().chooseBook)
        m.links().chooseBook(name, firstOnly);
}

// The caption of the first source-list row marked "1", empty for none.
QString markedCaption(const TagsPart &m)
{
    return m.links().markedCaption ? m.links().markedCaption() : QString();
}

} // namespace

// The order matters: the option pop-up is filled last because it must exist by then. No code is
// chosen yet, so prepare has to succeed before the dialog is shown.
WinAddFolder::WinAddFolder(TagsPart *tags, QWidget *parent) : QDialog(parent), m_tags(tags)
{
    Layout();
    CreateControls();
    PopupOption_Open();
}

WinAddFolder::~WinAddFolder() = default;

void WinAddFolder::Layout()
{
    setObjectName(QStringLiteral("WinAddFolder"));
    setWindowTitle(QStringLiteral("Tervox Vellumry"));
    // A movable modal dialog without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The controls sit at absolute coordinates without a layout, so the size is fixed; a change to
    // one position has to be checked against the others.
    setFixedSize(DesignWidth, DesignHeight);
}

void WinAddFolder::CreateControls()
{
    const QFont system = font();
    const QFont small = smallFontOf(system);

    m_recError = new ErrorBand(this);
    m_recError->setObjectName(QStringLiteral("RecError"));
    m_recError->setGeometry(10, 232, 280, 20);
    m_recError->hide();
    // The label's rectangle is relative to the band, its parent, not to the dialog.
    m_labelError = label(m_recError, QStringLiteral("LabelError"), QRect(10, 2, 270, 18),
                         Languages::Cons_NameError(), Qt::AlignHCenter, small);
    QPalette errorText = m_labelError->palette();
    errorText.setColor(QPalette::WindowText, QColor(16, 16, 16));
    m_labelError->setPalette(errorText);

    m_cancel = new QPushButton(Languages::Cons_Cancel(), this);
    m_cancel->setObjectName(QStringLiteral("ButtonCancel"));
    m_cancel->setGeometry(368, 232, 100, 20);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press Cancel while it has the focus. With this off, Return goes to the default button, OK.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &WinAddFolder::ButtonCancel_Action);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOK"));
    m_ok->setGeometry(480, 232, 80, 20);
    m_ok->setDefault(true);
    // Stays off until SubCheckOK has accepted a name.
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &WinAddFolder::ButtonOK_Action);

    m_canvasColor = new ControlCanvas(this);
    m_canvasColor->setObjectName(QStringLiteral("CanvasColor"));
    m_canvasColor->setGeometry(260, 140, 120, 18);
    m_canvasColor->onPaint = [this](QPainter &g) { CanvasColor_Paint(g); };
    m_canvasColor->onPress = [this](QPointF) { return CanvasColor_MouseDown(); };

    m_label5 = label(this, QStringLiteral("Label5"), QRect(20, 140, 220, 20), Languages::Cons_ColorChoice(),
                     Qt::AlignRight, small);
    m_label4 = label(this, QStringLiteral("Label4"), QRect(20, 110, 220, 20), Languages::Cons_Name(),
                     Qt::AlignRight, small);
    m_label3 = label(this, QStringLiteral("Label3"), QRect(150, 50, 410, 57), Languages::Cons_AddFolderText(),
                     Qt::AlignLeft, small);
    // Replaces the vertical centring that label() adds, so that the wrapped text starts at the top
    // of its 57 pixels.
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label3->setWordWrap(true);

    m_fieldName = new QLineEdit(this);
    m_fieldName->setObjectName(QStringLiteral("FieldName"));
    m_fieldName->setGeometry(260, 110, 300, 22);
    m_fieldName->setFont(system);
    connect(m_fieldName, &QLineEdit::textChanged, this, [this]() { SubCheckOK(); });

    QFont heading = system;
    heading.setPointSize(18);
    heading.setBold(true);
    m_labelProject = label(this, QStringLiteral("Labelproject"), QRect(150, 14, 410, 30),
                           Languages::Cons_AddFolder(), Qt::AlignLeft, heading);

    m_label6 = label(this, QStringLiteral("Label6"), QRect(20, 170, 220, 20), Languages::Cons_CreateSubfolders(),
                     Qt::AlignRight, small);
    m_label7 = label(this, QStringLiteral("Label7"), QRect(20, 200, 220, 20), Languages::Cons_UseForTotal(),
                     Qt::AlignRight, small);

    m_checkTotal = new QCheckBox(Languages::Cons_Yes(), this);
    m_checkTotal->setObjectName(QStringLiteral("CheckTotal"));
    m_checkTotal->setGeometry(260, 199, 300, 20);
    m_checkTotal->setChecked(true);

    m_popupOption = new QComboBox(this);
    m_popupOption->setObjectName(QStringLiteral("PopupOption"));
    m_popupOption->setGeometry(260, 170, 208, 20);

    m_canvasFolder = new ControlCanvas(this);
    m_canvasFolder->setObjectName(QStringLiteral("CanvasFolder"));
    m_canvasFolder->setGeometry(36, 20, 64, 64);
    m_canvasFolder->onPaint = [this](QPainter &g) { CanvasFolder_Paint(g); };

    // Focus order: the buttons, the name, the check box, then the pop-up.
    setTabOrder(m_cancel, m_ok);
    // Each call puts its second widget right after its first, so the calls form a chain: every one
    // starts from the widget the one before ended with.
    setTabOrder(m_ok, m_fieldName);
    setTabOrder(m_fieldName, m_checkTotal);
    setTabOrder(m_checkTotal, m_popupOption);
}

// Each row's option number is stored as the item's data, and a negative number stands for a
// separator. Without a part the three entry texts are passed as empty strings.
void WinAddFolder::PopupOption_Open()
{
    m_popupOption->clear();
    const auto rows = NewBook::optionRows(m_tags ? m_tags->state().Var_Company : QString(),
                                          m_tags ? m_tags->state().Var_Reference : QString(),
                                          m_tags ? m_tags->state().Var_Category : QString(), Languages::Cons_None());
    for (const NewBook::OptionRow &row : rows) {
        if (row.option < 0)
            m_popupOption->insertSeparator(m_popupOption->count());
        else
            m_popupOption->addItem(row.text, row.option);
    }
    // Separators count as items, so count() - 1 is the last row whatever was inserted before. With
    // no rows it gives -1, which means no selection.
    m_popupOption->setCurrentIndex(m_popupOption->count() - 1);
}

// Reads the item's data, not its index, because separators shift the index. With nothing selected
// the data is invalid and the result is 0.
int WinAddFolder::chosenOption() const
{
    return m_popupOption->currentData().toInt();
}

// Returns false, after a warning, when no code is free; the caller must then not show the dialog.
// With a part given, the links for book codes and names are called untested and must be set.
bool WinAddFolder::prepare()
{
    m_labelProject->setText(Languages::Cons_AddFolder());
    m_recError->hide();
    QStringList codes;
    // Has to be complete before the name field is set below, since that triggers SubCheckOK, which
    // compares with this list.
    m_names.clear();
    if (m_tags) {
        const TagsPart::Links &links = m_tags->links();
        codes = links.bookCodes();
        for (const QString &code : codes)
            m_names << links.bookName(code);
        // Books stored but not yet read into the window are taken as well.
        for (const NewBook::Stored &book : NewBook::storedBooks(m_tags->state().db)) {
            codes << book.code;
            // A stored book whose name is blank counts under the name the window shows for its
            // code.
            m_names << (book.name.trimmed().isEmpty() ? links.bookName(book.code) : book.name);
        }
        // Codes documents still carry are not free.
        codes << NewBook::documentCodes(m_tags->state().db);
    }
    FolderTyp = NewBook::chooseCode(codes);
    if (FolderTyp.isEmpty()) {
        KtMsgDialog::Warning(Languages::Cons_AddFolder(), Languages::Cons_NoFreeFolderCode());
        return false;
    }
    // Setting the text runs the name check for the proposed name.
    m_fieldName->setText(Languages::Cons_NewFolder() + QLatin1Char(' ') + FolderTyp);
    // QLineEdit signals only a text that differs from the old one, so this direct call covers a
    // field that already held the proposed name.
    SubCheckOK();
    return true;
}

// The dialog lives on the stack and ends with this call, so nothing may keep a pointer to it
// afterwards.
void WinAddFolder::AddFolder(TagsPart *tags)
{
    WinAddFolder window(tags, tags ? tags->window() : nullptr);
    if (!window.prepare())
        return;
    KtModule::KtShowWithinMain(&window, true);
}

// Three outcomes: no open archive or a blank name gives no band and OK off; a taken name shows the
// band with OK off; any other name hides the band and turns OK on. The name is trimmed first, so "
// Taxes " is checked as "Taxes".
void WinAddFolder::SubCheckOK()
{
    const QString name = m_fieldName->text().trimmed();
    if (!m_tags || !m_tags->state().db.isOpen() || name.isEmpty()) {
        m_recError->hide();
        m_ok->setEnabled(false);
        return;
    }
    const bool taken = NewBook::nameTaken(name, m_names);
    m_recError->setVisible(taken);
    m_ok->setEnabled(!taken);
}

// Checks the archive and the code again but not the name, for which it relies on OK being enabled
// only after SubCheckOK. It trims the name the same way, so the stored name is the one that was
// checked.
void WinAddFolder::SubAddFolder()
{
    if (!m_tags || !m_tags->state().db.isOpen() || FolderTyp.isEmpty())
        return;
    const NewBook::Book book{m_fieldName->text().trimmed(), FolderTyp, chosenOption(), m_checkTotal->isChecked(),
                             FolderColor};
    QString error;
    const bool added = NewBook::insert(m_tags->state().db, book, &error);
    if (!added)
        KtMsgDialog::Error(Languages::Cons_Error(), error);
    // The books come first because the pop-up is filled from them. Both are refreshed after a
    // failed insert too.
    m_tags->links().readBooks();
    m_tags->links().refreshBookPopup();
    // The new book's row becomes the filter, and on the entry page the
    // entry form's book, only once it is stored: after a failure the marks
    // stay where they were.
    if (added) {
        markBookRow(*m_tags, book.code);
        if (onEntryPage(*m_tags))
            choosePopupRow(*m_tags, book.name, false);
    }
    // Runs last, once the filter row has been settled, and also after a failure.
    m_tags->links().readDocuments();
}

// The dialog closes even when the insert failed; the error message has been shown by then. The
// flag set before accept() keeps a later reject() from running Cancel's steps.
void WinAddFolder::ButtonOK_Action()
{
    SubAddFolder();
    m_closing = true;
    accept();
}

void WinAddFolder::ButtonCancel_Action()
{
    // On the entry page the book pop-up leaves its add-book row: back to the
    // book of the filter row, or to its first row.
    if (m_tags && onEntryPage(*m_tags) && m_tags->links().leaveAddBookRow) {
        // The row is chosen first; leaveAddBookRow then only has to fall back to the first row if
        // the pop-up is still on its add-book row or on none.
        choosePopupRow(*m_tags, markedCaption(*m_tags), true);
        m_tags->links().leaveAddBookRow();
    }
    m_closing = true;
    // Called by its class name on purpose: the override does nothing once m_closing is set, so a
    // plain reject() would leave the dialog open.
    QDialog::reject();
}

void WinAddFolder::reject()
{
    // Escape and the window manager's close are Cancel.
    if (!m_closing)
        ButtonCancel_Action();
}

// Covers the main window at each activation of the dialog, not just the first, and still passes
// the event on to QDialog.
bool WinAddFolder::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_tags)
        m_tags->links().hideMe(true);
    return QDialog::event(e);
}

// The right 20 pixels are kept for the arrow. On the 120 x 18 canvas the swatch is 100 wide and
// the arrow is placed around x = 110, y = 9. With the menu open its tip is at (111, 9), pointing
// right; closed, it is at (110, 11), pointing down.
void WinAddFolder::CanvasColor_Paint(QPainter &g)
{
    const int W = m_canvasColor->width();
    const int H = m_canvasColor->height();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(BookColorMenu::colour(FolderColor));
    g.drawRoundedRect(QRectF(0, 0, W - 20, H), 1, 1);
    // Drawn after the colour so that it lies over it, stretched to the swatch's size; without the
    // picture the plain colour remains.
    if (!KtModule::PicColorMask.isNull())
        g.drawImage(QRectF(0, 0, W - 20, H), KtModule::PicColorMask, QRectF(KtModule::PicColorMask.rect()));
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(KtColor::KtcontrolFrameColor(), 1));
    g.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 1, 1);
    g.setPen(QPen(KtColor::KtlabelColor(), 1));
    const int x = W - 10;
    const int y = H / 2;
    if (MenuOpen) {
        g.drawLine(x + 1, y, x - 2, y + 3);
        g.drawLine(x + 1, y, x - 2, y - 3);
    } else {
        g.drawLine(x - 3, y - 1, x, y + 2);
        g.drawLine(x + 3, y - 1, x, y + 2);
    }
}

bool WinAddFolder::CanvasColor_MouseDown()
{
    MenuOpen = true;
    // Draws at once, so that the arrow has turned before the menu takes over.
    m_canvasColor->repaint();
    QMenu menu(this);
    const QList<BookColors::Item> items = BookColors::menu(Languages::Cons_Color(), Languages::Cons_Grayscale(),
                                                           [this](int number) { return number == FolderColor; });
    for (const BookColors::Item &item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(BookColorMenu::swatch(item.number), item.text);
        action->setData(item.tag);
        action->setCheckable(true);
        action->setChecked(item.checked);
    }
    // The menu opens 2 pixels right of the canvas and 134 above its top: with the canvas at (260,
    // 140) and 120 wide, that is (382, 6) in the dialog, mapped to the screen.
    const QPoint at = mapToGlobal(QPoint(m_canvasColor->x() + m_canvasColor->width() + 2, m_canvasColor->y() - 134));
    QPointer<WinAddFolder> self(this);
    QAction *chosen = m_tags && m_tags->links().popUp ? m_tags->links().popUp(menu, at) : menu.exec(at);
    if (!self)
        return false;
    if (chosen) {
        const int number = BookColors::numberOfTag(chosen->data().toString());
        // A negative number is no colour and leaves the choice unchanged, as does a dismissed
        // menu.
        if (number >= 0)
            FolderColor = number;
        m_canvasColor->update();
        m_canvasFolder->update();
    }
    // Cleared before the update, so that the next paint draws the closed arrow.
    MenuOpen = false;
    m_canvasColor->update();
    return false;
}

void WinAddFolder::CanvasFolder_Paint(QPainter &g)
{
    // The painter's pen is the only way the chosen colour reaches the icon drawing, so it must be
    // set before the call.
    g.setPen(BookColorMenu::colour(FolderColor));
    KtModule::KtDrawIcon(&g, Pictures::PicFolder(), 0, 0);
}
