// The text index part made and linked to the rest of the window.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "output/OutputPart.h"
#include "textindex/TextIndexPart.h"

#include <QStackedWidget>

// Builds the text index part from callbacks and five parts passed as plain pointers, which must
// exist beforehand. The list page and output part are reached through callbacks, looked up when
// used. Afterwards the part is connected to the window's signals for opened and closed archives.
void Main::makeTextIndexPart()
{
    TextIndexPart::Links links;
    links.window = this;
    links.design = [this](QObject *control) { designControl(control); };
    links.currentPage = [this]() { return MainPage ? MainPage->currentIndex() : 0; };
    links.deleteCaches = [this](bool keepEdit) { m_output->SubDelCaches(keepEdit); };
    // Emits the window's signal instead of calling the list page, so whoever listens for a reload
    // is told.
    links.reloadDocuments = [this]() { emit documentsReloadRequested(); };
    links.accentColor = [this]() { return myAccentColor; };
    links.listReadBehind = [this](int channel, std::function<bool(Database &reader)> work, std::function<void(bool ok)> done) {
        return m_listPage->listReadBehind(channel, std::move(work), std::move(done));
    };
    links.listReadCancel = [this](int channel) { m_listPage->listReadCancel(channel); };
    TextIndexPart::Parts parts;
    parts.entryForm = m_entryForm;
    parts.pageList = m_pageList;
    parts.tags = m_tags;
    parts.viewer = m_viewer;
    parts.sourceList = m_sourceList;
    m_textIndex = new TextIndexPart(state, std::move(links), parts, this);
    // Opening and closing lead to the same step, since either way the archive being indexed is a
    // different one. With m_textIndex as the context object, Qt drops the connection when the part
    // is destroyed.
    connect(this, &Main::databaseOpened, m_textIndex, [this]() { m_textIndex->SubArchiveChanged(); });
    connect(this, &Main::databaseClosed, m_textIndex, [this]() { m_textIndex->SubArchiveChanged(); });
}
