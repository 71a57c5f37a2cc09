// The viewer part made and linked to the controls of the pages it shows
// its documents on.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "filing/EntryFormPart.h"

#include "filing/PageListPart.h"

#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "output/OutputPart.h"
#include "sourcelist/SourceListPart.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

// Builds the viewer part with callbacks to the controls it draws on, spread over the list page,
// document view, entry form and page list. The document view takes the viewer as a plain pointer
// and is made after it, so its controls are looked up when needed. The pointed row and the unsaved
// flag are kept in the shared state object, not in the viewer, so other parts work with the same
// values.
void Main::makeViewerPart()
{
    ViewerPart::Links viewer;
    viewer.window = this;
    viewer.design = [this](QObject *control) { designControl(control); };
    viewer.pages = [this]() { return MainPage; };
    viewer.documentList = [this]() { return m_listPage->KtListItems; };
    viewer.previousButton = [this]() { return m_listPage->BouttonPrevious; };
    viewer.nextButton = [this]() { return m_listPage->BouttonNext; };
    viewer.pageCounter = [this]() { return m_listPage->TextPage; };
    viewer.viewBand = [this]() { return m_docView->CanvasFondView; };
    viewer.viewBottomBand = [this]() { return m_docView->CanvasBottomView; };
    viewer.viewPrevious = [this]() { return m_docView->ButtonPLeft; };
    viewer.viewNext = [this]() { return m_docView->ButtonPRight; };
    viewer.viewPageCounter = [this]() { return m_docView->TextPageView; };
    viewer.entryBand = [this]() { return m_entryForm->CanvasFondAdd; };
    viewer.pageList = [this]() { return m_pageList->ListScan; };
    // Goes through the window's method, which covers a check box that does not exist.
    viewer.noFile = [this]() { return pageNoFile(); };
    viewer.pageThumbnail = [this](int row) { return SubScanThumbnail(row); };
    viewer.pointedPage = [this]() { return state.MouseOverListScan; };
    viewer.pointPage = [this](int row) {
        // The row is stored before the repaint is requested, so the list is drawn with the new
        // row. Without a list the value is still kept.
        state.MouseOverListScan = row;
        if (ListBox *rows = m_pageList->ListScan)
            rows->viewport()->update();
    };
    viewer.addPages = [this](const QStringList &files) { SubAddScanFile(files); };
    // Lowers the flag that the page list's and preferences' links raise when the entry changes.
    viewer.clearUnsaved = [this]() { state.DataNotSaved = false; };
    viewer.documentsDragged = [this]() { return m_output->SelfDraged; };
    viewer.bookIcon = [this](const QString &code, bool dark) {
        // The flag picks the map, then the code is looked up in it; an unknown code gives an empty
        // default value, with no fallback to the other map.
        return (dark ? m_sourceList->Var_IconDark : m_sourceList->Var_Icon).value(code);
    };
    // An unknown code gives nullopt, which keeps it apart from a book whose stored name is empty.
    viewer.bookName = [this](const QString &code) -> std::optional<QString> {
        if (!m_sourceList->Var_Book.contains(code))
            return std::nullopt;
        return m_sourceList->Var_Book.value(code);
    };
    viewer.layOut = [this]() { SubResize(); };
    viewer.closed = [this]() { return Closed; };
    m_viewer = new ViewerPart(state, std::move(viewer), this);
}
