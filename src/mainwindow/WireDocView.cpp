// Makes the document view part and links it to the viewer part, the
// document list and the page panel.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "viewer/DocViewPart.h"

#include <QStackedWidget>

void Main::makeDocViewPart()
{
    DocViewPart::Links links;
    links.window = this;
    links.design = [this](QObject *control) { designControl(control); };
    links.viewer = m_viewer;
    links.documentList = [this]() { return m_listPage->KtListItems; };
    links.page = [this]() { return MainPage ? MainPage->currentIndex() : -1; };
    links.showPage = [this](int page) { MainPage->setCurrentIndex(page); };
    links.keysHeldOff = [this]() { return SpaceKeyUsed; };
    m_docView = new DocViewPart(std::move(links), this);
}
