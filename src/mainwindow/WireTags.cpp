// Makes the window's tags part and links it to the rest of the window.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"

#include "commands/CommandsPart.h"
#include "databases/DatabasesPart.h"

#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "tags/TagsPart.h"

#include <QMenu>
#include <QStackedWidget>

// Builds the tags part with callbacks into the list page, commands, databases, entry form and text
// index. The source list is passed as a plain pointer and must be made first; the rest is looked
// up when a callback runs. The entry form takes the tags part as a pointer, so it is made after it
// and is reached here through callbacks.
void Main::makeTagsPart()
{
    TagsPart::Links links;
    links.window = this;
    links.sourceList = m_sourceList;
    links.selectedIDs = [this]() { return m_commands->SubSelectedIDs(); };
    links.readDocuments = [this]() { m_listPage->SubReadItem(); };
    links.archiveChanged = [this]() { m_databases->SubDBChanged(); };
    // This link returns nothing: the codes from the list page's writeAside, which the commands
    // part's link passes on, are not handed to the tags part.
    links.writeAside = [this](const std::function<void(Database &db)> &work) { m_listPage->writeAside(work); };
    links.listReadBehind = [this](int channel, std::function<bool(Database &reader)> work,
                                  std::function<void(bool ok)> done) {
        return m_listPage->listReadBehind(channel, std::move(work), std::move(done));
    };
    // The channel number ties three calls together: the one given to listReadBehind is used to ask
    // whether that read is waiting and to cancel it.
    links.listReadWaiting = [this](int channel) { return m_listPage->listReadWaiting(channel); };
    links.listReadCancel = [this](int channel) { m_listPage->listReadCancel(channel); };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.hideMe = [this](bool show) { SubHideMe(show); };
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    links.bookPopup = [this]() { return m_entryForm->PopupType; };
    // The preferences part rebuilds this popup through the same method, so both see the same book
    // list.
    links.refreshBookPopup = [this]() { m_entryForm->SubPopupType(); };
    links.fieldType = [this]() { return state.FieldType; };
    // The field type lives in the shared state object, so a value written here is what the getter
    // above returns next.
    links.setFieldType = [this](const QString &field) { state.FieldType = field; };
    links.suggestionPopup = [this]() { return m_entryForm->KtSearchResult1; };
    links.placePopup = [this](QWidget *field) { m_entryForm->SubPlacePopup(field); };
    links.searchField = [this](bool show) { m_textIndex->SubSearchField(show); };
    links.resizeForm = [this]() { SubResize(); };
    links.focusCompany = [this](Qt::FocusReason reason) { m_entryForm->FieldCompany->setFocus(reason); };
    links.shiftHeld = [this]() { return m_entryForm->SubShiftHeld(); };
    links.changedByHand = [this](const QWidget *control) { m_entryForm->SubChangedByHand(control); };
    links.accentColor = [this]() { return myAccentColor; };
    m_tags = new TagsPart(state, std::move(links), this);
}
