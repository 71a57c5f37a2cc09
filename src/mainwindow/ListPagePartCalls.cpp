// What the other parts of the window ask of the document list: its rows,
// cells and selection, its focus, its view and the looks they set on it.
// They reach it only through these calls, never through the control.

#include "mainwindow/ListPagePart.h"

#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "doclist/KtListBox.h"
#include "doclist/ListPaintCache.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"

#include <QImage>
#include <QPoint>

#include <algorithm>

// Passes the window's questions and orders on to the document list and the search field, held in
// KtListItems and KtSearchField1. Except in showCaptions(), which needs the list to exist, a
// missing control is tolerated: queries then give a neutral answer such as -1, 0 or an empty
// value, and orders do nothing. Orders that change the columns set NewWidth and ask for a repaint
// instead of measuring at once.
int ListPagePart::currentRow() const
{
    return KtListItems ? KtListItems->ListIndex() : -1;
}

int ListPagePart::selectedCount() const
{
    return KtListItems ? KtListItems->SelCount() : 0;
}

int ListPagePart::rowCount() const
{
    return KtListItems ? KtListItems->ListCount() : 0;
}

QString ListPagePart::cell(int row, int column) const
{
    return KtListItems ? KtListItems->Cell(row, column) : QString();
}

ListRow ListPagePart::row(int row) const
{
    return KtListItems ? KtListItems->Items.Row(row) : ListRow();
}

QList<int> ListPagePart::selectedRows() const
{
    return KtListItems ? KtListItems->SelectedRows() : QList<int>();
}

QStringList ListPagePart::selectedIds() const
{
    QStringList ids;
    // KtListItems needs no check of its own in the loop: without a list selectedRows() is empty
    // and the body never runs.
    for (const int row : selectedRows())
        ids.append(KtListItems->Cell(row, ListRow::KeyColumn));
    return ids;
}

int ListPagePart::displayMode() const
{
    // Without a list the answer is the plain list view, the same mode the list is given when it is
    // made.
    return KtListItems ? KtListItems->DisplayMode : KtListBox::ViewModeList;
}

QString ListPagePart::heading(int column) const
{
    // The range is tested before the conversion to size_t, which would turn -1 into a huge index.
    // HeadingEntries itself is already out of range.
    if (!KtListItems || column < 0 || column >= KtListBox::HeadingEntries)
        return QString();
    return KtListItems->Heading[size_t(column)];
}

bool ListPagePart::contextualPress() const
{
    return KtListItems && KtListItems->ContextualPress;
}

bool ListPagePart::isDocumentList(const QWidget *widget) const
{
    // isAncestorOf() is false for the widget itself, so the list is compared separately from the
    // widgets nested in it.
    return widget && KtListItems && (widget == KtListItems || KtListItems->isAncestorOf(widget));
}

QPoint ListPagePart::firstRowCentreOnScreen() const
{
    const KtListBox *list = KtListItems;
    if (!list || !list->CanvasList)
        return QPoint();
    const QWidget *canvas = list->CanvasList;
    // The x stays within a narrow canvas: a width of 300 gives 40, a width of 60 gives 30. The y
    // is half a row height from the canvas's top, with no scroll position taken into account.
    return canvas->mapToGlobal(QPoint(std::min(40, canvas->width() / 2), list->RowHeight / 2));
}

QPoint ListPagePart::listPointInWindow(const QPoint &point) const
{
    // mapTo() requires the window to be an ancestor of the list.
    return KtListItems ? KtListItems->mapTo(m_links.window, point) : point;
}

void ListPagePart::selectRow(int row)
{
    if (KtListItems)
        KtListItems->ListIndex(row);
}

void ListPagePart::focusList()
{
    if (KtListItems)
        KtListItems->SetFocus();
}

void ListPagePart::showView(int mode)
{
    if (!KtListItems)
        return;
    // The height first: the mode change lays the rows out with it.
    const KtSlider *size = mode == KtListBox::ViewModeTable  ? SliderSizeM1
                           : mode == KtListBox::ViewModeGrid ? SliderSizeM2
                                                             : nullptr;
    // Both sliders write the same DefaultRowHeight, so the height in force may come from the other
    // view's slider. If the grid slider last set 300, a switch to the table must put the table
    // slider's value back. The plain list view has no slider and keeps the height it finds.
    if (size)
        KtListItems->DefaultRowHeight(int(size->Value()));
    KtListItems->ViewMode(mode);
}

void ListPagePart::setColumnsHidden(const QMap<int, bool> &hidden)
{
    if (!KtListItems)
        return;
    // Only the columns named in the map change; the others keep their state, and keys outside the
    // list's columns are skipped.
    for (auto it = hidden.constBegin(); it != hidden.constEnd(); ++it) {
        if (it.key() >= 0 && it.key() < KtListBox::ColumnEntries)
            KtListItems->HideColumn[size_t(it.key())] = it.value();
    }
    // The flag makes the next paint measure the columns again, and update() brings that paint
    // about.
    KtListItems->NewWidth = true;
    KtListItems->update();
    // The header is a widget of its own, so it needs its own repaint request.
    if (KtListItems->CanvasHeader)
        KtListItems->CanvasHeader->update();
}

void ListPagePart::setBookIcons(const QString &bookCode, const QImage &light, const QImage &dark)
{
    if (!KtListItems)
        return;
    KtListItems->dicIcon.insert(bookCode, light);
    KtListItems->dicIconDark.insert(bookCode, dark);
}

void ListPagePart::setBookNames(std::function<QString(const QString &bookCode)> name)
{
    // The function is stored here, not called, so whatever it captures must stay valid for as long
    // as the list may use it.
    if (KtListItems)
        ListPaintCache::of(*KtListItems).FolderText = std::move(name);
}

void ListPagePart::stepMenusOnList()
{
    KtListBox *list = KtListItems;
    if (!list)
        return;
    // The step captures the bare list pointer, so it must not run once the list is destroyed.
    MainMenu::instance()->setUpdateStep(list, [list]() { emit list->EnableMenuItems(); });
}

void ListPagePart::showCaptions(const QString &company, const QString &reference, const QString &category,
                                const QString &date, const QString &date2)
{
    // Nine columns: a blank one, the five captions, amount, warranty end
    // and contracts; the amount right-aligned.
    const QStringList headings = {QStringLiteral(" "), company, reference, category, date, date2,
                                  Languages::Cons_Amount(), Languages::Cons_WarrantyEnd(), Languages::Cons_Contracts()};
    // The count is taken from the headings, here 9, so that columns 0 to 8 exist before they are
    // named and aligned.
    KtListItems->ColumnCount(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c)
        KtListItems->SetHeading(c, headings[c]);
    // Columns count from 0 with the blank one first, which puts the amount at 6. A caption added
    // before it would shift this number.
    KtListItems->ColumnAlignment(6, 3);
    KtListItems->NewWidth = true;
    KtListItems->update();
}

// ---- the search field and the list beyond its rows

QString ListPagePart::searchText() const
{
    return KtSearchField1 ? KtSearchField1->Text() : QString();
}

void ListPagePart::clearSearch()
{
    if (KtSearchField1)
        KtSearchField1->setText(QString());
}

void ListPagePart::typeIntoSearch(const QString &key)
{
    if (KtSearchField1)
        KtSearchField1->AddText(key);
}

void ListPagePart::focusSearch()
{
    if (KtSearchField1)
        KtSearchField1->setFocus();
}

QPoint ListPagePart::searchFieldCentre() const
{
    return KtSearchField1 ? KtSearchField1->mapToGlobal(KtSearchField1->rect().center()) : QPoint();
}

void ListPagePart::focusListWhole()
{
    // The list is made with Qt::NoFocus, which keeps clicks and the Tab key from focusing it;
    // setFocus() works whatever the policy. This is the widget's setFocus(), not the list's
    // SetFocus() that focusList() calls.
    if (KtListItems)
        KtListItems->setFocus();
}

void ListPagePart::layOutViewAgain()
{
    // Setting the mode already in force runs the layout again without changing the view. Unlike
    // showView(), this does not fetch the height from a slider first.
    if (KtListItems)
        KtListItems->ViewMode(KtListItems->DisplayMode);
}

void ListPagePart::forgetRowPicture(const QString &id)
{
    if (KtListItems)
        KtListItems->removePicID(id);
}
