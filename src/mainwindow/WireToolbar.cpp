// Makes the toolbar and menu part and links it to the document list, the
// entry form, the viewer, the commands, the tags, the output, the
// preferences, the archives and the window's layout.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "filing/EntryFormPart.h"

#include "commands/CommandsPart.h"
#include "controls/ListBox.h"
#include "databases/DatabasesPart.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputPart.h"
#include "prefs/PrefsPart.h"
#include "sourcelist/SourceListPart.h"
#include "tags/TagsPart.h"
#include "viewer/ViewerPart.h"

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

// Builds the toolbar part, whose actions are callbacks that call the part doing the work. The list
// page takes the toolbar as a plain pointer and is therefore made after it, so the toolbar reaches
// the list page's controls by lookups at call time. Besides actions, the callbacks cover layout
// under the toolbar band and a snapshot of the books for its menus.
void Main::makeToolbarPart()
{
    ToolbarPart::Links links;
    links.window = this;
    links.documentList = [this]() { return m_listPage->KtListItems; };
    links.rowHeightSlider = [this]() { return m_listPage->SliderSizeM1; };
    links.tileSizeSlider = [this]() { return m_listPage->SliderSizeM2; };
    // Needs MainPage to exist when called; the tags and preferences links answer 0 without one,
    // this one does not.
    links.page = [this]() { return MainPage->currentIndex(); };
    links.accentColor = [this]() { return myAccentColor; };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.newEntry = [this](bool selectFirst) { m_entryForm->SubAdd(selectFirst); };
    links.editDocument = [this](const QString &id) { m_entryForm->SubRecordEdit(id); };
    links.editing = [this]() { return state.RecordEdit; };
    links.cancelEntry = [this]() { m_entryForm->SubAddCancel(); };
    links.viewDocument = [this](const QString &id) { m_viewer->SubReadView(id); };
    links.deleteEdited = [this]() { m_commands->SubConfirmDelRecord(); };
    links.removeCurrent = [this]() { m_commands->SubRemoveCurrent(); };
    links.storeFolder = [this]() { return m_databases->storeFolder(); };
    links.addArchive = [this](int mode) { m_databases->OpenWinAddDB(mode); };
    links.openArchive = [this](const QString &fileName) { m_databases->SubDBOpen(fileName); };
    links.showFolder = [this](const QString &folder) { m_output->SubShowFolder(folder); };
    // Moves the source list, separator and page stack to start at top, keeping their horizontal
    // positions.
    links.placeBelowBand = [this](int top) {
        QWidget *sep = control<QWidget>(QStringLiteral("SepListV"));
        QWidget *content = centralWidget();
        m_sourceList->ListDB->move(m_sourceList->ListDB->x(), top);
        // The separator is also resized, so that it ends 24 pixels above the bottom of the
        // content. With a content height of 700 and top at 60, its height is 700 - 24 - 60 = 616
        // and its lower edge lies at 676.
        if (sep && content)
            sep->setGeometry(sep->x(), top, sep->width(), content->height() - 24 - top);
        MainPage->move(MainPage->x(), top);
    };
    links.searchCaption = [this]() { return m_listPage->LabelSearch; };
    links.relayout = [this]() {
        // Positions are worked out first; update then schedules the repaint, which runs later from
        // the event loop and so shows the new layout.
        SubResize();
        update();
    };
    // Returns a copy made at the time of the call, so books changed later appear only after asking
    // again.
    links.books = [this]() {
        ToolbarPart::Books books;
        for (const QString &code : m_sourceList->Var_Book.keys()) {
            books.names.append({code, m_sourceList->Var_Book.value(code)});
            // Icons are copied where one is stored, so a missing key still means that there is no
            // icon. Of two books where one has a light icon, names gets two entries and icons gets
            // one.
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
    // Called from a menu and not from a button, so there is no sender to pass.
    links.printDocuments = [this]() { m_output->ButtonPrint_Action(nullptr); };
    links.printList = [this]() { m_output->SubPrintList(); };
    links.exportDocuments = [this]() { return m_output->_FichierExport_Action(); };
    links.preferences = [this]() { return m_prefs->_EditPrefs_Action(); };
    links.preferencesWindow = [this]() { return m_prefs->_WindowPrefs_Action(); };
    links.synchronise = [this]() { return m_databases->_FichierSync_Action(); };
    m_toolbar = new ToolbarPart(state, std::move(links), this);
}
