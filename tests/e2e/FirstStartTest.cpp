// First start of the program in an empty home: the default archive is made
// with the user guide as document 1, the list shows it, the preview pane
// shows its page and the document view shows the file in the web view; the
// preview pane's menu opens under its button.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

bool positive(const QString &v)
{
    return v.toInt() > 0;
}

TEST(FirstStartTest, NewArchiveHoldsTheUserGuideShownInListPreviewAndDocumentView)
{
    TempHome home;
    E2eProgram program;
    ASSERT_TRUE(program.start()) << program.errors().toStdString();

    // The archive is open once the title names it.
    const QString title = program.waitFor(QStringLiteral("title"),
                                          [](const QString &t) { return t.endsWith(QLatin1String(": VellumryDB")); },
                                          120000);
    ASSERT_TRUE(title.endsWith(QLatin1String(": VellumryDB"))) << title.toStdString() << "\n"
                                                               << program.errors().toStdString();

    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ASSERT_TRUE(QFileInfo(archive).isFile());
    const QStringList doc = sqlite(archive, QStringLiteral("SELECT ID, Name, Typ FROM Item"));
    ASSERT_EQ(doc.size(), 1) << doc.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(doc[0].startsWith(QLatin1String("1|Tervox Vellumry V5.5|"))) << doc[0].toStdString();
    const QStringList page = sqlite(archive, QStringLiteral("SELECT ItemID, Page, length(Image) > 1000, "
                                                            "length(Preview) > 100, FileName FROM Scan"));
    ASSERT_EQ(page.size(), 1) << page.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(page[0].startsWith(QLatin1String("1|1|1|1|UserGuide"))) << page[0].toStdString();
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT length(OCR) > 100 FROM DocIndex WHERE ItemID = 1")),
              QStringList{QStringLiteral("1")});

    // The list shows it.
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), positive, 10000), QStringLiteral("1"));
    program.shot(QStringLiteral("01-first-start"));

    // Selected, its page shows in the preview pane.
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    const QString preview = program.waitFor(
        QStringLiteral("preview"), [](const QString &v) { return !v.endsWith(QLatin1String(" 0x0")); }, 10000);
    EXPECT_FALSE(preview.endsWith(QLatin1String(" 0x0"))) << "the preview pane shows no page: "
                                                          << preview.toStdString();
    program.shot(QStringLiteral("02-guide-selected"));

    // The document view shows the stored file in the web view.
    ASSERT_EQ(program.ask(QStringLiteral("click ButtonViewDoc")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &v) { return v == QLatin1String("1"); },
                              10000),
              QStringLiteral("1"));
    // Shown, and the web engine has loaded it: its page is at that address.
    const auto loaded = [](const QString &v) {
        const QStringList parts = v.split(QLatin1Char(' '));
        return parts.size() == 3 && parts[0] == QLatin1String("1") && parts[1].startsWith(QLatin1String("file:"))
            && parts[1] == parts[2];
    };
    const QString web = program.waitFor(QStringLiteral("web"), loaded, 15000);
    EXPECT_TRUE(loaded(web)) << web.toStdString();
    // A copy of the stored file, taken out into the caches folder.
    const QString shown = QUrl(web.section(QLatin1Char(' '), 1, 1)).toLocalFile();
    EXPECT_TRUE(shown.startsWith(AppFolders::cachesPath() + QLatin1Char('/'))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QLatin1String(".pdf"))) << shown.toStdString();
    EXPECT_EQ(QString::number(QFileInfo(shown).size()),
              sqlite(archive, QStringLiteral("SELECT length(Image) FROM Scan WHERE ItemID = 1")).value(0));
    program.shot(QStringLiteral("03-document-view"));

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// Four whole numbers of a "x y w h" answer.
QList<int> place(const QString &v)
{
    QList<int> out;
    for (const QString &part : v.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
}

// The preview pane's menu opens just under its button, where the button
// stands on the screen (below the window's menu bar), not where the window's
// frame and the pane's offsets in its parent would put it.
TEST(FirstStartTest, PreviewPaneMenuOpensUnderItsButton)
{
    TempHome home;
    E2eProgram program;
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB"))) << program.errors().toStdString();
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), positive, 10000), QStringLiteral("1"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));

    const QList<int> button = place(program.value(QStringLiteral("screenplace MenuList")));
    ASSERT_EQ(button.size(), 4);
    ASSERT_EQ(program.ask(QStringLiteral("press MenuList")), QStringLiteral("ok"));
    const QString shown = program.waitFor(QStringLiteral("popupplace"), [](const QString &v) { return !v.isEmpty(); },
                                          10000);
    const QList<int> menu = place(shown);
    ASSERT_EQ(menu.size(), 4) << shown.toStdString() << program.errors().toStdString();
    EXPECT_EQ(menu[0], button[0]);
    EXPECT_EQ(menu[1], button[1] + 22);

    // Its first entry is the mode already shown: choosing it changes nothing.
    const QStringList entries = program.value(QStringLiteral("popup")).split(QLatin1Char('|'));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(program.ask(QStringLiteral("popupchoose ") + entries.first()), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("popup"), [](const QString &v) { return v.isEmpty(); }, 10000),
              QString());
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

} // namespace
