// The document view page as designed: the title band with its close button
// and the bottom band with the page arrows and the page position, made by
// the document view part, and the web view between them, made by the
// viewer part.

#include "mainwindow/Main.h"

#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

Main::Makers Main::viewPageMakers()
{
    return {
        {QStringLiteral("CanvasFondView"), [this]() { m_docView->makeCanvasFondView(); }},
        {QStringLiteral("BouttonViewClose"), [this]() { m_docView->makeBouttonViewClose(); }},
        {QStringLiteral("CanvasBottomView"), [this]() { m_docView->makeCanvasBottomView(); }},
        {QStringLiteral("TextPageView"), [this]() { m_docView->makeTextPageView(); }},
        {QStringLiteral("ButtonPLeft"), [this]() { m_docView->makeButtonPLeft(); }},
        {QStringLiteral("ButtonPRight"), [this]() { m_docView->makeButtonPRight(); }},
        {QStringLiteral("HTMLScan"), [this]() { m_viewer->makeHTMLScan(); }},
    };
}
