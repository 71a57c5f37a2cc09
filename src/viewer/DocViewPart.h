#pragma once
// The document view page: the page that shows one document full size, with
// its title band and close button, its bottom band with the page arrows and
// the page position, and Escape and Space, which take it back to the list
// page. The web view between the bands is the viewer part's; the arrows
// turn its pages. The window makes the part before its controls, has it
// make its controls and key timer in design order and links it to the
// document list and the page panel (Links).

#include "controls/ControlDesigner.h"
#include "doclist/DocumentListRows.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class ControlCanvas;
class KtButton;
class MenuButton;
class ModeTimer;
class QColor;
class QKeyEvent;
class QLabel;
class QPainter;
class QTimer;
class QWidget;
class ViewKeys;

class DocViewPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: the keys of its controls count, and it holds the timer.
        QWidget *window = nullptr;
        // The document's stored pages as the viewer shows them: how many,
        // the one shown (from 1; 0 none), and another one shown in the
        // preview pane (the web view follows by viewDocument).
        std::function<int()> pageCount;
        std::function<int()> shownPage;
        std::function<void(int page)> showStoredPage;
        // The viewer's web view shows the document of this ID at the page
        // shown.
        std::function<void(const QString &id)> viewDocument;
        // The web view: the pages of the PDF it shows (0 none or not
        // counted yet), whether a PDF is on its way (its page picture shown
        // until its viewer has drawn the page), and whether it shows a PDF
        // in its PDF viewer.
        std::function<int()> pdfPages;
        std::function<bool()> pdfOnItsWay;
        std::function<bool()> showsPdfViewer;
        // A page key given to the PDF viewer: the event typed (false when
        // the viewer has the focus and takes it itself), or a key held
        // (event null; pressed and released again). True when given.
        std::function<bool(int key, Qt::KeyboardModifiers modifiers, QKeyEvent *event)> keyToPdfViewer;
        // The PDF viewer given the keyboard unless the focus is in the web
        // view already.
        std::function<void()> keyboardToPdfViewer;
        // A key the web view sent on to its viewer itself (passing through
        // the window's key watch on its way): left to go its way.
        std::function<bool(const QKeyEvent *key)> keySentByViewer;
        // The document list: its current row and cells, and the focus given
        // to it.
        DocumentListRows documents;
        std::function<void()> focusList;
        // The page shown: 0 the list page, 1 the document view page, 2 the
        // entry page; -1 before the page panel is made.
        std::function<int()> page;
        // Shows a page of the page panel.
        std::function<void(int page)> showPage;
        // Whether Escape and Space are held off (for a moment after every
        // page change).
        std::function<bool()> keysHeldOff;
    };

    explicit DocViewPart(Links links, QObject *parent = nullptr);

    // ---- the controls, made and placed by the window's design
    ControlCanvas *CanvasFondView = nullptr;   // the title band
    KtButton *BouttonViewClose = nullptr;      // back to the list page
    ControlCanvas *CanvasBottomView = nullptr; // the bottom band
    QLabel *TextPageView = nullptr;            // the page position
    MenuButton *ButtonPLeft = nullptr;         // the previous page
    MenuButton *ButtonPRight = nullptr;        // the next page
    ModeTimer *TimerViewKeyDown = nullptr;     // 100 ms: Escape or Space leave the page
    // The makers of these controls by their designed names: each makes its
    // control, places it through the designer and binds it to its handlers.
    ControlDesigner::Makers makers(ControlDesigner &design);

    // ---- the handlers of the controls (the control first, then the
    // event's arguments)
    void CanvasFondView_Paint(ControlCanvas *canvas, QPainter &g);
    void BouttonViewClose_Paint(KtButton *button, QPainter &g);
    void BouttonViewClose_Action(KtButton *button);
    void CanvasBottomView_Paint(ControlCanvas *canvas, QPainter &g);
    void ButtonPLeft_Action(MenuButton *button);
    void ButtonPLeft_ButtonColor(MenuButton *button, QColor &colour);
    void ButtonPRight_Action(MenuButton *button);
    void ButtonPRight_ButtonColor(MenuButton *button, QColor &colour);
    void TimerViewKeyDown_Action();

    // Escape and Space as the page saw them: presses inside the page (the
    // web view included) count, keys of other windows and of the toolbar do
    // not. Made, and hooked to the window's key events, by SubViewPageOpen.
    ViewKeys *DocViewKeys = nullptr;
    void SubViewPageOpen();
    // The web view's PDF viewer has drawn its first page; a load of the web
    // view started or ended.
    void webFirstPageShown();
    void webLoadingChanged(bool loading);
    // The keys sent on to the viewer have been taken: those held meanwhile
    // follow.
    void webViewerKeysSent();
    // A page key (Page Up, Page Down, Home, End, an arrow) pressed inside
    // the page: a PDF's viewer takes it itself when the PDF has several
    // pages; anything else turns the document's stored pages as the page
    // arrows do. True when the key has been dealt with here.
    bool SubPageKey(QKeyEvent *key);
    // Shows this stored page of the document (kept within its pages).
    void SubTurnPage(int page);
    // The bottom band with the page arrows shown or hidden: the height it
    // takes (0 hidden).
    int SubShowBottomBand(bool shown);
    // The page arrows enabled for a previous and a next page.
    void SubEnableArrows(bool previous, bool next);
    // The page position ("Page 2/5") shown in the bottom band.
    void SubShowPagePosition(const QString &position);
    // The title band and the bottom band repainted.
    void SubRepaintBands();
    // ---- asked by the window for the web view: where it lies on `onto`
    // while this page shows, under the title band down to the bottom of the
    // page container less a bottom band of that height (none before the
    // band is made).
    std::optional<QRect> webViewArea(const QWidget *onto, const QWidget *container, int bottomBand) const;

    // ---- the window's layout pass (mainwindow/MainLayout.cpp): whether the
    // bands it reads are made (it waits for them), the title band's and the
    // bottom band's frames in the page's coordinates, the previous-page
    // arrow's width (32 before it is made), and the arrows placed at lefts
    // within the bottom band.
    bool layoutReady() const;
    QRect titleBandFrame() const;
    QRect bottomBandFrame() const;
    int previousArrowWidth() const;
    void placePageArrows(int previousLeft, int nextLeft);
    // ---- the page panel shows another page (mainwindow/MainPageSwitch.cpp):
    // Escape and Space watched (on the document view and entry pages) or
    // not.
    void watchLeavingKeys(bool on);

private:
    Links m_links;
    // Page keys typed while a PDF is on its way (its page picture shown
    // until the viewer has drawn the page) and after the viewer has been
    // given the keyboard until it has taken it
    // (WebView::viewerTakingKeyboard): they go on in their order then.
    struct HeldKey
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    };
    QList<HeldKey> m_heldKeys;
    // The page's keys are watched (SubViewPageOpen has run).
    bool m_viewOpened = false;
    // A PDF is on its way, or its viewer has yet to take the keyboard.
    bool pdfOnItsWay() const;
    // The key dealt with: a PDF of one page among the document's several
    // stored pages turns them, a PDF of several pages goes to its viewer,
    // anything else turns them.
    bool pageKey(int key, Qt::KeyboardModifiers modifiers, QKeyEvent *event);
    void releaseHeldKeys();
    // Shows this stored page (in the preview pane, and in the web view
    // while the page shows).
    void showStoredPage(int page);
    void makeCanvasFondView(ControlDesigner &design);
    void makeBouttonViewClose(ControlDesigner &design);
    void makeCanvasBottomView(ControlDesigner &design);
    void makeTextPageView(ControlDesigner &design);
    void makeButtonPLeft(ControlDesigner &design);
    void makeButtonPRight(ControlDesigner &design);
    void makeTimerViewKeyDown(ControlDesigner &design);
};
