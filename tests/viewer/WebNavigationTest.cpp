// What the embedded web view may load.

#include "viewer/WebNavigation.h"

#include <gtest/gtest.h>

// Runs the two decisions of WebNavigation over tables of addresses: whether the view may load one
// itself, and whether one opens outside it. Both take the URL together with how it was reached,
// since the same address can be accepted in one case and refused in another. The calls get what
// they decide on as arguments, so the rows do not depend on their order.
TEST(WebNavigation, OnlyTheCachesFolderAndDroppedPageFilesAreLoaded)
{
    // No slash at the end: a plain prefix comparison would take "CachesOther/x.pdf" for a file
    // inside, and "Caches/../DB" too unless the dots are resolved first.
    const QString caches = QStringLiteral("/home/u/.local/share/TervoxSoftware/Vellumry/Caches");
    // Being on this list is not enough: notes.txt is on it and is still refused for its type.
    const QStringList dropped = {QStringLiteral("/home/u/Scans/facture.pdf"), QStringLiteral("/home/u/notes.txt")};
    const auto file = [](const QString &path) { return QUrl::fromLocalFile(path); };
    struct Case
    {
        QUrl url;
        bool mainFrame;
        // True for a load the program starts, false for one from a link. It alone separates the
        // two data: rows.
        bool ownLoad;
        bool allowed;
        const char *why;
    } cases[] = {
        {file(caches + "/VellumryFiles/doc 1.pdf"), true, true, true, "a copy in the caches"},
        {file(caches + "/Print/page.html"), true, false, true, "a page of the caches, also from a link"},
        {file(caches + "/../DB/Archive.vellumrydb"), true, true, false, "climbing out of the caches"},
        {file(caches + "Other/x.pdf"), true, true, false, "a sibling folder with the same prefix"},
        {file("/etc/passwd"), true, true, false, "any other local file"},
        {file("/home/u/Scans/facture.pdf"), true, false, true, "a dropped page file"},
        {file("/home/u/notes.txt"), true, false, false, "a dropped file of no page type"},
        {file("/home/u/Scans/other.pdf"), true, false, false, "a page file nobody dropped"},
        {QUrl("https://example.com/"), true, true, false, "a web address"},
        {QUrl("https://example.com/frame"), false, false, false, "a web address in a frame"},
        {QUrl("about:blank"), true, false, true, "the empty page"},
        {QUrl("data:text/html,<p>x</p>"), true, true, true, "a page the program loads"},
        {QUrl("data:text/html,<p>x</p>"), true, false, false, "a data page a link opens"},
        {QUrl("chrome-extension://mhjfbmdgcfjbbpaeojofohoefgiehjai/index.html"), false, false, true,
         "the PDF viewer's frame"},
        {QUrl("chrome-extension://mhjfbmdgcfjbbpaeojofohoefgiehjai/index.html"), true, false, false,
         "the PDF viewer's page as a main page"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebNavigation::allowed(c.url, c.mainFrame, c.ownLoad, caches, dropped), c.allowed) << c.why;
    // Without a caches folder nothing of the file system is inside it.
    EXPECT_FALSE(WebNavigation::allowed(file("/x.pdf"), true, true, QString(), {}));
}

TEST(WebNavigation, WebAndMailLinksFollowedInThePageOpenOutside)
{
    struct Case {
        const char *url;
        bool mainFrame, linkClicked, outside;
    } cases[] = {
        {"https://example.com/terms", true, true, true},
        {"http://example.com", true, true, true},
        {"mailto:billing@example.com", true, true, true},
        {"https://example.com/", true, false, false},    // not followed by the user (a script, a redirect)
        {"https://example.com/", false, true, false},    // inside a frame
        {"file:///etc/passwd", true, true, false},
        {"javascript:alert(1)", true, true, false},
        {"ftp://example.com/x", true, true, false},
        {"https:///nohost", true, true, false},
        {"mailto:", true, true, false},
    };
    // EXPECT lets the loop go on, so one failing row does not hide those after it.
    for (const Case &c : cases)
        EXPECT_EQ(WebNavigation::opensOutside(QUrl(QString::fromLatin1(c.url)), c.mainFrame, c.linkClicked), c.outside)
            << c.url;
}
