// The preview pane of the main window: filling it for the selected document
// (picture, data sheet, page counter and page buttons) and answering its
// four events.

#include "mainwindow/Main.h"

#include "app/DocumentId.h"
#include "app/KtColor.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "platform/Database.h"
#include "sourcelist/SourceListPart.h"
#include "texts/SharedTexts.h"
#include "viewer/KtPreview.h"
#include "viewer/PreviewPaneMath.h"
#include "viewer/PreviewSheet.h"

#include <QLabel>
#include <QStackedWidget>

// Reset comes first, so whatever path is taken the pane holds nothing of the document selected
// before. The order after that matters: the page count may set ActualPage, the thumbnail query
// uses it, and the buttons and counter show the result.
void Main::SubReadPreview()
{
    KtPreview *pane = KtPreview1;
    if (!pane)
        return;
    pane->Reset();
    const int row = KtListItems ? KtListItems->ListIndex() : -1;
    // No selection, an unreadable id cell and a stored 0 all end as 0, meaning no document.
    const qint64 id = row >= 0 ? DocumentId::read(KtListItems->Cell(row, 20)).value_or(0) : 0;
    if (id == 0) {
        // No row, or a row without a document: nothing to count.
        if (BouttonPrevious)
            BouttonPrevious->setEnabled(false);
        if (BouttonNext)
            BouttonNext->setEnabled(false);
        const QString none = Languages::Cons_Page() + QStringLiteral(" 0/0");
        if (TextPage)
            TextPage->setText(none);
        if (TextPageView)
            TextPageView->setText(none);
        pane->update();
        return;
    }

    // With the database closed the pane stays as Reset left it, while the buttons and counter
    // below still follow the present page numbers.
    if (!db.isOpen()) {
        pane->SetDetail(QString());
    } else {
        PreviewSheet::Input in;
        for (int column = 0; column < 21; ++column)
            in.cells[column] = KtListItems->Cell(row, column);
        const QString book = in.cells[0];
        const auto &icons = KtColor::KtdarkMode() ? sourceList()->Var_IconDark : sourceList()->Var_Icon;
        // An unknown book gives a null icon, and the sheet is then placed without one.
        pane->icon = icons.value(book);
        pane->myTitle = in.cells[1];
        pane->reference = in.cells[2];

        Statement record = db.prepare(QStringLiteral("SELECT SaveDate, Tags, Detail FROM Item WHERE ID=?"));
        record.bind(1, id);
        if (record.next()) {
            in.recordRead = true;
            in.saveDate = record.text(0);
            in.tags = record.text(1);
            in.detail = record.text(2);
        }
        // value() gives a default for a missing key, so contains() is what tells an unknown book
        // from one with an empty name.
        in.hasBook = sourceList()->Var_Book.contains(book);
        in.bookName = sourceList()->Var_Book.value(book);
        in.categoryCaption = Var_Category;
        in.dateCaption = Var_Date;
        in.date2Caption = Var_Date2;

        // The pages' file names in storage order.
        Statement files = db.prepare(QStringLiteral("SELECT FileName FROM Scan WHERE ItemID=?"));
        files.bind(1, id);
        QStringList names;
        while (files.next())
            names << files.text(0);
        in.fileText = PreviewSheet::fileText(files.hasError(), names);

        // Pages are counted only while TotalPage is 0; otherwise the current page is kept. Three
        // rows whose first has a page give 1/3, with Previous off and Next on. An empty first Page
        // or a failed query leaves the total at 0.
        if (TotalPage == 0) {
            Statement pages = db.prepare(QStringLiteral("SELECT Page FROM Scan WHERE ItemID=?"));
            pages.bind(1, id);
            int count = 0;
            bool firstHasPage = false;
            while (pages.next()) {
                if (count == 0)
                    firstHasPage = !pages.text(0).isEmpty();
                ++count;
            }
            if (firstHasPage && !pages.hasError()) {
                TotalPage = count;
                ActualPage = 1;
            }
        }
        Statement thumb = db.prepare(QStringLiteral("SELECT Preview FROM Scan WHERE ItemID=? AND Page=?"));
        thumb.bind(1, id);
        thumb.bind(2, ActualPage);
        // No row, an empty blob or bytes that do not decode leave the picture null, which the pane
        // shows as its placeholder in picture mode.
        if (thumb.next()) {
            const QByteArray bytes = thumb.blob(0);
            if (!bytes.isEmpty())
                pane->SetPicture(QImage::fromData(bytes));
        }
        pane->SetDetail(PreviewSheet::build(in));
    }

    // Page 2 of 3 enables both buttons; 1/1 and 0/0 enable neither.
    if (BouttonPrevious)
        BouttonPrevious->setEnabled(ActualPage > 1);
    if (BouttonNext)
        BouttonNext->setEnabled(ActualPage < TotalPage);
    const QString counter =
        Languages::Cons_Page() + QLatin1Char(' ') + QString::number(ActualPage) + QLatin1Char('/') + QString::number(TotalPage);
    if (TextPage)
        TextPage->setText(counter);
    if (TextPageView)
        TextPageView->setText(counter);
    pane->update();
    pane->CanvasPreview()->update();
    pane->CanvasTitle()->update();
}

void Main::KtPreview1_Action(KtPreview *)
{
    if (!KtListItems)
        return;
    const int row = KtListItems->ListIndex();
    if (row < 0)
        return;
    SubReadView(KtListItems->Cell(row, 20));
}

void Main::KtPreview1_AutoSize(KtPreview *pane)
{
    // The window's layout places the pane with its bottom edge where it
    // belongs and the source list above it; while the pane sizes itself and
    // is open it takes the page proportion, up to the largest height allowed.
    state.KtPreview1_isShow = pane->isShow;
    state.KtPreview1_isAutoResizing = pane->isAutoResizing;
    state.KtPreview1_Height = pane->height();
    // Called last, once state holds the new values; this runs on every slide tick and drag step.
    SubResize();
}

void Main::KtPreview1_DisplayAction(KtPreview *pane, bool show)
{
    if (BouttonPrevious)
        BouttonPrevious->setVisible(show);
    if (BouttonNext)
        BouttonNext->setVisible(show);
    if (TextPage)
        TextPage->setVisible(show);
    state.KtPreview1_isShow = pane->isShow;
}

// Files the mode under one of five slots: 0 to 2 for the list's display modes on page 0, 3 for
// page 1, 4 for page 2. A DisplayMode of 5 is clamped to 2, and no MainPage counts as page 0.
void Main::KtPreview1_NewPreviewMode(KtPreview *pane, bool pictureMode)
{
    int index = 0;
    switch (MainPage ? MainPage->currentIndex() : 0) {
    case 0:
        index = KtListItems ? std::clamp(KtListItems->DisplayMode, 0, 2) : 0;
        break;
    case 1:
        index = 3;
        break;
    case 2:
        index = 4;
        break;
    default:
        index = 0;
    }
    state.PreviewMode[size_t(index)] = pictureMode;
    state.KtPreview1_isAutoResizing = pane->isAutoResizing;
}
