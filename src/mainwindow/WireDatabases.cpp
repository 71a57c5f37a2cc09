// Makes the window's databases part and links it to the rest of the window.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"

#include "controls/KtSearchField.h"
#include "databases/DatabasesPart.h"
#include "textindex/KtExtractOCR.h"

#include <QStackedWidget>

// Gives the databases part its callbacks into the list page, text index and entry form, builds it,
// and forwards five of its signals through the window. The source list is handed over as a plain
// pointer, so it has to be made before this runs; the other parts are looked up at call time and
// may come later. The forwarding is connected after construction, so a signal emitted inside the
// part's constructor would not be passed on.
void Main::makeDatabasesPart()
{
    DatabasesPart::Links links;
    links.window = this;
    links.sourceList = m_sourceList;
    links.documentList = [this]() { return m_listPage->KtListItems; };
    // A search field that does not exist yet counts as an empty search text.
    links.searchText = [this]() { return m_listPage->KtSearchField1 ? m_listPage->KtSearchField1->Text() : QString(); };
    links.searchAll = [this]() { return state.SearchAll; };
    links.listReadBehind = [this](int channel, std::function<bool(Database &reader)> work,
                                  std::function<void(bool ok)> done) {
        // Both callbacks are moved on, not copied, so whatever they captured is handed over to the
        // list page.
        return m_listPage->listReadBehind(channel, std::move(work), std::move(done));
    };
    links.listReading = [this]() { return m_listPage->listReading(); };
    links.listLarge = [this]() { return m_listPage->listLarge(); };
    links.stopDocIndex = [this]() { return m_textIndex->SubStopDocIndex(); };
    links.startDocIndex = [this]() { m_textIndex->SubStartDocIndex(); };
    links.pagePreview = [this](const QString &path, bool warn) { return m_entryForm->SubOpenScanPreview(path, warn); };
    links.pagePicture = [this](const QString &path) { return m_entryForm->SubOpenScan(path); };
    links.pageText = [this](const QString &path) { return m_textIndex->KtExtractOCR1->FileData(path); };
    // Both conditions must hold: a record is being edited and page 2 is showing. With an edit open
    // but page 0 in front, the answer is false.
    links.editingOnEntryPage = [this]() { return state.RecordEdit && MainPage->currentIndex() == 2; };
    links.newEntry = [this]() { m_entryForm->SubAdd(true); };
    m_databases = new DatabasesPart(state, std::move(links), this);
    // The window passes the part's news on under the same names: the other
    // parts listen to the window.
    connect(m_databases, &DatabasesPart::databaseOpened, this, &Main::databaseOpened);
    connect(m_databases, &DatabasesPart::databaseClosed, this, &Main::databaseClosed);
    connect(m_databases, &DatabasesPart::captionsChanged, this, &Main::captionsChanged);
    // This relay completes a chain: the commands part listens to the window's signal of this name
    // and updates its list columns from there.
    connect(m_databases, &DatabasesPart::hiddenColumnsChanged, this, &Main::hiddenColumnsChanged);
    // The text index part's reload link emits the same window signal, so listeners need not know
    // which part asked.
    connect(m_databases, &DatabasesPart::documentsReloadRequested, this, &Main::documentsReloadRequested);
}
