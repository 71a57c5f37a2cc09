// Makes the toolbar part and links it to the document list, the entry form,
// the viewer, the commands, the archives and the window's layout.

#include "mainwindow/Main.h"

#include "commands/CommandsPart.h"
#include "controls/ListBox.h"
#include "databases/DatabasesPart.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputPart.h"
#include "sourcelist/SourceListPart.h"
#include "viewer/ViewerPart.h"

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

void Main::makeToolbarPart()
{
    ToolbarPart::Links links;
    links.window = this;
    links.documentList = [this]() { return KtListItems; };
    links.rowHeightSlider = [this]() { return SliderSizeM1; };
    links.tileSizeSlider = [this]() { return SliderSizeM2; };
    links.page = [this]() { return MainPage->currentIndex(); };
    links.accentColor = [this]() { return myAccentColor; };
    links.popUp = [this](QMenu &menu, const QPoint &at) { return popUpMenu ? popUpMenu(menu, at) : menu.exec(at); };
    links.newEntry = [this](bool selectFirst) { SubAdd(selectFirst); };
    links.editDocument = [this](const QString &id) { SubRecordEdit(id); };
    links.editing = [this]() { return RecordEdit; };
    links.cancelEntry = [this]() { SubAddCancel(); };
    links.viewDocument = [this](const QString &id) { m_viewer->SubReadView(id); };
    links.deleteEdited = [this]() { m_commands->SubConfirmDelRecord(); };
    links.removeCurrent = [this]() { m_commands->SubRemoveCurrent(); };
    links.storeFolder = [this]() { return m_databases->storeFolder(); };
    links.addArchive = [this](int mode) { m_databases->OpenWinAddDB(mode); };
    links.openArchive = [this](const QString &fileName) { m_databases->SubDBOpen(fileName); };
    links.showFolder = [this](const QString &folder) { m_output->SubShowFolder(folder); };
    links.placeBelowBand = [this](int top) {
        QWidget *sep = control<QWidget>(QStringLiteral("SepListV"));
        QWidget *content = centralWidget();
        m_sourceList->ListDB->move(m_sourceList->ListDB->x(), top);
        if (sep && content)
            sep->setGeometry(sep->x(), top, sep->width(), content->height() - 24 - top);
        MainPage->move(MainPage->x(), top);
    };
    links.searchCaption = [this]() { return LabelSearch; };
    links.relayout = [this]() {
        SubResize();
        update();
    };
    m_toolbar = new ToolbarPart(state, std::move(links), this);
}
