// The page list's controls as designed: the list of pages, its add button,
// the import picture, the data-analysis and import-folder buttons, the
// no-file check box and the import folder's timer. Each is made at its row
// of the window's design and given its texts, design values and handlers.

#include "filing/PageListPart.h"

#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/WindowControls.h"
#include "mainwindow/DesignFonts.h"
#include "platform/ModeTimer.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QMenu>

namespace {

// The toolbar kind of button with its designed picture; no caption, no
// switch, drawn in the colours of its own painting.
void designMenuButton(MenuButton *b, const QImage &picture, const QString &tooltip)
{
    b->designPicture(picture);
    b->setToolTip(tooltip);
}

} // namespace

// Pairs each control's design name with a function that creates it. The functions capture design
// by reference, so it must outlive the returned makers. A control's pointer stays null until its
// maker has run, which is why the small methods at the end of the file test theirs first.
ControlDesigner::Makers PageListPart::makers(ControlDesigner &design)
{
    return {
        {QStringLiteral("ListScan"), [this, &design]() {
             // The first column (file name and tick) takes the width; the
             // other cells of a page row stay with it unseen.
             ListBox *l = ListScan = design.designed(new ListBox);
             l->setColumnCount(4);
             l->setColumnWidths(QStringLiteral("*,0,0,0,0,0"));
             l->setHeaderHidden(true);
             l->setDefaultRowHeight(18);
             // One page is chosen at a time; which pages are filed is a separate matter, held by
             // the ticks, and several rows can be ticked at once.
             l->setSelectionMode(QAbstractItemView::SingleSelection);
             l->setDragDropMode(QAbstractItemView::InternalMove);
             l->setDropIndicatorShown(false);
             l->setFrameShape(QFrame::NoFrame);
             l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
             // A name too long for the column is cut with an ellipsis by ListScan_CellTextPaint
             // instead of being scrolled to.
             l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             l->setFont(DesignFonts::system());
             // Handlers whose Boolean answer the list needs are assigned as callbacks; those that
             // answer nothing are connected as signals.
             l->CellBackgroundPaint = [this, l](QPainter &g, int row, int column) {
                 return ListScan_CellBackgroundPaint(l, g, row, column);
             };
             connect(l, &ListBox::Change, this, [this, l]() { ListScan_Change(l); });
             // Serves both a changed tick and a committed rename. The handler tells them apart by
             // m_state.FileNameEdit, so SubScanRename sets that flag before it opens the cell.
             connect(l, &ListBox::CellAction, this, [this, l](int row, int column) { ListScan_CellAction(l, row, column); });
             // Only the space key is taken, to toggle the tick; every other key answers false and
             // stays with the list.
             l->KeyDown = [this, l](const QString &key) { return ListScan_KeyDown(l, key); };
             l->CellTextPaint = [this, l](QPainter &g, int row, int column, int x, int y) {
                 return ListScan_CellTextPaint(l, g, row, column, x, y);
             };
             connect(l, &ListBox::GotFocus, this, [this, l]() { ListScan_GotFocus(l); });
             l->ConstructContextualMenu = [this, l](QMenu *base, int x, int y) {
                 return ListScan_ConstructContextualMenu(l, base, x, y);
             };
             l->ContextualMenuAction = [this, l](QAction *hit) { return ListScan_ContextualMenuAction(l, hit); };
             // The handler answers false and leaves the move to the list. It only notes that the
             // order was made by hand, so that later sorting keeps it, and that the pages changed.
             l->DragReorderRows = [this, l](int newPosition, int oldPosition) {
                 return ListScan_DragReorderRows(l, newPosition, oldPosition);
             };
             connect(l, &ListBox::MouseMove, this, [this, l](int x, int y) { ListScan_MouseMove(l, x, y); });
             connect(l, &ListBox::MouseExit, this, [this, l]() { ListScan_MouseExit(l); });
             l->CellClick = [this, l](int row, int column, int x, int y) { return ListScan_CellClick(l, row, column, x, y); };
             // Ends a rename however the cell was left: the flag is cleared, so the next
             // CellAction counts as a tick again.
             connect(l, &ListBox::CellLostFocus, this, [this, l](int row, int column) { ListScan_CellLostFocus(l, row, column); });
             connect(l, &ListBox::DoubleClick, this, [this, l]() { ListScan_DoubleClick(l); });
             SubFollowTicks();
         }},
        {QStringLiteral("ButtonAddScan"), [this, &design]() {
             PushButton *b = ButtonAddScan = design.designed(new PushButton);
             b->setText(Languages::Cons_Select());
             connect(b, &PushButton::Action, this, [this, b]() { ButtonAddScan_Action(b); });
         }},
        {QStringLiteral("CanvasPicImport"), [this, &design]() {
             ControlCanvas *c = CanvasPicImport = design.designed(new ControlCanvas);
             // The picture depends on TotalSelectedScan: at 0 a part of it is cleared, at 1 it is
             // plain, and from 2 on a badge shows the number.
             c->onPaint = [this, c](QPainter &g) { CanvasPicImport_Paint(c, g); };
         }},
        {QStringLiteral("ButtonDataInfo"), [this, &design]() {
             MenuButton *b = ButtonDataInfo = design.designed(new MenuButton);
             designMenuButton(b, Pictures::PicButInfo(), Languages::Cons_DataAnalysis());
             connect(b, &MenuButton::Action, this, [this](MenuButton *button) { ButtonDataInfo_Action(button); });
         }},
        {QStringLiteral("ButtonScanFolder"), [this, &design]() {
             MenuButton *b = ButtonScanFolder = design.designed(new MenuButton);
             designMenuButton(b, Pictures::PicButFolder(), Languages::Cons_ShowScanPath());
             connect(b, &MenuButton::Action, this, [this]() {
                 // Calling an empty std::function throws, so a window that sets no such link gets
                 // a button without effect.
                 if (m_links.showImportFolder)
                     m_links.showImportFolder();
             });
         }},
        {QStringLiteral("KtCheckNoFile"), [this, &design]() {
             KtCheckBox *c = KtCheckNoFile = design.designed(new KtCheckBox);
             c->setCaption(Languages::Cons_SaveNoFile());
             // Set before the handler is connected, so the starting value cannot run
             // KtCheckNoFile_Action, which works on ListScan.
             c->setValue(false);
             // A click here leaves the keyboard focus in the field being typed in.
             c->setFocusPolicy(Qt::NoFocus);
             connect(c, &KtCheckBox::Action, this, [this, c]() { KtCheckNoFile_Action(c); });
         }},
        {QStringLiteral("TimerScan"), [this, &design]() {
             // Made switched off: the 5000 ms refresh begins only with watchImportFolder(true).
             TimerScan = design.designed(new ModeTimer(5000, ModeTimer::Off, m_links.window));
             connect(TimerScan, &ModeTimer::Action, this, [this]() { TimerScan_Action(); });
         }},
    };
}

bool PageListPart::noFileChosen() const
{
    return KtCheckNoFile && KtCheckNoFile->Value();
}

// A choice set before the box is made is dropped, not remembered.
void PageListPart::setNoFile(bool noFile)
{
    if (KtCheckNoFile)
        KtCheckNoFile->setValue(noFile);
}

void PageListPart::repaintImportPicture()
{
    // Only asks for a repaint; the count and the book's colour are read when the paint handler
    // runs.
    if (CanvasPicImport)
        CanvasPicImport->update();
}

void PageListPart::watchImportFolder(bool on)
{
    if (TimerScan)
        TimerScan->setRunMode(on ? ModeTimer::Multiple : ModeTimer::Off);
}

bool PageListPart::watchingImportFolder() const
{
    return TimerScan && TimerScan->isActive();
}

bool PageListPart::importFolderButtonShown() const
{
    // Asks isHidden and not isVisible, which would also be false while the page around the button
    // is hidden.
    return ButtonScanFolder && !ButtonScanFolder->isHidden();
}
