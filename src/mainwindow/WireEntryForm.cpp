// The entry form part made and linked to the rest of the window.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "textindex/TextIndexPart.h"
#include "app/KtRename.h"
#include "controls/KtSwitch.h"
#include "databases/DatabasesPart.h"
#include "filing/EntryFormPart.h"
#include "tags/TagsPart.h"
#include "textindex/KtExtractOCR.h"
#include "tags/KtTags.h"

// Builds the entry form from two kinds of input: callbacks that look a part up when used, and a
// set of plain pointers read once, here. The page list, tags, viewer, source list and databases
// parts must therefore exist before this runs. The text index and list page are reached through
// callbacks; the text index itself takes the entry form as a pointer and so is made after it.
void Main::makeEntryFormPart()
{
    EntryFormPart::Links links;
    links.tagsClearFocus = [this]() { tags()->SubTagsClearFocus(); };
    links.addTag = [this](const QString &tag) {
        if (tags()->KtTags1)
            tags()->KtTags1->AddTag(tag);
    };
    links.searchField = [this](bool show) { m_textIndex->SubSearchField(show); };
    links.autoCompleteCategory = [this](const QString &id) { m_textIndex->SubAutoCompleteCategory(id); };
    links.saveCaptions = [this]() { databases()->SubDBSaveLabel(); };
    links.hideListRename = [this]() {
        if (KtRename1)
            KtRename1->setVisible(false);
    };
    links.mainPage = [this]() { return MainPage; };
    links.listItems = [this]() { return m_listPage->KtListItems; };
    links.calendar = [this]() { return KtCalender1; };
    links.readList = [this]() { m_listPage->SubReadItem(); };
    links.readDuplicates = [this](const SqlFilter &condition) {
        m_listPage->SubReadItem(condition);
        // Raised after SubReadItem has returned, so the filtered read itself still runs with the
        // flag's earlier value.
        m_listPage->duplicateData = true;
    };
    links.currencyTotal = [this]() { m_listPage->SubCurrencyTotal(); };
    links.resizeWindow = [this]() { SubResize(); };
    links.openPrefs = [this](int page) { WinPrefsMenuAction(page); };
    links.registerScanText = [this](const QString &path) { m_textIndex->SubRegisterScanText(path); };
    links.extractText = [this](const QString &path, QPdfDocument &pdf) {
        // Gives an empty text when the text index part or its extractor does not exist, so a
        // caller can treat that case like a page without text.
        return m_textIndex && m_textIndex->KtExtractOCR1 ? m_textIndex->KtExtractOCR1->FileData(path, pdf) : QString();
    };
    EntryFormPart::Parts parts;
    // These pointers are copied as they are now; a part assigned to the window later would not
    // reach the entry form this way.
    parts.pageList = m_pageList;
    parts.tags = m_tags;
    parts.viewer = m_viewer;
    parts.sourceList = m_sourceList;
    parts.databases = m_databases;
    m_entryForm = new EntryFormPart(state, std::move(links), parts, this);
}
