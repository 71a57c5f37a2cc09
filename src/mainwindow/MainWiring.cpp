// The window's wiring: it makes the window's parts before the controls, in
// the order each needs the others, and gives each the links it needs to the
// parts that own what it reaches (the Links of its header). Each link is
// answered by one part's own header: no part calls another through Main.

#include "mainwindow/Main.h"

#include "app/KtRename.h"
#include "commands/CommandsPart.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "datepicker/KtCalender.h"
#include "doclist/KtListBox.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"
#include "filing/PageListPart.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputPart.h"
#include "platform/ModeTimer.h"
#include "prefs/PrefsPart.h"
#include "settings/SettingsPart.h"
#include "sourcelist/SourceListPart.h"
#include "store/StoreUi.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "tags/WinAddFolder.h"
#include "textindex/TextIndexPart.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

// The parts' writes on the archive: the list page runs them, aside from the
// window's thread on a large archive.
WriteAside::Link writeThroughListPage(const MainWindow *window)
{
    // The link keeps the window's pointer and looks the list page up when a write starts. That is
    // why it can be handed out while the list page is still unmade, as the tags, databases,
    // commands and entry form parts get it; none of them may start a write through it before
    // makeListPagePart has run.
    return [window](WriteAside::Work work, WriteAside::Done done) {
        window->listPage()->writeAside(std::move(work), std::move(done));
    };
}

// What the parts read of the document list, answered by the list page.
DocumentListRows documentRowsOf(const MainWindow *window)
{
    // Nothing is read here: each reader asks the list page at the moment it is called. Two calls
    // in a row can therefore differ when the selection or the rows change between them, so a
    // caller that needs one consistent answer should keep the first. The output, viewer, document
    // view, databases, commands and toolbar parts each get such a set, all answered by the same
    // list page.
    DocumentListRows rows;
    rows.currentRow = [window]() { return window->listPage()->currentRow(); };
    rows.selectedCount = [window]() { return window->listPage()->selectedCount(); };
    rows.rowCount = [window]() { return window->listPage()->rowCount(); };
    rows.cell = [window](int row, int column) { return window->listPage()->cell(row, column); };
    rows.row = [window](int row) { return window->listPage()->row(row); };
    rows.selectedRows = [window]() { return window->listPage()->selectedRows(); };
    rows.selectedIds = [window]() { return window->listPage()->selectedIds(); };
    rows.displayMode = [window]() { return window->listPage()->displayMode(); };
    return rows;
}

// The page position ("Page 2/5") shown under the preview and on the
// document view page.
std::function<void(const QString &position)> pagePositionShown(const MainWindow *window)
{
    // One call writes both places, so the two texts cannot drift apart. The viewer and the
    // commands part both announce positions through it, and it needs the list page and the
    // document view part to exist by then.
    return [window](const QString &position) {
        window->listPage()->showPagePosition(position);
        window->docView()->SubShowPagePosition(position);
    };
}

// The rename box of the list's column captions hidden (once it is made).
void hideRenameBox(KtRename *box)
{
    // The callers pass KtRename1 from inside their links, so the pointer is the one held when the
    // link runs, not when the part was made. Null means the controls are not built yet, and there
    // is nothing to hide.
    if (box)
        box->setVisible(false);
}

// The date picker's first day of the week (once it is made).
void setFirstDay(KtCalender *picker, int day)
{
    // Without a picker the day is dropped, not kept for later: whoever sets it must do so once the
    // controls exist for it to take effect.
    if (picker)
        picker->FirstDayOfWeek = day;
}

} // namespace

// Makes the parts one after the other, each with a Links structure of functions that capture the
// window. The functions read members such as m_listPage when they are called, not when they are
// made, so a part can be linked to one that comes later; the output part's links already name the
// list page, which is made near the end. Two things do bind the order: a pointer used directly
// while linking must be set by then, and no part may call a link from its constructor unless the
// part that answers exists.
void Main::makeParts()
{
    OutputPart::Links output;
    output.window = this;
    output.documents = documentRowsOf(this);
    output.readWholeList = [this]() { m_listPage->SubListWhole(); };
    output.sourceRows = [this]() { return m_sourceList->rows(); };
    output.searchText = [this]() { return m_listPage->searchText(); };
    output.folderText = [this](const QString &code) { return m_sourceList->SubFolderText(code); };
    output.hideMe = [this](bool show) { SubHideMe(show); };
    // The hook is looked up at each call, so one set after the parts are made still takes effect.
    // The sources, tags, commands, toolbar and list page parts get the same link; a null answer
    // means no entry was chosen, and the caller has to allow for it.
    output.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    // The viewer's file comes first, then the files of the page list. ViewName goes in even when
    // it is empty, and a page that is open in the viewer stands in the list twice: with "a.pdf"
    // viewed and pages "a.pdf" and "b.pdf", the answer has three entries.
    output.pagesInUse = [this]() {
        return QStringList{m_viewer->ViewName} + m_pageList->pageFiles();
    };
    output.entryViewerPage = [this]() { return m_viewer->LastSelectedView; };
    // The links are moved into the part, so the local structure is spent after this line. What is
    // linked to the output part later is set on the part itself, as makeViewerPart does with
    // previewPicture.
    m_output = new OutputPart(state, std::move(output), this);

    SourceListPart::Links sources;
    sources.window = this;
    // The message goes through the databases part's storeUi(), and that part is made further down:
    // the link works from makeDatabasesPart on.
    sources.writeFailed = [this](const QString &title, const QString &message) {
        m_databases->storeUi()->error(title, message);
    };
    sources.listSelectedCount = [this]() { return m_listPage->selectedCount(); };
    sources.isDocumentList = [this](const QWidget *widget) { return m_listPage->isDocumentList(widget); };
    sources.focusList = [this]() { m_listPage->focusList(); };
    sources.setListBookIcons = [this](const QString &code, const QImage &light, const QImage &dark) {
        m_listPage->setBookIcons(code, light, dark);
    };
    // What travels is a function from code to name, not a copy of the names, and it is moved on to
    // the list page. It has to stay callable for as long as the list page holds it.
    sources.setListBookNames = [this](std::function<QString(const QString &code)> name) {
        m_listPage->setBookNames(std::move(name));
    };
    sources.readDocuments = [this]() { m_listPage->SubReadItem(); };
    sources.countDocuments = [this]() { m_listPage->SubListTotalItems(); };
    // MainPage is used without a check here and in showPage, so neither link may be called before
    // the page panel is made. The tags part's link of the same name answers 0 in that case.
    sources.page = [this]() { return MainPage->currentIndex(); };
    sources.showPage = [this](int page) { MainPage->setCurrentIndex(page); };
    sources.readPreview = [this]() { m_viewer->SubReadPreview(); };
    sources.refreshBookPopup = [this]() { m_entryForm->SubPopupType(); };
    sources.archiveChanged = [this]() { m_databases->SubDBChanged(); };
    sources.clearSearch = [this]() { m_listPage->clearSearch(); };
    sources.fillEntryForm = [this](const SourceTargets::EntryFill &fill) { m_entryForm->SubFillEntryForm(fill); };
    sources.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    // The dialog is handed the tags part although the source list asks for it. m_tags is still
    // null when this link is made and is read when the link runs.
    sources.addBook = [this]() { WinAddFolder::AddFolder(m_tags); };
    sources.tags = [this]() { return m_tags->tagList(); };
    // The new name comes first and the old one second, in the link as in SubDBTagRename. Both are
    // strings, so a swap would compile and rename the wrong way round.
    sources.renameTag = [this](const QString &newName, const QString &oldName) {
        return m_tags->SubDBTagRename(newName, oldName);
    };
    sources.deleteTag = [this](const QString &tag) { m_tags->SubDeleteTAG(tag); };
    sources.emptyTrash = [this]() { m_commands->SubConfirmEmptyTrash(); };
    sources.showDBName = [this]() { return state.ShowDBName; };
    // The flag belongs to the output part. The viewer's link of the same name reads it too, so
    // both parts judge a drag by one value.
    sources.documentsDragged = [this]() { return m_output->SelfDraged; };
    sources.moveToBook = [this](const QString &code) { m_commands->SubUpdateTypeAll(code); };
    sources.setCategory = [this](const QString &category) { m_commands->SubUpdateCategory(category); };
    sources.addTag = [this](const QString &tag) { m_tags->SubAddTag(tag); };
    sources.moveToTrash = [this]() { m_commands->SubDeleteSelection(); };
    m_sourceList = new SourceListPart(state, std::move(sources), this);
    makeTagsPart();
    // The viewer part has to follow the output part, because makeViewerPart sets previewPicture on
    // m_output directly, and to precede the document view part, because makeDocViewPart connects
    // to signals of m_viewer.
    makeViewerPart();
    makeDocViewPart();

    makeSettingsPart();
    makePrefsPart();
    makeDatabasesPart();
    makeCommandsPart();
    makePageListPart();

    makeEntryFormPart();
    makeToolbarPart();
    // m_listPage stays null until this call ends. The parts made above may hold links to the list
    // but may not use them in their constructors; the same goes for m_textIndex and the call after
    // this one.
    makeListPagePart();
    makeTextIndexPart();
}

// Makes the window's tags part and links it to the rest of the window.
void Main::makeTagsPart()
{
    TagsPart::Links links;
    links.window = this;
    links.showTagRows = [this](const QStringList &tags, bool selectTagsFolder) {
        m_sourceList->showTagRows(tags, selectTagsFolder);
    };
    links.markBookRow = [this](const QString &code) { m_sourceList->markBookRow(code); };
    links.markedCaption = [this]() { return m_sourceList->markedCaption(); };
    links.bookCodes = [this]() { return m_sourceList->bookCodes(); };
    links.bookName = [this](const QString &code) { return m_sourceList->SubFolderText(code); };
    links.readBooks = [this]() { m_sourceList->SubDBReadBook(); };
    // The documents meant by a tag change come from the commands part's method, not from the list
    // page's selectedIds. A change to what SubSelectedIDs returns therefore reaches the tags as
    // well.
    links.selectedIDs = [this]() { return m_commands->SubSelectedIDs(); };
    links.readDocuments = [this]() { m_listPage->SubReadItem(); };
    links.archiveChanged = [this]() { m_databases->SubDBChanged(); };
    links.writeAside = writeThroughListPage(this);
    // The work gets a database of its own to read from, and done learns whether it went well. The
    // tags, databases and text index parts all pass their channel numbers to the one list page,
    // which sees the number but not who asked: a channel picked for one part must be checked
    // against the numbers the others use.
    links.listReadBehind = [this](int channel, std::function<bool(Database &reader)> work,
                                  std::function<void(bool ok)> done) {
        return m_listPage->listReadBehind(channel, std::move(work), std::move(done));
    };
    links.listReadWaiting = [this](int channel) { return m_listPage->listReadWaiting(channel); };
    links.listReadCancel = [this](int channel) { m_listPage->listReadCancel(channel); };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.hideMe = [this](bool show) { SubHideMe(show); };
    // Before the panel is made this answers 0, the same as for the list page. The viewer and
    // document view links answer -1 instead, so the value alone does not mean the same to each
    // part.
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    links.chooseBook = [this](const QString &name, bool firstOnly) { m_entryForm->SubChooseBook(name, firstOnly); };
    links.leaveAddBookRow = [this]() { m_entryForm->SubLeaveAddBookRow(); };
    links.refreshBookPopup = [this]() { m_entryForm->SubPopupType(); };
    // The field type is kept in the shared state, not in the tags part: this link and the next are
    // its reader and writer, and whatever else uses state.FieldType sees the change at once.
    links.fieldType = [this]() { return state.FieldType; };
    links.setFieldType = [this](const QString &field) { state.FieldType = field; };
    links.suggestionsShown = [this]() { return m_entryForm->suggestionsShown(); };
    links.suggestions = [this]() { return m_entryForm->suggestions(); };
    links.chosenSuggestion = [this]() { return m_entryForm->chosenSuggestion(); };
    links.stepSuggestion = [this](ushort key) { m_entryForm->stepSuggestion(key); };
    links.hideSuggestions = [this]() { m_entryForm->hideSuggestions(); };
    links.hangPopupUnder = [this](QWidget *field) { m_entryForm->hangPopupUnder(field); };
    links.placePopup = [this](QWidget *field) { m_entryForm->SubPlacePopup(field); };
    links.searchField = [this](bool show) { m_textIndex->SubSearchField(show); };
    links.resizeForm = [this]() { SubResize(); };
    // The false is the select-all argument, so the company's text is not asked to be selected when
    // the focus arrives. The reason is passed on because Qt's fields can treat a Tab differently
    // from a click.
    links.focusCompany = [this](Qt::FocusReason reason) { m_entryForm->focus(EntryForm::Field::Company, false, reason); };
    links.shiftHeld = [this]() { return m_entryForm->SubShiftHeld(); };
    links.changedByHand = [this](const QWidget *control) { m_entryForm->SubChangedByHand(control); };
    links.accentColor = [this]() { return myAccentColor; };
    m_tags = new TagsPart(state, std::move(links), this);
}

// The viewer part made and linked to the controls of the pages it shows
// its documents on.
void Main::makeViewerPart()
{
    ViewerPart::Links viewer;
    viewer.window = this;
    viewer.page = [this]() { return MainPage ? MainPage->currentIndex() : -1; };
    viewer.showPage = [this](int page) { MainPage->setCurrentIndex(page); };
    // Where the web view goes on a given page. The place is worked out against the view's present
    // host, which is asked for anew at each call and not remembered. While the host or the page
    // panel is missing the answer is nullopt, which the viewer can tell from an empty rectangle.
    viewer.webArea = [this](int page, int bottomBand) -> std::optional<QRect> {
        const QWidget *onto = m_viewer->webViewHost();
        if (!MainPage || !onto)
            return std::nullopt;
        // Page 1 takes the document view's area; any other number, 0 included, is answered by the
        // entry form.
        if (page != 1)
            return m_entryForm->webViewArea(onto, MainPage, bottomBand);
        return m_docView->webViewArea(onto, MainPage, bottomBand);
    };
    viewer.documents = documentRowsOf(this);
    // There are two pairs of arrows: these belong to the preview pane and are the list page's,
    // while those enabled through enableViewArrows are the document view part's. Enabling one pair
    // leaves the other alone.
    viewer.enablePreviewArrows = [this](bool previous, bool next) { m_listPage->enablePageArrows(previous, next); };
    viewer.showPreviewArrows = [this](bool shown) { m_listPage->showPageArrows(shown); };
    viewer.showPagePosition = pagePositionShown(this);
    viewer.showViewBottomBand = [this](bool shown) { return m_docView->SubShowBottomBand(shown); };
    viewer.enableViewArrows = [this](bool previous, bool next) { m_docView->SubEnableArrows(previous, next); };
    viewer.repaintViewBands = [this]() { m_docView->SubRepaintBands(); };
    viewer.repaintEntryBand = [this]() { m_entryForm->repaintBand(); };
    // Turns the page list's record into the viewer's own type, so that neither part needs the
    // other's. The values are matched by position: row, path, whether the page is stored, store
    // name. Path and store name must keep their places, since the compiler would not notice them
    // exchanged.
    viewer.chosenPage = [this]() {
        const PageListPart::Page page = m_pageList->chosenPage();
        return ViewerPart::ChosenPage{page.row, page.path, page.stored(), page.storeName};
    };
    viewer.pageFiles = [this]() { return m_pageList->pageFiles(); };
    viewer.noFile = [this]() { return m_pageList->noFileChosen(); };
    viewer.pageThumbnail = [this](int row) { return m_pageList->SubScanThumbnail(row); };
    viewer.pointedPage = [this]() { return m_pageList->pointedPage(); };
    viewer.pointPage = [this](int row) { m_pageList->pointPage(row); };
    viewer.addPages = [this](const QStringList &files) { m_pageList->SubAddScanFile(files); };
    viewer.documentsDragged = [this]() { return m_output->SelfDraged; };
    viewer.bookIcon = [this](const QString &code, bool dark) { return m_sourceList->bookIcon(code, dark); };
    // A code the source list does not know gives nullopt, while a known book with an empty name
    // gives an empty string. The viewer can thus tell the two apart, which a plain lookup with
    // value() would not allow.
    viewer.bookName = [this](const QString &code) -> std::optional<QString> {
        if (!m_sourceList->Var_Book.contains(code))
            return std::nullopt;
        return m_sourceList->Var_Book.value(code);
    };
    viewer.layOut = [this]() { SubResize(); };
    viewer.closed = [this]() { return Closed; };
    // The databases part is made after the viewer, hence the test: until it exists, no index is
    // being built and the answer is false.
    viewer.indexesBuilding = [this]() { return m_databases && m_databases->listIndexBuildRunning(); };
    m_viewer = new ViewerPart(state, std::move(viewer), this);
    // Documents dragged out of the list show the page the preview pane shows.
    m_output->previewPicture = [this]() { return m_viewer->previewPicture(); };
}

// Makes the document view part and links it to the viewer part, the
// document list and the page panel.
void Main::makeDocViewPart()
{
    DocViewPart::Links links;
    links.window = this;
    // The page count and the page shown live in the viewer; the document view part reads them here
    // at each call instead of keeping its own. It moves to another page through showStoredPage, so
    // the numbers keep one owner.
    links.pageCount = [this]() { return m_viewer->TotalPage; };
    links.shownPage = [this]() { return m_viewer->ActualPage; };
    links.showStoredPage = [this](int page) { m_viewer->showStoredPage(page); };
    links.viewDocument = [this](const QString &id) { m_viewer->SubReadView(id); };
    links.pdfPages = [this]() { return m_viewer->pdfPages(); };
    links.pdfOnItsWay = [this]() { return m_viewer->pdfOnItsWay(); };
    links.showsPdfViewer = [this]() { return m_viewer->showsPdfViewer(); };
    // The viewer's answer goes back unchanged, so the caller learns whether the key was dealt
    // with. The event belongs to whoever delivers it and should not be kept beyond the call.
    links.keyToPdfViewer = [this](int key, Qt::KeyboardModifiers modifiers, QKeyEvent *event) {
        return m_viewer->keyToPdfViewer(key, modifiers, event);
    };
    links.keyboardToPdfViewer = [this]() { m_viewer->keyboardToPdfViewer(); };
    links.keySentByViewer = [this](const QKeyEvent *key) { return m_viewer->keySentByViewer(key); };
    links.documents = documentRowsOf(this);
    links.focusList = [this]() { m_listPage->focusList(); };
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : -1; };
    links.showPage = [this](int page) { MainPage->setCurrentIndex(page); };
    // MainPage_Change sets the flag at each page change and TimerSpace_Action clears it, so this
    // is true for one run of TimerSpace after a change. A further change within that time starts
    // the wait again.
    links.keysHeldOff = [this]() { return SpaceKeyUsed; };
    // This part gets no shared state, unlike the others made here. Whatever it needs to know of
    // the window has to be added as a link.
    m_docView = new DocViewPart(std::move(links), this);
    // The connections are made here, once both ends exist. Qt refuses a connection to a null
    // object, so making the viewer part later than this one would lose these signals while the
    // links went on working.
    connect(m_viewer, &ViewerPart::webFirstPageShown, m_docView, &DocViewPart::webFirstPageShown);
    connect(m_viewer, &ViewerPart::webLoadingChanged, m_docView, &DocViewPart::webLoadingChanged);
    connect(m_viewer, &ViewerPart::webViewerKeysSent, m_docView, &DocViewPart::webViewerKeysSent);
}

// Makes the window's settings part and links it to the controls and steps
// it drives.
void Main::makeSettingsPart()
{
    SettingsPart::Links links;
    links.window = this;
    links.separatorLeft = [this]() { return m_listPage->separatorLeft(); };
    links.listView = [this]() { return m_listPage->displayMode(); };
    // This link changes the view of the list itself, while selectView below goes through the
    // toolbar part. They are separate calls with separate owners, and the settings part decides
    // which it needs.
    links.showListView = [this](int mode) { m_listPage->showView(mode); };
    links.viewSize = [this](int view) { return m_listPage->viewSize(view); };
    // Both sizes are handed over together. Each slider's change sets the same row height of the
    // list, so the height left at the end depends on which is applied last; the view has to be
    // chosen after the sizes are back.
    links.setViewSizes = [this](int rowHeight, int tileSize) { m_listPage->setViewSizes(rowHeight, tileSize); };
    links.showSizeSlider = [this](int view) { m_listPage->showSizeSlider(view); };
    links.dataAnalysis = [this]() { return m_entryForm->dataAnalysis(); };
    links.setDataAnalysis = [this](bool on) { m_entryForm->setDataAnalysis(on); };
    // The entry form holds the currency rows. The preferences part reads them there too, so there
    // is no second list to keep in step when a currency is added or removed.
    links.currencyRows = [this]() { return m_entryForm->currencyRows(); };
    links.setCurrencyRows = [this](const QList<PopupRow> &rows) { m_entryForm->setCurrencyRows(rows); };
    links.finishCurrencyRows = [this]() { return m_entryForm->finishCurrencyRows(); };
    links.setSearchAll = [this](bool all) { m_listPage->setSearchAll(all); };
    links.setFirstDayOfWeek = [this](int day) { setFirstDay(KtCalender1, day); };
    links.placePreview = [this](int top, int height) { m_viewer->SubPlacePreview(top, height); };
    links.sourceListTop = [this]() { return m_sourceList->listGeometry().y(); };
    // Changes the height alone. setHeight moves the lower edge and keeps the corner and the width:
    // a list at (0, 75) of 220 by 300 given the height 400 stays at (0, 75) and becomes 220 by
    // 400.
    links.setSourceListHeight = [this](int height) {
        QRect place = m_sourceList->listGeometry();
        place.setHeight(height);
        m_sourceList->setListGeometry(place);
    };
    links.setSeparator = [this](int left) { m_listPage->SubSetSeparator(left); };
    links.applyPreviewSettings = [this]() { m_viewer->SubApplyPreviewSettings(); };
    links.syncPreview = [this]() { m_viewer->SubSyncPreview(); };
    links.selectView = [this](int view) { m_toolbar->SubSelectView(view); };
    // QuitAtStartUp is read after SubDBpathError has returned, since the dialog shown there is
    // what sets it. True tells the settings part that Quit was chosen; reading the flag first
    // would give the value from before the question.
    links.folderMissing = [this]() {
        m_databases->SubDBpathError();
        return QuitAtStartUp;
    };
    // The frame travels through the state's memo fields: this step copies the window's place and
    // size into them, and resizeToMemo moves and sizes the window by them. The fields must hold a
    // real frame before resizeToMemo runs.
    links.readFrame = [this]() { SubWinReadFrame(); };
    links.resizeToMemo = [this]() { SubResizeToMemo(); };
    m_settings = new SettingsPart(state, std::move(links), this);
}

// Makes the window's preferences part and answers its links from the parts
// of the window that own what they reach.
void Main::makePrefsPart()
{
    PrefsPart::Links l;
    l.window = this;
    l.reloadList = [this]() { m_listPage->SubReadItem(); };
    l.recountSources = [this]() { m_listPage->SubListTotalItems(); };
    l.redrawSources = [this]() { m_sourceList->repaintList(); };
    l.setCalendarFirstDay = [this](int day) { setFirstDay(KtCalender1, day); };
    l.mainPage = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    l.sortPageList = [this]() { m_pageList->sortPages(); };
    l.pageRowCount = [this]() { return m_pageList->pageCount(); };
    l.clearManualSelect = [this]() { m_pageList->setChoiceByHand(false); };
    // Chooses first and refreshes the preview second, because the viewer holds no choice of its
    // own: it learns the chosen page by asking the page list.
    l.selectFirstPage = [this]() {
        // With an empty list neither the choice nor the preview is touched.
        if (m_pageList->pageCount() < 1)
            return;
        m_pageList->chooseFirstPage();
        m_viewer->SubSetPreview();
    };
    l.rebuildBookPopup = [this]() { m_entryForm->SubPopupType(); };
    l.currencyRows = [this]() { return m_entryForm->currencyRows(); };
    l.currencyIndex = [this]() { return m_entryForm->currencyIndex(); };
    l.setCurrencyPopup = [this](const QList<PopupRow> &rows, int index) { m_entryForm->setCurrencyPopup(rows, index); };
    l.indexBusy = [this]() { return m_textIndex->docIndexRunning(); };
    // Never killed: asked to stop, then waited for.
    l.stopIndex = [this]() { m_textIndex->SubStopDocIndex(); };
    l.startIndex = [this]() { m_textIndex->SubStartDocIndex(); };
    // The value is read with load() because it is an atomic: progress can be asked for while the
    // index work goes on. setIndexProgress writes the same value, so the two links share one
    // figure.
    l.indexProgress = [this]() { return m_textIndex->ThreadIndexValue.load(); };
    l.setIndexProgress = [this](int percent) { m_textIndex->ThreadIndexValue = percent; };
    // The answer comes through done, not as a return value: it carries the failure's text, or
    // nothing when there was no failure. An empty optional therefore means success and has to be
    // tested before the text is used.
    l.updateIndex = [this](std::function<void(const std::optional<QString> &failure)> done) {
        m_databases->SubUpdateDBIndex(true, std::move(done));
    };
    l.hideMe = [this](bool show) { SubHideMe(show); };
    l.writeSettings = [this]() { m_settings->SubConfigWrite(); };
    l.currencyTotal = [this]() { m_listPage->SubCurrencyTotal(); };
    l.markEntryChanged = [this]() { state.DataNotSaved.set(true); };
    l.openDatabaseFolder = [this]() { m_databases->OpenWinDBPath(); };
    l.openConsole = [this]() { m_databases->OpenWinSQL(); };
    l.openArchive = [this](const QString &name) { m_databases->SubDBOpen(name); };
    // Each call adds a connection that lasts as long as the preferences part, so passing the same
    // function twice makes it run twice for each opening. The signal's ok value is dropped: the
    // function runs whatever it says, and has to look at the archive itself if that matters.
    l.afterArchiveOpened = [this](std::function<void()> call) {
        connect(this, &Main::databaseOpened, m_prefs, [call = std::move(call)]() { call(); });
    };
    m_prefs = new PrefsPart(state, std::move(l), this);
}

// Answers the entry point that MainWindow declares for callers outside, and the entry form's
// openPrefs link comes through here as well. It needs m_prefs, so it may not be called before
// makeParts has made the preferences part.
void Main::WinPrefsMenuAction(int page)
{
    m_prefs->WinPrefsMenuAction(page);
}

// Makes the window's databases part and links it to the rest of the window.
void Main::makeDatabasesPart()
{
    DatabasesPart::Links links;
    links.window = this;
    links.createBooks = [this]() { m_sourceList->SubDBCreateBook(); };
    links.refreshFolders = [this]() { m_sourceList->SubRefreshFolders(); };
    links.bookNames = [this]() { return m_sourceList->bookNameMap(); };
    links.documents = documentRowsOf(this);
    links.searchText = [this]() { return m_listPage->searchText(); };
    links.searchAll = [this]() { return state.SearchAll; };
    links.listReadBehind = [this](int channel, std::function<bool(Database &reader)> work,
                                  std::function<void(bool ok)> done) {
        return m_listPage->listReadBehind(channel, std::move(work), std::move(done));
    };
    links.listReading = [this]() { return m_listPage->listReading(); };
    links.listLarge = [this]() { return m_listPage->listLarge(); };
    links.writeAside = writeThroughListPage(this);
    // The result of the stop is returned here, while the preferences part's stopIndex link
    // discards it. Changing what SubStopDocIndex returns concerns the databases part, which can
    // act on it.
    links.stopDocIndex = [this]() { return m_textIndex->SubStopDocIndex(); };
    links.startDocIndex = [this]() { m_textIndex->SubStartDocIndex(); };
    links.pagePreview = [this](const QString &path, bool warn) { return m_entryForm->SubOpenScanPreview(path, warn); };
    links.pagePicture = [this](const QString &path) { return m_entryForm->SubOpenScan(path); };
    links.pageText = [this](const QString &path) { return m_textIndex->pageText(path); };
    // Both conditions must hold. RecordEdit is tested first, so the page panel is not touched
    // while no record is being edited; page 2 is the entry page.
    links.editingOnEntryPage = [this]() { return state.RecordEdit && MainPage->currentIndex() == 2; };
    // The true is the choice that the toolbar's newEntry link calls selectFirst; here it is fixed,
    // while the toolbar passes its own.
    links.newEntry = [this]() { m_entryForm->SubAdd(true); };
    m_databases = new DatabasesPart(state, std::move(links), this);
    // The window passes the part's news on under the same names: the other
    // parts listen to the window.
    connect(m_databases, &DatabasesPart::databaseOpened, this, &Main::databaseOpened);
    // Signals are connected to signals, so the window adds no step between the part and the
    // listeners. Another piece of news needs a signal in MainWindow.h, one in the databases part
    // and a line here.
    connect(m_databases, &DatabasesPart::databaseClosed, this, &Main::databaseClosed);
    connect(m_databases, &DatabasesPart::captionsChanged, this, &Main::captionsChanged);
    connect(m_databases, &DatabasesPart::hiddenColumnsChanged, this, &Main::hiddenColumnsChanged);
    connect(m_databases, &DatabasesPart::documentsReloadRequested, this, &Main::documentsReloadRequested);
    // The maintenance reads the texts not read yet again: the list's marks
    // follow what it read.
    connect(m_databases, &DatabasesPart::maintenanceEnded, this, [this]() {
        // The connection is made before the list page is. Should a maintenance pass end that
        // early, there are no marks to renew and the news is let go.
        if (m_listPage)
            m_listPage->SubReadTextNotRead();
    });
}

// The window makes its commands part and answers its links with the parts
// and methods that own each call.
void Main::makeCommandsPart()
{
    CommandsPart::Links links;
    links.window = this;
    links.showPagePosition = pagePositionShown(this);
    links.documents = documentRowsOf(this);
    links.selectListRow = [this](int row) { m_listPage->selectRow(row); };
    links.listHeading = [this](int column) { return m_listPage->heading(column); };
    links.contextualPress = [this]() { return m_listPage->contextualPress(); };
    links.listPointInWindow = [this](const QPoint &point) { return m_listPage->listPointInWindow(point); };
    // This only passes a map from column to hidden or shown on to the list. The lasting record is
    // the array reached through hiddenColumns, and it is written to the archive by
    // saveHiddenColumns.
    links.setListColumnsHidden = [this](const QMap<int, bool> &hidden) { m_listPage->setColumnsHidden(hidden); };
    links.stepMenusOnList = [this]() { m_listPage->stepMenusOnList(); };
    links.openDocument = [this](const QString &id) { m_output->SubOpenInPreview(id); };
    // There is no button to name when the command comes from elsewhere, so the handler gets null.
    // ButtonPrint_Action must go on working without its argument; the toolbar part's
    // printDocuments link relies on it too.
    links.printDocuments = [this]() { m_output->ButtonPrint_Action(nullptr); };
    links.exportDocuments = [this]() { m_output->_FichierExport_Action(); };
    links.books = [this]() { return m_sourceList->bookNames(); };
    links.bookColour = [this](const QString &code) { return m_sourceList->bookColour(code); };
    links.bookIcon = [this](const QString &code, bool dark) { return m_sourceList->bookIcon(code, dark); };
    links.focusSourceList = [this]() { m_sourceList->focusList(); };
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    // Does nothing while there is no panel. The showPage links of the sources, viewer, document
    // view and entry form parts have no such test.
    links.showPage = [this](int page) {
        if (MainPage)
            MainPage->setCurrentIndex(page);
    };
    links.writeAside = writeThroughListPage(this);
    links.archiveGone = [this]() { return m_databases->SubArchiveGone(); };
    links.archiveChanged = [this]() { m_databases->SubDBChanged(); };
    links.archiveStamped = [this]() { m_databases->archiveStamped(); };
    links.readDocuments = [this]() { m_listPage->SubReadItem(); };
    links.readTags = [this](bool shown) { m_tags->readTagsBehind(shown); };
    links.recordId = [this]() { return state.RecordID; };
    links.setRecordId = [this](const QString &id) { state.RecordID = id; };
    links.setRecordGroup = [this](bool merged) { state.RecordGroup = merged; };
    links.editDocument = [this](const QString &id) { m_entryForm->SubRecordEdit(id); };
    links.viewDocument = [this](const QString &id) { m_viewer->SubReadView(id); };
    links.readPreview = [this]() { m_viewer->SubReadPreview(); };
    // The modes are read straight from the state, but setting one goes through the viewer's
    // SubSetPreviewMode, which gives the viewer the chance to act on the change. Writing the state
    // directly would bypass it.
    links.previewModes = [this]() { return state.PreviewMode; };
    links.setPreviewMode = [this](bool pictureMode) { m_viewer->SubSetPreviewMode(pictureMode); };
    links.clearPages = [this]() { m_viewer->SubClearPages(); };
    links.totalSelection = [this]() { m_listPage->SubCurrencySel(); };
    links.totalList = [this]() { m_listPage->SubCurrencyTotal(); };
    // The signal belongs to the tags part and is emitted for it, so its listeners need not know
    // the commands part. The list page's link of the same name does the same.
    links.refreshTagWindow = [this]() { emit m_tags->tagWindowRefreshRequested(); };
    links.editTags = [this]() { m_tags->FichierTags_Action(); };
    links.doubleClickOption = [this]() { return state.DoubleClickOption; };
    links.clearSearch = [this]() { m_listPage->clearSearch(); };
    links.typeIntoSearch = [this](const QString &key) { m_listPage->typeIntoSearch(key); };
    links.accentColor = [this]() { return myAccentColor; };
    // The sort is stored before the list is read again, so that the new reading can go by it.
    // Setting UserItemsSort alone would leave the rows shown in their old order.
    links.setSort = [this](const ListSort &sort) {
        m_listPage->UserItemsSort = sort;
        m_listPage->SubReadItem();
    };
    links.hideRename = [this]() { hideRenameBox(KtRename1); };
    // Unlike hideRename, this uses KtRename1 without a test: a heading can be renamed only once
    // the controls are made. The horizontal and vertical positions are passed singly, in whatever
    // frame the caller gives.
    links.renameHeading = [this](int column, const QString &heading, const QPoint &at) {
        return KtRename1->PopUp(column, heading, at.x(), at.y(), 0);
    };
    // The return type is spelled out because a lambda would otherwise return a copy of the array.
    // With the reference, a column that the commands part marks is changed in the window's shared
    // state, where saveHiddenColumns and the other parts find it.
    links.hiddenColumns = [this]() -> std::array<bool, 13> & { return ListHideColumn; };
    links.saveCaptions = [this]() { m_databases->SubDBSaveLabel(); };
    links.saveHiddenColumns = [this]() { m_databases->SubDBSaveHideColumn(); };
    links.otherArchives = [this]() { return m_databases->SubOtherDBFiles(); };
    links.copyTo = [this](const QString &fileName) { m_databases->SubCopyItemsToAndReport(fileName); };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    m_commands = new CommandsPart(state, std::move(links), this);
    // The way back: the databases part announces new hidden columns, the window passes the signal
    // on under its own name, and the commands part then applies them to the list. The line needs
    // m_commands and so stands after its making.
    connect(this, &Main::hiddenColumnsChanged, m_commands, &CommandsPart::SubListHiddenColumns);
}

// Makes the entry page's page list part and links it to the entry form, the
// preview pane, the entry page's viewer and the company suggestion.
void Main::makePageListPart()
{
    PageListPart::Links links;
    links.window = this;
    links.registerPageText = [this](const QString &path) { m_textIndex->SubRegisterScanText(path); };
    links.setPreview = [this]() { m_viewer->SubSetPreview(); };
    links.previewPicture = [this](const QByteArray &picture, bool clear) { m_viewer->SubPreviewScan(picture, clear); };
    links.clearPageView = [this]() { m_viewer->SubClearScanView(); };
    links.readPageView = [this]() { m_viewer->SubReadScanView(); };
    links.shownPage = [this]() { return m_viewer->LastSelectedView; };
    links.editing = [this]() { return state.RecordEdit; };
    // A change to the pages sets two marks: that the record's pages differ, and that something is
    // unsaved. The second goes through set() and not a plain assignment, as it does where
    // MainPage_Change clears it.
    links.pagesChanged = [this]() {
        state.ChangeRecordScan = true;
        state.DataNotSaved.set(true);
    };
    links.saveCheckEnable = [this]() { m_entryForm->SubSaveCheckEnable(); };
    links.bookColour = [this]() { return state.DocColor; };
    links.memoWanted = [this]() { return m_entryForm->SubFieldMemoWanted(); };
    links.keepMemo = [this](const QString &path) { m_entryForm->SubUpdateFieldMemo(path); };
    // The memos are kept by page path in the entry form. This drops the memo of one page;
    // MainPage_Change empties the whole collection when PageSwitch asks for it.
    links.forgetMemo = [this](const QString &path) { m_entryForm->DicFieldAdd.remove(path); };
    links.moveNoFileMemo = [this]() { m_entryForm->SubMoveNoFileMemo(); };
    links.startSuggestion = [this]() { m_textIndex->suggestSoon(); };
    links.hideSuggestions = [this]() { m_entryForm->hideSuggestions(); };
    // LastSelectedScan is what the text index part reads as the last analysed page. Once it is
    // cleared, that link answers an empty path, which matches no page in the list. It is not the
    // viewer's LastSelectedView, which shownPage above returns.
    links.forgetSuggestion = [this]() { m_entryForm->LastSelectedScan.clear(); };
    links.forgetHandChanges = [this]() { state.DataManuelChanged = false; };
    links.accentColor = [this]() { return myAccentColor; };
    links.showImportFolder = [this]() { m_output->ButtonScanFolder_Action(nullptr); };
    m_pageList = new PageListPart(state, std::move(links), this);
}

// The entry form part made and linked to the rest of the window.
void Main::makeEntryFormPart()
{
    EntryFormPart::Links links;
    links.tagsClearFocus = [this]() { tags()->SubTagsClearFocus(); };
    links.addTag = [this](const QString &tag) { tags()->SubTagsAddTag(tag); };
    links.searchField = [this](bool show) { m_textIndex->SubSearchField(show); };
    links.autoCompleteCategory = [this](const QString &id) { m_textIndex->SubAutoCompleteCategory(id); };
    links.saveCaptions = [this]() { databases()->SubDBSaveLabel(); };
    links.hideListRename = [this]() { hideRenameBox(KtRename1); };
    links.page = [this]() { return MainPage->currentIndex(); };
    links.showPage = [this](int page) { MainPage->setCurrentIndex(page); };
    // Mind the names: this part's focusList calls focusListWhole, and its focusListRows calls the
    // list page's focusList, which is what the other parts get under the name focusList.
    links.focusList = [this]() { m_listPage->focusListWhole(); };
    links.focusListRows = [this]() { m_listPage->focusList(); };
    links.clearListRow = [this]() { m_listPage->selectRow(-1); };
    // The list page knows its pictures by the id as text, the form has it as a number: 42 is
    // passed on as "42".
    links.forgetListPicture = [this](qint64 id) { m_listPage->forgetRowPicture(QString::number(id)); };
    // Answers with the tag that the picker was opened with, so the form can tell which of its uses
    // is on screen. Nullopt covers both a picker not made yet and one that is hidden; a tag of 0
    // stays a valid answer.
    links.datePickerShown = [this]() -> std::optional<int> {
        if (!KtCalender1 || !KtCalender1->isVisible())
            return std::nullopt;
        return KtCalender1->Tag;
    };
    // The point arrives in screen coordinates, but the picker is placed within its parent. With
    // the parent's corner at (100, 50) on the screen, the point (340, 210) becomes (240, 160). A
    // picker without a parent is measured against the window. KtCalender1 must exist by then.
    links.pickDate = [this](const QDateTime &start, const QPoint &at, int arrowPos, int tag) {
        QWidget *owner = KtCalender1->parentWidget() ? KtCalender1->parentWidget() : window();
        const QPoint inOwner = owner->mapFromGlobal(at);
        return KtCalender1->PopUp(start, inOwner.x(), inOwner.y(), arrowPos, tag);
    };
    links.readList = [this]() { m_listPage->SubReadItem(); };
    // The list is read by the given condition first and marked second, so the mark speaks of the
    // rows this reading asks for. Keep the order: SubReadItem is also the plain reading behind
    // readList.
    links.readDuplicates = [this](const SqlFilter &condition) {
        m_listPage->SubReadItem(condition);
        m_listPage->duplicateData = true;
    };
    links.currencyTotal = [this]() { m_listPage->SubCurrencyTotal(); };
    links.resizeWindow = [this]() { SubResize(); };
    links.openPrefs = [this](int page) { WinPrefsMenuAction(page); };
    links.registerScanText = [this](const QString &path) { m_textIndex->SubRegisterScanText(path); };
    links.writeAside = writeThroughListPage(this);
    // The form shows the suggestions but the text index part decides what follows: a choice, a
    // Tab, a key or the focus leaving is reported through these four links, and the text index
    // part fills, shows or hides the popup through links of its own.
    links.suggestionChosen = [this](const QString &text, bool confirmed) { m_textIndex->suggestionChosen(text, confirmed); };
    links.suggestionTab = [this]() { m_textIndex->suggestionTab(); };
    links.suggestionsLeft = [this]() { m_textIndex->suggestionsLeft(); };
    links.suggestionKey = [this](const QString &key) { return m_textIndex->suggestionKey(key); };
    // The page list.
    links.pageCount = [this]() { return m_pageList->pageCount(); };
    links.pages = [this]() { return m_pageList->pages(); };
    links.tickedPages = [this]() { return m_pageList->tickedPages(); };
    links.tickedPageCount = [this]() { return m_pageList->tickedCount(); };
    links.pageFiles = [this]() { return m_pageList->pageFiles(); };
    links.chosenPage = [this]() { return m_pageList->chosenPage(); };
    links.choosePage = [this](int row) { m_pageList->choosePage(row); };
    links.chooseFirstPage = [this]() { m_pageList->chooseFirstPage(); };
    links.pageChoiceByHand = [this]() { return m_pageList->choiceByHand(); };
    links.setPageChoiceByHand = [this](bool byHand) { m_pageList->setChoiceByHand(byHand); };
    links.noFileChosen = [this]() { return m_pageList->noFileChosen(); };
    links.setNoFile = [this](bool chosen) { m_pageList->setNoFile(chosen); };
    links.startPagesOver = [this]() { m_pageList->startOver(); };
    links.removeAllPages = [this]() { m_pageList->removeAllPages(); };
    links.appendStoredPage = [this](const QString &name, const QString &path, const QString &typeName,
                                    const QString &storeName) {
        // Four strings in a fixed order: name, path, type name, store name. A mix-up would
        // compile, so check both sides when one of the signatures changes.
        m_pageList->appendStoredPage(name, path, typeName, storeName);
    };
    links.removeFiledPages = [this](const QStringList &paths) { m_pageList->removeFiledPages(paths); };
    links.addImportedPages = [this]() { m_pageList->SubAddScanToList(); };
    links.updatePageList = [this]() { m_pageList->SubUpdateScanList(); };
    links.sortPages = [this]() { m_pageList->sortPages(); };
    links.countTickedPages = [this]() { m_pageList->SubCountSelectedScan(); };
    links.forgetDroppedPages = [this]() { m_pageList->SubRemoveDrag(); };
    links.repaintImportPicture = [this]() { m_pageList->repaintImportPicture(); };
    // The viewer.
    links.showPreview = [this]() { m_viewer->SubSetPreview(); };
    links.repaintPreview = [this]() { m_viewer->repaintPreview(); };
    links.resetPreview = [this]() { m_viewer->resetPreview(); };
    links.readPageView = [this]() { m_viewer->SubReadScanView(); };
    links.clearPageView = [this]() { m_viewer->SubClearScanView(); };
    // This only sets the name. Showing the file is a separate step, readPageView; the output
    // part's pagesInUse counts the new name from here on.
    links.setViewedFile = [this](const QString &path) { m_viewer->ViewName = path; };
    links.readPreview = [this]() { m_viewer->SubReadPreview(); };
    // The tags.
    links.tagsWidget = [this]() { return m_tags->SubTagsWidget(); };
    links.tagsText = [this]() { return m_tags->SubTagsValue(); };
    links.setTagsText = [this](const QString &tagText) { m_tags->SubTagsSetValue(tagText); };
    links.clearTags = [this]() { m_tags->SubTagsClear(); };
    // The old tags are optional, so a call that has none to give is distinct from one whose old
    // tags are an empty text.
    links.keepTags = [this](const std::optional<QString> &oldTags, const QString &newTags) {
        m_tags->SubDBKeepTags(oldTags, newTags);
    };
    links.refreshTags = [this](bool selectTagsFolder) { m_tags->SubRefreshTAG(selectTagsFolder); };
    links.openAddBookLater = [this]() { m_tags->openAddBookLater(); };
    // The books.
    links.bookCodes = [this]() {
        QStringList codes;
        // Takes the codes out of the pairs in the order bookNames gives them and drops the names.
        // With no books the answer is an empty list.
        for (const auto &[code, name] : m_sourceList->bookNames())
            codes << code;
        return codes;
    };
    links.bookName = [this](const QString &code) { return m_sourceList->SubFolderText(code); };
    links.bookColour = [this](const QString &code) { return m_sourceList->bookColour(code); };
    links.filterBook = [this]() { return m_sourceList->filterBookCode(); };
    // The open archive.
    links.storeFolder = [this]() { return m_databases->storeFolder(); };
    links.archiveGone = [this]() { return m_databases->SubArchiveGone(); };
    links.archiveStamped = [this]() { m_databases->archiveStamped(); };
    links.archiveChanged = [this]() { m_databases->SubDBChanged(); };
    links.readCaptions = [this]() { m_databases->SubDBReadLabel(); };
    links.readHiddenColumns = [this]() { m_databases->SubDBReadHideColumn(); };
    m_entryForm = new EntryFormPart(state, std::move(links), this);
}

// Makes the toolbar and menu part and links it to the document list, the
// entry form, the viewer, the commands, the tags, the output, the
// preferences, the archives and the window's layout.
void Main::makeToolbarPart()
{
    ToolbarPart::Links links;
    links.window = this;
    links.documents = documentRowsOf(this);
    links.selectListRow = [this](int row) { m_listPage->selectRow(row); };
    links.isDocumentList = [this](const QWidget *widget) { return m_listPage->isDocumentList(widget); };
    links.showListView = [this](int mode) { m_listPage->showView(mode); };
    links.showSizeSlider = [this](int view) { m_listPage->showSizeSlider(view); };
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    links.accentColor = [this]() { return myAccentColor; };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.newEntry = [this](bool selectFirst) { m_entryForm->SubAdd(selectFirst); };
    links.editDocument = [this](const QString &id) { m_entryForm->SubRecordEdit(id); };
    links.editing = [this]() { return state.RecordEdit; };
    links.cancelEntry = [this]() { m_entryForm->SubAddCancel(); };
    links.viewDocument = [this](const QString &id) { m_viewer->SubReadView(id); };
    // Two different deletions: this one is for the record being edited, removeCurrent for what is
    // current in the document list. The toolbar part has to pick by the page shown, since the
    // links do not check it.
    links.deleteEdited = [this]() { m_commands->SubConfirmDelRecord(); };
    links.removeCurrent = [this]() { m_commands->SubRemoveCurrent(); };
    links.storeFolder = [this]() { return m_databases->storeFolder(); };
    links.addArchive = [this](int mode) { m_databases->OpenWinAddDB(mode); };
    links.openArchive = [this](const QString &fileName) { m_databases->SubDBOpen(fileName); };
    links.showFolder = [this](const QString &folder) { m_output->SubShowFolder(folder); };
    // Moves what lies under the toolbar to a new band height. The source list is shifted by the
    // difference, so its size and left edge stay: from y 75 to a top of 60 it moves by -15, and a
    // second call with the same top moves it by 0. The page panel is moved but not resized, which
    // is left to relayout.
    links.placeBelowBand = [this](int top) {
        QWidget *sep = control<QWidget>(QStringLiteral("SepListV"));
        QWidget *content = centralWidget();
        m_sourceList->setListGeometry(m_sourceList->listGeometry().translated(0, top - m_sourceList->listGeometry().y()));
        // The separator is looked up by name and comes back null if no such widget is registered;
        // it is then skipped and the panel still moves.
        if (sep && content)
            sep->setGeometry(sep->x(), top, sep->width(), content->height() - 24 - top);
        MainPage->move(MainPage->x(), top);
    };
    links.showSearchCaption = [this](bool show) { m_listPage->showSearchCaption(show); };
    links.relayout = [this]() {
        SubResize();
        update();
    };
    // Collects the books afresh at each call, so a renamed book or a new icon shows the next time
    // the menu asks. An icon is entered only for a code that has one: a missing key means no icon,
    // not an empty picture.
    links.books = [this]() {
        ToolbarPart::Books books;
        for (const QString &code : m_sourceList->Var_Book.keys()) {
            books.names.append({code, m_sourceList->Var_Book.value(code)});
            if (m_sourceList->Var_Icon.contains(code))
                books.icons.insert(code, m_sourceList->Var_Icon.value(code));
            if (m_sourceList->Var_IconDark.contains(code))
                books.iconsDark.insert(code, m_sourceList->Var_IconDark.value(code));
        }
        return books;
    };
    links.groupDocuments = [this]() { m_commands->SubGroupItems(); };
    links.emptyTrash = [this]() { m_commands->SubConfirmEmptyTrash(); };
    links.tagsWindow = [this]() { m_tags->FichierTags_Action(); };
    links.backup = [this]() { m_databases->SubBackupDB(); };
    links.restore = [this]() { m_databases->SubRestore(); };
    links.printDocuments = [this]() { m_output->ButtonPrint_Action(nullptr); };
    links.printList = [this]() { m_output->SubPrintList(); };
    links.shareMenu = [this](const QPoint &at) { m_output->shareMenuAt(at); };
    links.exportDocuments = [this]() { return m_output->_FichierExport_Action(); };
    links.preferences = [this]() { return m_prefs->_EditPrefs_Action(); };
    links.preferencesWindow = [this]() { return m_prefs->_WindowPrefs_Action(); };
    links.synchronise = [this]() { return m_databases->_FichierSync_Action(); };
    m_toolbar = new ToolbarPart(state, std::move(links), this);
}

// The list page part made and linked to the rest of the window.
void Main::makeListPagePart()
{
    ListPagePart::Links links;
    links.window = this;
    links.page = [this]() { return MainPage->currentIndex(); };
    links.pagePanel = [this]() { return MainPage->geometry(); };
    links.resizeWindow = [this]() { SubResize(); };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.accentColor = [this]() { return myAccentColor; };
    // The timer is armed while start-up is pending. Before the timer itself is made the answer is
    // false, so false does not prove that start-up has ended.
    links.startingUp = [this]() { return TimerOpen && TimerOpen->isActive(); };
    links.sourceRows = [this]() { return m_sourceList->rows(); };
    links.booksCounted = [this]() { return m_sourceList->Var_Total; };
    // The places are model indexes, which Qt keeps valid only until the model changes. Fetch them
    // anew after the source list has been refilled instead of storing them between counts;
    // sourceRow and showSourceCount both take one.
    links.sourceRowPlaces = [this]() { return m_sourceList->rowPlaces(); };
    links.sourceRow = [this](const QModelIndex &place) { return m_sourceList->rowAt(place); };
    links.showSourceCount = [this](const QModelIndex &place, const QString &count) {
        m_sourceList->showRowCount(place, count);
    };
    links.repaintSourceList = [this]() { m_sourceList->repaintRows(); };
    links.readPreview = [this]() { m_viewer->SubReadPreview(); };
    links.showViewPagePosition = [this](const QString &position) { m_docView->SubShowPagePosition(position); };
    links.refreshTagWindow = [this]() { emit m_tags->tagWindowRefreshRequested(); };
    links.storeFolder = [this]() { return m_databases->storeFolder(); };
    links.otherArchiveFinds = [this](const QString &fileName) { return m_databases->SubReadOtherDB(fileName); };
    links.openArchive = [this](const QString &fileName) { m_databases->SubDBOpen(fileName); };
    // The list page hands its list to the window, which connects the list's events: the handlers,
    // such as those of the commands, are not the list page's own.
    links.bindListEvents = [this](KtListBox *list) { bindDocumentList(list); };
    links.previousPreviewPage = [this]() { m_viewer->BouttonPrevious_Action(nullptr); };
    links.nextPreviewPage = [this]() { m_viewer->BouttonNext_Action(nullptr); };
    m_listPage = new ListPagePart(state, std::move(links), this);
}

// The text index part made and linked to the rest of the window.
void Main::makeTextIndexPart()
{
    TextIndexPart::Links links;
    links.window = this;
    links.design = [this](QObject *control) { designControl(control); };
    links.currentPage = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    links.deleteCaches = [this](bool keepEdit) { m_output->SubDelCaches(keepEdit); };
    // Emits the window's own signal, the same one that the databases part's request is passed on
    // to. Listeners thus answer both in one way and cannot tell who asked.
    links.reloadDocuments = [this]() { emit documentsReloadRequested(); };
    links.accentColor = [this]() { return myAccentColor; };
    links.listReadBehind = [this](int channel, std::function<bool(Database &reader)> work, std::function<void(bool ok)> done) {
        return m_listPage->listReadBehind(channel, std::move(work), std::move(done));
    };
    links.listReadCancel = [this](int channel) { m_listPage->listReadCancel(channel); };
    // The page list.
    links.chosenPagePath = [this]() { return m_pageList->chosenPage().path; };
    links.chosenPageSource = [this]() { return m_pageList->chosenPage().source; };
    links.typingWithoutPage = [this]() { return m_pageList->typingWithoutPage(); };
    links.readImportedTexts = [this]() { m_pageList->SubReadScanList(); };
    // The entry form.
    links.fieldText = [this](EntryForm::Field field) { return m_entryForm->text(field); };
    links.setFieldText = [this](EntryForm::Field field, const QString &text) { m_entryForm->setText(field, text); };
    links.focusField = [this](EntryForm::Field field, bool selectAll) { m_entryForm->focus(field, selectAll); };
    links.fieldHasFocus = [this](EntryForm::Field field) { return m_entryForm->hasFocus(field); };
    links.fieldGeometry = [this](EntryForm::Field field) { return m_entryForm->fieldGeometry(field); };
    // Here the book is chosen by its code; the tags part's link of the same name chooses by the
    // book's name. Both take a string, so passing the wrong one would compile.
    links.chooseBook = [this](const QString &code) { m_entryForm->chooseBookCode(code); };
    links.book = [this]() { return m_entryForm->bookCode(); };
    links.setWarranty = [this](bool on) { m_entryForm->setWarranty(on); };
    links.warranty = [this]() { return m_entryForm->warranty(); };
    links.restoreMemo = [this](const QString &path) { return m_entryForm->SubRestoreFieldMemo(path); };
    // Called without a path, unlike the page list part's keepMemo, which names the page whose memo
    // it wants kept.
    links.storeMemo = [this]() { m_entryForm->SubUpdateFieldMemo(); };
    links.clearForm = [this]() { m_entryForm->SubClearInputFields(false); };
    links.fillFromCompany = [this]() { return m_entryForm->SubFillFromCompany(); };
    links.dataAnalysis = [this]() { return m_entryForm->dataAnalysis(); };
    links.showTextBusy = [this](bool busy) { m_entryForm->showTextBusy(busy); };
    // Reader and writer of the entry form's LastSelectedScan. The page list part and
    // MainPage_Change clear the same value, so an empty answer can come at any time and must be
    // expected.
    links.lastAnalysedPage = [this]() { return m_entryForm->LastSelectedScan; };
    links.setLastAnalysedPage = [this](const QString &path) { m_entryForm->LastSelectedScan = path; };
    links.suggestionsShown = [this]() { return m_entryForm->suggestionsShown(); };
    links.suggestions = [this]() { return m_entryForm->suggestions(); };
    links.hideSuggestions = [this]() { m_entryForm->hideSuggestions(); };
    links.fitSuggestionsToRows = [this](bool fits) { m_entryForm->fitSuggestionsToRows(fits); };
    links.setSuggestionRows = [this](const QStringList &rows) { m_entryForm->setSuggestionRows(rows); };
    links.hangSuggestionsUnder = [this](const QRect &field) { m_entryForm->hangSuggestionsUnder(field); };
    links.showSuggestions = [this]() { m_entryForm->showSuggestions(); };
    links.showCandidatesUnder = [this](const QRect &field, const QStringList &rows) {
        m_entryForm->showCandidatesUnder(field, rows);
    };
    // The tag field.
    links.tags = [this]() { return m_tags->SubTagsItems(); };
    // Replaces the whole content of the tag field, where addTag below adds one tag to it. To keep
    // what is there, read it through tags first or use addTag.
    links.setTags = [this](const QStringList &tags) { m_tags->SubTagsReplace(tags); };
    links.typedTag = [this]() { return m_tags->SubTagsTyped(); };
    links.focusTags = [this]() { m_tags->SubTagsFocus(); };
    links.tagsClearFocus = [this]() { m_tags->SubTagsClearFocus(); };
    links.addTag = [this](const QString &tag) { return m_tags->SubTagsAddTag(tag); };
    links.addTagKey = [this](const QString &key) { m_tags->SubTagsAddKey(key); };
    // These are the tags part's known tags, not those in the field, which the tags link returns.
    links.knownTags = [this]() { return m_tags->Var_Tags; };
    m_textIndex = new TextIndexPart(state, std::move(links), this);
    // Opening and closing lead to the same step, and the ok value is ignored, so SubArchiveChanged
    // has to find out for itself whether an archive is open. With m_textIndex as the receiver, the
    // connections end when that part is destroyed.
    connect(this, &Main::databaseOpened, m_textIndex, [this]() { m_textIndex->SubArchiveChanged(); });
    connect(this, &Main::databaseClosed, m_textIndex, [this]() { m_textIndex->SubArchiveChanged(); });
}
