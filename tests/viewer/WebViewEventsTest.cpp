// The web view's status texts, loads while a file is dragged over it, and
// the warning page that stands for a PDF.

#include "viewer/WebViewEvents.h"

#include "texts/Languages.h"

#include <gtest/gtest.h>

using namespace WebViewEvents;

// Each row fixes all three flags that status() gives for one text, so it also checks that nothing
// else gets set. Near pairs mark the borders: a trailing space stops "AcrobatCheck_PageLoaded"
// from matching, while lower case does not. For plug-ins only the field right after the first
// colon counts: "navigator.plugins:AcrobatPDF:x" sets blocked, "navigator.plugins:PDF:Acrobat"
// sets nothing.
TEST(WebViewEvents, StatusTexts)
{
    // The rows fill these flags by position, so their order must stay run, blocked, folder;
    // swapping two would still compile and change what the rows demand.
    struct Case {
        const char *text;
        bool run, blocked, folder;
    } cases[] = {
        {"AcrobatCheck_PageLoaded", true, false, false},
        {"acrobatcheck_pageloaded", true, false, false},
        {"AcrobatCheck_PageLoaded ", false, false, false},   // equal, not contained
        {"navigator.plugins:Adobe Acrobat", false, true, false},
        {"navigator.plugins:adobe acrobat npapi", false, true, false},   // letter case ignored
        {"NAVIGATOR.PLUGINS:AcrobatPDF:x", false, true, false},
        {"navigator.plugins:Chrome PDF Viewer", false, false, false},
        {"navigator.plugins", false, false, false},                      // no colon
        {"navigator.pluginsAcrobat", false, false, false},
        {"navigator.plugins:PDF:Acrobat", false, false, false},          // Acrobat in the third field
        {"x navigator.plugins:Acrobat", false, false, false},
        {"navigator.pdfViewerEnabled:false", false, true, false},
        {"navigator.pdfViewerEnabled:FALSE", false, true, false},
        {"navigator.pdfViewerEnabled:true", false, false, false},
        {"navigator.pdfViewerEnabled:undefined", false, false, false},   // an engine that does not say
        {"plugins.ShowInFinder", false, false, true},
        {"Plugins.showinfinder", false, false, true},
        {"", false, false, false},
        {"facture.pdf", false, false, false},
    };
    for (const Case &c : cases) {
        const Status s = status(QString::fromUtf8(c.text));
        // EXPECT lets the loop go on after a failure, and the streamed text tells which row
        // failed.
        EXPECT_EQ(s.runGetPlugins, c.run) << c.text;
        EXPECT_EQ(s.pdfBlocked, c.blocked) << c.text;
        EXPECT_EQ(s.showFolder, c.folder) << c.text;
    }
}

// The rows pin which condition wins. No dragged file or a drag out of the program gives Go even on
// page 1; otherwise page 1 cancels whatever is loaded, and page 2 takes the load only when it is
// the dragged file. The row with "/home/u/Scans/../Scans/facture.pdf" would come out as Go if the
// two paths were compared as plain strings.
TEST(WebViewEvents, LoadsWhileAFileIsDragged)
{
    const QString pdf = QStringLiteral("/home/u/Scans/facture.pdf");
    struct Case {
        QString dragged;
        bool selfDrag;
        int page;
        QString urlFile;
        Load expected;
        const char *why;
    } cases[] = {
        {QString(), false, 2, pdf, Load::Go, "nothing dragged"},
        {pdf, true, 2, pdf, Load::Go, "documents dragged out of the program"},
        {pdf, true, 1, pdf, Load::Go, "documents dragged out, document view"},
        {pdf, false, 1, pdf, Load::Cancel, "document view: every load stays cancelled"},
        {pdf, false, 1, QStringLiteral("/home/u/Caches/Nil.html"), Load::Cancel, "document view, another load"},
        {pdf, false, 2, pdf, Load::TakeAsPage, "entry page: the dropped file becomes a page"},
        {pdf, false, 2, QStringLiteral("/home/u/Scans/../Scans/facture.pdf"), Load::TakeAsPage, "same file, other spelling"},
        {pdf, false, 2, QStringLiteral("/home/u/Scans/other.pdf"), Load::Go, "entry page, another file"},
        {pdf, false, 2, QString(), Load::Go, "entry page, no local file"},
        {pdf, false, 0, pdf, Load::Go, "list page"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cancelLoad(c.dragged, c.selfDrag, c.page, c.urlFile), c.expected) << c.why;
}

// The texts looked for here are those status() recognises in StatusTexts, so a change to a page's
// script has to go together with a change there.
TEST(WebViewEvents, PagesOfTheCheck)
{
    // The probe page sets the title the program waits for, and its function
    // reports plug-ins and the PDF viewer.
    const QString probe = probePage();
    EXPECT_TRUE(probe.contains(QStringLiteral("document.title = \"AcrobatCheck_PageLoaded\"")));
    EXPECT_TRUE(probe.contains(QStringLiteral("function GetPlugins()")));
    // The colon belongs to the text: without it status() sets no flag, as the row
    // "navigator.plugins" shows.
    EXPECT_TRUE(probe.contains(QStringLiteral("\"navigator.plugins:\"")));
    EXPECT_TRUE(probe.contains(QStringLiteral("\"navigator.pdfViewerEnabled:\"")));
    EXPECT_TRUE(probe.contains(QStringLiteral("charset=UTF-8")));

    // The warning page: its button reports through the title.
    const QString page = adobeErrorFrench();
    EXPECT_TRUE(page.contains(QStringLiteral("function ShowPlugins()")));
    EXPECT_TRUE(page.contains(QStringLiteral("\"plugins.ShowInFinder\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("onclick=\"ShowPlugins()\"")));
    // Exactly one, because warningPage() fills only the first; a second would stay in the page as
    // "$$".
    EXPECT_EQ(page.count(QStringLiteral("$$")), 1);
    // Its translations keep the button, the report and the placeholder.
    for (const QString &language : {QStringLiteral("EN"), QStringLiteral("DE")}) {
        const QString translated =
            Languages::lookup(QStringLiteral("Main.File_AdobeError"), adobeErrorFrench(), language);
        // Fails when the lookup merely hands back the French text passed to it, as for a language
        // without its own entry.
        EXPECT_NE(translated, page) << language.toStdString();
        EXPECT_TRUE(translated.contains(QStringLiteral("onclick=\"ShowPlugins()\"")));
        // The report is not wording to translate: status() sets showFolder for this text, in
        // whatever letter case.
        EXPECT_TRUE(translated.contains(QStringLiteral("\"plugins.ShowInFinder\"")));
        EXPECT_EQ(translated.count(QStringLiteral("$$")), 1);
    }

    // Only the first "$$" is replaced, and what replaces it is escaped.
    EXPECT_EQ(warningPage(QStringLiteral("<p>$$ and $$</p>"), QStringLiteral("A & <b>\"B\"</b>")),
              QStringLiteral("<p>A &amp; &lt;b&gt;&quot;B&quot;&lt;/b&gt; and $$</p>"));
    // Without a placeholder the page comes back unchanged and the text to insert is dropped, not
    // appended.
    EXPECT_EQ(warningPage(QStringLiteral("<p>none</p>"), QStringLiteral("x")), QStringLiteral("<p>none</p>"));
}
