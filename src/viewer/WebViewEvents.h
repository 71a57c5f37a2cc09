#pragma once
// What the main window's web view reports, decided free of widgets: the
// status texts of the program's own pages, whether a load goes on while a
// file is dragged over the view, the probe page that asks the web engine
// whether it can show PDF files, and the warning page shown instead of a PDF
// when it cannot.

#include <QString>

namespace WebViewEvents {

// The probe page "getplugins.html": while it is parsed its title becomes
// "AcrobatCheck_PageLoaded"; its GetPlugins() then sets the title to
// "navigator.plugins:" and each plug-in's name in turn, and last to
// "navigator.pdfViewerEnabled:" and "true" or "false".
QString probePage();

// What one status text asks for. The tests are independent; letter case is
// ignored throughout.
struct Status {
    bool runGetPlugins = false;   // the probe page has been parsed
    bool pdfBlocked = false;      // PDF files cannot be shown: the warning page replaces them
    bool showFolder = false;      // the warning page's button was clicked
    bool morePictures = false;    // a picture page asks for its next picture
};
Status status(const QString &text);

// What happens to a load of the web view while a file may be dragged over
// it.
enum class Load {
    Go,          // the load goes on
    Cancel,      // the load is cancelled and nothing else happens
    TakeAsPage,  // the dropped file joins the entry's pages instead
};
// dragged: path of the file dragged over the view ("" for none); selfDrag:
// documents are being dragged out of the program; page: the main page shown
// (1 document view, 2 entry); urlFile: local path of the address to load
// ("" when it is no local file).
Load cancelLoad(const QString &dragged, bool selfDrag, int page, const QString &urlFile);

// The French warning page of the window text "Main.File_AdobeError".
QString adobeErrorFrench();
// A warning page ready to load: its first "$$" replaced by where, escaped
// for HTML.
QString warningPage(const QString &page, const QString &where);

} // namespace WebViewEvents
