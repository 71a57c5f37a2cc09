// The window makes its commands part and answers its links with the parts
// and methods that own each call.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "filing/EntryFormPart.h"

#include "app/KtRename.h"
#include "commands/CommandsPart.h"
#include "controls/KtSearchField.h"
#include "controls/MenuButton.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "tags/TagsPart.h"
#include "viewer/ViewerPart.h"

#include <QMenu>
#include <QStackedWidget>

// Fills a set of callbacks through which the commands part reaches the rest of the window, then
// builds the part from them. The callbacks capture the window and look its members up when called,
// so the list page, viewer, tags and databases parts may be assigned after this has run, but must
// exist once a command uses them. Data goes both ways: some callbacks hand out controls and state
// fields, others write the record id, sort order or preview mode back. At the end the new part is
// subscribed to the window's signal about hidden columns.
void Main::makeCommandsPart()
{
    CommandsPart::Links links;
    links.window = this;
    links.control = [this](const QString &name) { return control(name); };
    links.documentList = [this]() { return m_listPage->KtListItems; };
    links.output = [this]() { return m_output; };
    links.sourceList = [this]() { return m_sourceList; };
    // Without a MainPage the answer is 0, the same as for the first page of the stack.
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    links.showPage = [this](int page) {
        if (MainPage)
            MainPage->setCurrentIndex(page);
    };
    links.writeAside = [this](const std::function<void(Database &db)> &work) {
        // The list page answers in its own code type. Both values are copied into the commands
        // part's type, so the two parts need not share one.
        const ListPagePart::WriteCodes codes = m_listPage->writeAside(work);
        return CommandsPart::WriteCodes{codes.error, codes.system};
    };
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
    links.previewModes = [this]() { return state.PreviewMode; };
    links.setPreviewMode = [this](bool pictureMode) { m_viewer->SubSetPreviewMode(pictureMode); };
    // Page counters and buttons are reset together: with 0 of 0 pages there is nothing to step to,
    // so both arrows are disabled as well. A button that does not exist yet is skipped.
    links.clearPages = [this]() {
        m_viewer->ActualPage = 0;
        m_viewer->TotalPage = 0;
        for (MenuButton *b : {m_listPage->BouttonPrevious, m_listPage->BouttonNext}) {
            if (b)
                b->setEnabled(false);
        }
    };
    links.totalSelection = [this]() { m_listPage->SubCurrencySel(); };
    links.totalList = [this]() { m_listPage->SubCurrencyTotal(); };
    links.refreshTagWindow = [this]() { emit m_tags->tagWindowRefreshRequested(); };
    links.editTags = [this]() { m_tags->FichierTags_Action(); };
    links.doubleClickOption = [this]() { return state.DoubleClickOption; };
    links.clearSearch = [this]() { m_listPage->KtSearchField1->setText(QString()); };
    links.typeIntoSearch = [this](const QString &key) { m_listPage->KtSearchField1->AddText(key); };
    links.accentColor = [this]() { return myAccentColor; };
    links.setSort = [this](const ListSort &sort) {
        // The order is stored before the list is read again, so that SubReadItem already finds the
        // new one.
        m_listPage->UserItemsSort = sort;
        m_listPage->SubReadItem();
    };
    links.rename = [this]() { return KtRename1; };
    // The return type is spelled out because a lambda would otherwise return a copy of the array,
    // and what the commands part writes would not reach ListHideColumn.
    links.hiddenColumns = [this]() -> std::array<bool, 13> & { return ListHideColumn; };
    links.saveCaptions = [this]() { m_databases->SubDBSaveLabel(); };
    links.saveHiddenColumns = [this]() { m_databases->SubDBSaveHideColumn(); };
    links.otherArchives = [this]() { return m_databases->SubOtherDBFiles(); };
    links.copyTo = [this](const QString &fileName) { m_databases->SubCopyItemsToAndReport(fileName); };
    // popUpMenu, when set, takes the place of the menu's own exec, which blocks until the menu
    // closes.
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    m_commands = new CommandsPart(state, std::move(links), this);
    connect(this, &Main::hiddenColumnsChanged, m_commands, &CommandsPart::SubListHiddenColumns);
}
