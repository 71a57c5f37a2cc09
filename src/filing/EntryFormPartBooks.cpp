// The entry form's book pop-up: its rows, built from the books, and what
// choosing a row does (a book becomes the entry's book; the add-book row
// opens the add-book window once the pop-up has closed).


#include "controls/ControlCanvas.h"
#include "controls/WindowControls.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QLabel>

namespace {

const QString kBookTag = QStringLiteral("SelFolder|");
const QString kAddNew = QStringLiteral("AddNew");

} // namespace

void EntryFormPart::SubPopupType()
{
    if (!PopupType)
        return;
    const int was = PopupType->ListIndex();
    const QString chosenTag = was >= 0 ? PopupType->RowTag(was) : QString();
    QList<PopupRow> rows;
    for (const QString &code : m_links.bookCodes())
        rows << PopupRow{m_links.bookName(code), kBookTag + code, false};
    rows << PopupRow{QStringLiteral("-"), QString(), true};
    rows << PopupRow{Languages::Cons_AddFolder(), kAddNew, false};
    PopupType->setRows(rows);
    {
        // Nothing chosen yet, so that choosing below always runs the pop-up's handling.
        const QSignalBlocker quiet(PopupType);
        PopupType->setListIndex(-1);
    }
    // The book chosen before, else (none, or the add-book row) the book of
    // the filter row.
    const QString wanted = chosenTag.startsWith(kBookTag) ? chosenTag : kBookTag + m_links.filterBook();
    for (int i = 0; i < PopupType->ListCount(); ++i) {
        if (PopupType->RowTag(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            PopupType->setListIndex(i);
            return;
        }
    }
    // Neither: the first row.
    PopupType->setListIndex(0);
}

void EntryFormPart::SubChooseBook(const QString &name, bool firstOnly)
{
    if (!PopupType || name.isEmpty())
        return;
    for (int j = 0; j < PopupType->ListCount(); ++j) {
        if (PopupType->itemText(j).compare(name, Qt::CaseInsensitive) == 0) {
            PopupType->setListIndex(j);
            if (firstOnly)
                return;
        }
    }
}

void EntryFormPart::SubLeaveAddBookRow()
{
    if (PopupType && (PopupType->ListIndex() < 0 || PopupType->ListIndex() == PopupType->ListCount() - 1))
        PopupType->setListIndex(0);
}

void EntryFormPart::PopupType_Change(PopupMenu *menu)
{
    const int row = menu ? menu->ListIndex() : -1;
    if (row < 0)
        return;
    const QString tag = menu->RowTag(row);
    const QString command = tag.section(QLatin1Char('|'), 0, 0);
    if (command == QLatin1String("SelFolder")) {
        m_state.DocType = tag.section(QLatin1Char('|'), 1, 1);
        // A book without a colour of its own keeps the colour shown.
        if (const std::optional<QColor> colour = m_links.bookColour(m_state.DocType))
            m_state.DocColor = *colour;
        if (CanvasAddTitle)
            CanvasAddTitle->update();
        m_links.repaintImportPicture();
        // Every book starts without warranty; the box's handler disables
        // the duration also when the box was already off.
        if (CheckWarranty) {
            if (CheckWarranty->isChecked())
                CheckWarranty->setChecked(false);
            else
                CheckWarranty_Action(CheckWarranty);
        }
    } else if (command == kAddNew) {
        // The window opens once the pop-up has closed; the book stays.
        m_links.openAddBookLater();
    }
    if (TextTitle)
        TextTitle->setText(m_state.RecordEdit ? Languages::Cons_Edit()
                                      : Languages::Cons_AddIn() + QLatin1Char(' ') + m_links.bookName(m_state.DocType));
    SubChangedByHand(menu);
}
