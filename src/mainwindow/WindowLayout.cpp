/*
 * Computes the main window's frames in one pass from Inputs to Outputs, keeping no state and
 * moving no control. The page's left edge and height are derived early because the toolbar, the
 * web view and the form panels build on them. The results use several coordinate systems, so the
 * window, page and form values cannot be mixed without mapping. The toolbar frames carry control
 * names, the form that ToolbarPart::placeGroups() accepts.
 */
#include "mainwindow/WindowLayout.h"

#include "doclist/ListStatus.h"

#include <algorithm>

namespace WindowLayout {

Outputs layout(const Inputs &in)
{
    Outputs o;
    // Left column: the source list over the preview pane, above the bottom bar.
    o.maxPreviewHeight = in.H - 320;
    int previewHeight = in.previewHeight;
    // The automatic height keeps the ratio 380 to 520 to the column's width: S 260 gives 355,
    // below the limit of 658 for H 978. Otherwise the given height is used as it is.
    if (in.previewAuto && in.previewShown)
        previewHeight = std::min(int(double(in.S) / 380.0 * 520.0), in.H - 320);
    const int previewTop = in.H - 24 - previewHeight;
    o.preview = QRect(0, previewTop, in.S, previewHeight);
    // The list ends at the preview's top, or at the bottom bar when the preview is hidden: with
    // the defaults it is 524 high, or 879 without the preview.
    o.sourceList = QRect(0, in.T, in.S, (in.previewShown ? previewTop : in.H - 24) - in.T);

    // Page area right of the separator, down to the bottom bar.
    const int pageLeft = in.S + in.sepWidth;
    const int pageHeight = in.H - 24 - in.T;
    o.page = QRect(pageLeft, in.T, in.W - pageLeft, pageHeight);
    o.textPageWidth = in.splitterLeft - in.textPageLeft - 2;

    // Toolbar groups follow the list's left edge, never nearer than 500 to
    // the search field.
    const int x0 = std::min(pageLeft + 2, in.searchLeft - 500);
    // Every position is chained from x0, so the groups move as one. With the defaults x0 is 265,
    // which puts add at 487, print at 667 and share at 719. At the limit of 500 a share button 41
    // wide ends 5 before the search field.
    const int list = x0, table = list + 42, grid = table + 42, doc = grid + 42;
    const int add = doc + 96, edit = add + 42, del = edit + 42, print = del + 96, share = print + 52;
    // Width -1 tells placeGroups() to keep the control's present width.
    auto put = [&o](const char *name, int left, int width = -1) {
        o.toolbar.append({QString::fromLatin1(name), QRect(left, 0, width, 0)});
    };
    put("ButtonViewlist", list);
    put("ButtonViewTable", table);
    put("ButtonViewGrid", grid);
    put("ButtonViewDoc", doc);
    put("LabelList", x0, 148);
    put("MenuSplitter1", doc + 64);
    put("ButtonAdd", add);
    put("ButtonEdit", edit);
    put("ButtonDelete", del);
    put("LabelAction", add, 116);
    put("MenuSplitter2", del + 64);
    put("ButtonPrint", print);
    put("LabelPrint", print - 14, 60);
    put("ButtonShare", share);
    // The caption reaches 6 beyond the button on both sides, which keeps it centred under a share
    // button of any width.
    put("LabelShare", share - 6, in.shareWidth + 12);

    // The status text centred under the page area, as the list's totals place it.
    const ListStatus::Placement status = ListStatus::place(in.statusTextWidth, o.page.left(), o.page.width());
    o.statusWidth = status.labelWidth;
    o.statusLeft = status.labelLeft;
    o.currencyLeft = status.iconLeft;

    // Page arrows either side of the centre of the view page's bottom band.
    const double c = in.viewBottom.left() + in.viewBottom.width() / 2.0;
    // The arrows stand 30 apart: a band from 0 with width 1083 has its centre at 541.5, so a left
    // arrow 32 wide starts at 494 and the right one at 556.
    o.pLeftLeft = int(c - 15 - in.pLeftWidth);
    o.pRightLeft = int(c + 15);

    // On pages other than 1 and 2 placeWebView stays false and the web view's frame stays empty.
    if (in.page == 1) {
        o.placeWebView = true;
        const int top = in.viewHeader.top() + in.viewHeader.height();
        int height = pageHeight - top;
        // A one-page document (or none) has no arrow band, as the viewer shows it.
        if (in.totalPage >= 2)
            height -= in.viewBottom.height();
        o.webView = QRect(in.viewHeader.left(), top, in.viewHeader.width(), height);
    } else if (in.page == 2) {
        o.placeWebView = true;
        const int top = in.entryHeader.top() + in.entryHeader.height();
        o.webView = QRect(in.entryHeader.left(), top, in.entryHeader.width(), pageHeight - top);
    }

    // Entry form rows stacked under the tag field.
    const int company = in.tagsTop + in.tagsHeight + 6;
    // With the default tag field company is 35, reference 65 and detail 245. A taller tag field
    // pushes all the rows down by the same amount.
    const int reference = company + 30, date = reference + 30, date2 = date + 30, amount = date2 + 30;
    const int warranty = amount + 30, warranty2 = warranty + 30, detail = warranty2 + 30;
    const int check = warranty + 1;
    o.formTops = {
        {QStringLiteral("LabelCompany"), company}, {QStringLiteral("LabelReference"), reference},
        {QStringLiteral("LabelDate"), date}, {QStringLiteral("LabelDate2"), date2},
        {QStringLiteral("LabelAmount2"), amount}, {QStringLiteral("LabelIsWarranty"), warranty},
        {QStringLiteral("LabelIsWarranty2"), warranty2}, {QStringLiteral("LabelDetail"), detail},
        {QStringLiteral("FieldCompany"), company}, {QStringLiteral("FieldReference"), reference},
        {QStringLiteral("FieldDate"), date + 1}, {QStringLiteral("DateInvoiceOK"), date + 3},
        {QStringLiteral("LabelDateInvoiceWarning"), date + 2}, {QStringLiteral("FieldDate2"), date2 + 1},
        {QStringLiteral("DateInvoiceOK2"), date2 + 3}, {QStringLiteral("LabelDateInvoiceWarning2"), date2 + 2},
        {QStringLiteral("FieldAmount"), amount}, {QStringLiteral("PopupCurrency"), amount + 1},
        {QStringLiteral("LabelAmount"), amount - 1}, {QStringLiteral("CheckWarranty"), check},
        {QStringLiteral("TextIsWarranty1"), check}, {QStringLiteral("FieldWarranty"), check},
        {QStringLiteral("LabelMonth"), check}, {QStringLiteral("PopupContract"), warranty2 + 1},
        {QStringLiteral("FieldDateContract"), warranty2 + 1}, {QStringLiteral("DateContractOK"), warranty2 + 3},
        {QStringLiteral("TextAreaDetail"), detail - 2},
    };

    // Entry form panels and its scroll bar.
    o.contentHeight = in.tagsHeight + in.detailHeight + 355;
    // The panel is as high as its content until the page gets too low: the default content of 406
    // fits a page of 879, but a page of 601 leaves 321.
    o.formPanelHeight = std::min(o.contentHeight, pageHeight - 280);
    o.filesPanelTop = in.formPanelTop + o.formPanelHeight + 4;
    o.filesPanelHeight = in.savePanelTop - o.filesPanelTop - 4;
    if (o.contentHeight <= o.formPanelHeight) {
        o.scrollShown = false;
        o.scrollValue = 0;
    } else {
        o.scrollShown = true;
        // With content 406 and panel 321 this is 98 / 8, cut to 12.
        o.scrollMaximum = std::max(0, int((o.contentHeight + 13 - o.formPanelHeight) / 8.0));
        // An old scroll position beyond the new maximum is pulled back, as after the window grew
        // or the content shrank.
        o.scrollValue = std::min(in.scrollValue, o.scrollMaximum);
    }
    return o;
}

} // namespace WindowLayout
