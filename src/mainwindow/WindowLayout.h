#pragma once
// The main window's layout pass as plain arithmetic: from the window size,
// the separator, the toolbar band, the preview pane, the page shown and the
// entry form's growing fields to the frames of the controls that depend on
// them. Window coordinates; divisions truncate toward zero.

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

namespace WindowLayout {

struct Inputs {
    int W = 1346, H = 978;
    int S = 260;                 // separator left edge (left column width)
    int sepWidth = 3;
    int T = 75;                  // top of the source list (toolbar band bottom)
    int page = 0;
    bool previewShown = true, previewAuto = true;
    int previewHeight = 226;
    int splitterLeft = 254, textPageLeft = 68;
    int searchLeft = 1086;       // W - 260 when anchored
    int shareWidth = 41, pLeftWidth = 32;
    double statusTextWidth = 0;  // measured width of the status text (StatusMeasure)
    int totalPage = 0;
    QRect viewHeader, viewBottom, entryHeader; // in page coordinates (origin: page top left)
    int tagsTop = 0, tagsHeight = 29;          // in the entry form's content coordinates
    int detailHeight = 22;
    int formPanelTop = 0, savePanelTop = 0;    // in the entry page's coordinates
    int scrollValue = 0;
};

struct Outputs {
    QRect sourceList, preview, page;
    int maxPreviewHeight = 0;
    int textPageWidth = 0;
    QList<QPair<QString, QRect>> toolbar;  // left and width per control (top and height unused)
    int statusLeft = 0, statusWidth = 0, currencyLeft = 0;
    int pLeftLeft = 0, pRightLeft = 0;     // in page coordinates
    bool placeWebView = false;
    QRect webView;                         // in page coordinates
    QList<QPair<QString, int>> formTops;   // entry form rows, content coordinates
    int contentHeight = 0, formPanelHeight = 0;
    int filesPanelTop = 0, filesPanelHeight = 0;
    bool scrollShown = false;
    int scrollMaximum = 0, scrollValue = 0;
};

Outputs layout(const Inputs &in);

} // namespace WindowLayout
