// Output through the real program: the selected document exported in three
// folder layouts under three name schemes (the tree and both index files
// checked on disk), shared as a zip, mailed and printed through stand-ins
// for xdg-email and lp, and the list printed as "listing.html".

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include "../output/StubPrograms.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const auto nonEmpty = [](const QString &v) { return !v.isEmpty(); };

// A small archive, opened at start, the program running with its list shown.
struct Session
{
    TempHome home;
    QString archive;
    E2eProgram program;
    int live = 0;

    bool open(const QString &path)
    {
        archive = buildLastOpenArchive(6, 100);
        if (archive.isEmpty())
            return false;
        program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        program.setEnv(QStringLiteral("PATH"), path);
        // No file manager of the machine's answers over the session bus.
        program.setEnv(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        if (!program.start())
            return false;
        if (!program.showsArchive(QStringLiteral("VellumryDB")))
            return false;
        live = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0).toInt();
        const QString want = QString::number(live);
        return program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == want; }, 10000) == want;
    }
};

// Every file below a folder, relative paths, sorted.
QStringList tree(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What is wrong with the two index files of an export of that many
// documents into folder; empty when nothing is. The text index holds a
// heading and a line per document whose last two fields name the document's
// folder and files; together they name every exported file and nothing
// else. The HTML index holds a row per document naming the same.
QString indexProblems(const QString &folder, int documents)
{
    QStringList onDisk = tree(folder);
    if (!onDisk.removeOne(QStringLiteral("VellumryExport.txt")) || !onDisk.removeOne(QStringLiteral("VellumryExport.html")))
        return QStringLiteral("an index file is missing");
    const QStringList lines = QString::fromUtf8(readAll(QDir(folder).filePath(QStringLiteral("VellumryExport.txt"))))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() != documents + 1)
        return QStringLiteral("text index lines: %1").arg(lines.size());
    const QString html = QString::fromUtf8(readAll(QDir(folder).filePath(QStringLiteral("VellumryExport.html"))));
    if (html.split(QLatin1Char('\n')).count(QStringLiteral("     <tr>")) != documents)
        return QStringLiteral("HTML index rows differ from ") + QString::number(documents);
    QStringList named;
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString sub = fields.value(fields.size() - 2);
        if (!html.contains(QStringLiteral("<td>") + sub.toHtmlEscaped() + QStringLiteral("</td>")))
            return QStringLiteral("HTML index lacks the folder ") + sub;
        for (const QString &file : fields.last().split(QStringLiteral(", "))) {
            named << (sub.isEmpty() ? file : sub + QLatin1Char('/') + file);
            if (!html.contains(file.toHtmlEscaped()))
                return QStringLiteral("HTML index lacks ") + file;
        }
    }
    named.sort();
    return named == onDisk ? QString()
                           : QStringLiteral("text index names ") + named.join(u'|') + QStringLiteral(", on disk ")
            + onDisk.join(u'|');
}

// Runs the export window with one layout and scheme into folder; "" when
// the done page showed.
QString exportTo(E2eProgram &program, int layout, int scheme, const QString &folder, const QString &shot,
                 const QString &pattern = {})
{
    const QString opened = program.ask(QStringLiteral("menu Export…"));
    if (opened != QLatin1String("ok"))
        return QStringLiteral("no export entry: ") + opened + QLatin1Char(' ') + program.value(QStringLiteral("windows"));
    if (program.waitFor(QStringLiteral("windows"), [](const QString &v) { return v.contains(QLatin1String("|WinExport|")); },
                        5000)
            .isEmpty())
        return QStringLiteral("no export window");
    // Chosen from the keyboard: a click into the middle of a wide radio
    // button with a short text misses its text.
    for (const QString &radio : {QStringLiteral("RadioFolder(%1)").arg(layout), QStringLiteral("RadioFileName(%1)").arg(scheme)}) {
        if (program.ask(QStringLiteral("key %1 Space").arg(radio)) != QLatin1String("ok"))
            return QStringLiteral("no radio button ") + radio;
        if (program.value(QStringLiteral("prop %1 checked").arg(radio)) != QLatin1String("true"))
            return radio + QStringLiteral(" not chosen");
    }
    if (!pattern.isEmpty() && program.ask(QStringLiteral("retype FieldFileNamePerso ") + pattern) != QLatin1String("ok"))
        return QStringLiteral("no pattern field");
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(shot + QStringLiteral(".png")));
    if (program.ask(QStringLiteral("press ButtonExport")) != QLatin1String("ok"))
        return QStringLiteral("no export button");
    if (!program.waitFor(QStringLiteral("windows"), [](const QString &v) { return v.contains(QLatin1String("QFileDialog")); },
                         5000)
             .contains(QLatin1String("QFileDialog")))
        return QStringLiteral("no folder dialog");
    if (program.ask(QStringLiteral("retype fileNameEdit ") + folder) != QLatin1String("ok")
        || program.ask(QStringLiteral("key fileNameEdit Return")) != QLatin1String("ok"))
        return QStringLiteral("folder not typed");
    const QString done = program.waitFor(
        QStringLiteral("prop PagePanel1 currentIndex"), [](const QString &v) { return v == QLatin1String("1"); }, 10000);
    if (done != QLatin1String("1"))
        return QStringLiteral("no done page: ") + program.value(QStringLiteral("dialog"));
    program.ask(QStringLiteral("click ButtonOK"));
    program.waitFor(QStringLiteral("windows"), [](const QString &v) { return !v.contains(QLatin1String("|WinExport|")); },
                    5000);
    return {};
}

} // namespace

TEST(OutputTest, ExportWritesTheTreeOfEachLayoutWithBothIndexFiles)
{
    Session s;
    ASSERT_TRUE(s.open(QString::fromLocal8Bit(qgetenv("PATH")))) << s.program.errors().toStdString();
    ASSERT_EQ(s.program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));

    QTemporaryDir target;
    const QString flat = QDir(target.path()).filePath(QStringLiteral("flat"));
    ASSERT_TRUE(QDir().mkpath(flat));
    const int files = sqlite(s.archive, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID IN "
                                                       "(SELECT ID FROM Item WHERE NOT ToDel) AND length(Image) > 0"))
                          .value(0)
                          .toInt();

    // All in one folder, under the stored names.
    ASSERT_EQ(exportTo(s.program, 4, 2, flat, QStringLiteral("40-export-options")), QString());
    QStringList written = tree(flat);
    EXPECT_TRUE(written.removeOne(QStringLiteral("VellumryExport.txt"))) << written.join(u' ').toStdString();
    EXPECT_TRUE(written.removeOne(QStringLiteral("VellumryExport.html")));
    // Under the names they were stored with.
    for (const QString &file : written) {
        EXPECT_FALSE(file.contains(QLatin1Char('/'))) << file.toStdString();
        QString quoted = file;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        EXPECT_EQ(sqlite(s.archive, QStringLiteral("SELECT count(*) FROM Scan WHERE FileName = '%1'").arg(quoted)).value(0),
                  QStringLiteral("1"))
            << file.toStdString();
    }
    EXPECT_GT(written.size(), 0);
    EXPECT_LE(written.size(), files);
    // One index line per exported document after the heading.
    const QList<QByteArray> lines = readAll(QDir(flat).filePath(QStringLiteral("VellumryExport.txt"))).trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    const QByteArray html = readAll(QDir(flat).filePath(QStringLiteral("VellumryExport.html")));
    EXPECT_TRUE(html.contains("<table")) << html.left(300).toStdString();
    for (const QString &file : written)
        EXPECT_TRUE(html.contains(file.toHtmlEscaped().toUtf8()) || html.contains(QUrl::toPercentEncoding(file, "/")))
            << file.toStdString();

    // A folder per book, under the book names: every file in a folder. The
    // row is still selected (a second click on it would make a double click).
    const QString byBook = QDir(target.path()).filePath(QStringLiteral("bybook"));
    ASSERT_TRUE(QDir().mkpath(byBook));
    ASSERT_EQ(exportTo(s.program, 0, 3, byBook, QStringLiteral("41-export-by-book")), QString());
    QStringList nested = tree(byBook);
    EXPECT_TRUE(nested.removeOne(QStringLiteral("VellumryExport.txt"))) << nested.join(u' ').toStdString();
    EXPECT_TRUE(nested.removeOne(QStringLiteral("VellumryExport.html")));
    EXPECT_EQ(nested.size(), written.size()) << nested.join(u' ').toStdString();
    for (const QString &file : nested)
        EXPECT_TRUE(file.contains(QLatin1Char('/'))) << file.toStdString();
    // Under the book names: "<book>/<book>.jpg", "<book>/<book>_1.jpg", …
    for (const QString &file : nested)
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(file.section(QLatin1Char('/'), 0, 0))) << file.toStdString();
    EXPECT_EQ(readAll(QDir(byBook).filePath(QStringLiteral("VellumryExport.txt"))).trimmed().split('\n').size(), 2);
    EXPECT_EQ(indexProblems(byBook, 1), QString());

    // A folder per supplier, under a pattern: the quotes of the description
    // become "_" in the file names; a name met twice gets "_1".
    const QString bySupplier = QDir(target.path()).filePath(QStringLiteral("bysupplier"));
    ASSERT_TRUE(QDir().mkpath(bySupplier));
    ASSERT_EQ(exportTo(s.program, 1, 4, bySupplier, QStringLiteral("45-export-pattern"), QStringLiteral("#SU-#RF-#YYYY")),
              QString());
    QStringList patterned = tree(bySupplier);
    EXPECT_TRUE(patterned.removeOne(QStringLiteral("VellumryExport.txt")));
    EXPECT_TRUE(patterned.removeOne(QStringLiteral("VellumryExport.html")));
    EXPECT_EQ(patterned.size(), written.size()) << patterned.join(u' ').toStdString();
    const QString base = QStringLiteral("O'Neill Möbel GmbH/O'Neill Möbel GmbH-Contrat _10003_-2021");
    EXPECT_EQ(patterned, (QStringList{base + QStringLiteral(".jpg"), base + QStringLiteral(".pdf"),
                                      base + QStringLiteral("_1.jpg")}));
    EXPECT_EQ(indexProblems(bySupplier, 1), QString());
    EXPECT_TRUE(s.program.quit());
}

TEST(OutputTest, ShareAsZipMailAndPrintListGoThroughTheirPrograms)
{
    StubPrograms stubs({QStringLiteral("xdg-email"), QStringLiteral("xdg-open"), QStringLiteral("lp")});
    Session s;
    ASSERT_TRUE(s.open(QString::fromLocal8Bit(qgetenv("PATH")))) << s.program.errors().toStdString();
    const QString caches = AppFolders::cachesPath();
    ASSERT_EQ(s.program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));

    const auto share = [&](const QString &entry) {
        EXPECT_EQ(s.program.ask(QStringLiteral("press ButtonShare")), QStringLiteral("ok"));
        const QString entries = s.program.waitFor(QStringLiteral("popup"), nonEmpty, 5000);
        EXPECT_TRUE(entries.split(u'|').contains(entry)) << entries.toStdString();
        s.program.shot(QStringLiteral("42-share-menu"));
        EXPECT_EQ(s.program.ask(QStringLiteral("popupchoose ") + entry), QStringLiteral("ok"));
    };

    // Zipped and shown: the zip holds every shared file.
    share(QStringLiteral("Create a Zip File and Show It in the File Manager"));
    const QString zipFolder = QDir(caches).filePath(QStringLiteral("VellumryFiles"));
    const auto zipIn = [&]() {
        const QStringList zips = QDir(zipFolder).entryList({QStringLiteral("*.zip")}, QDir::Files);
        return zips.isEmpty() ? QString() : QDir(zipFolder).filePath(zips.first());
    };
    s.program.waitFor(QStringLiteral("ping"), [&](const QString &) { return !stubs.calls(QStringLiteral("xdg-open")).isEmpty() || !zipIn().isEmpty(); }, 10000);
    const QString zip = zipIn();
    ASSERT_FALSE(zip.isEmpty()) << tree(caches).join(u' ').toStdString();
    const QByteArray bytes = readAll(zip);
    EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
    EXPECT_TRUE(bytes.contains("PK\x05\x06")) << "no central directory end";
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (!unzip.isEmpty()) {
        QProcess test;
        test.start(unzip, {QStringLiteral("-t"), zip});
        ASSERT_TRUE(test.waitForFinished(120000));
        EXPECT_EQ(test.exitCode(), 0) << test.readAll().toStdString();
        // Every file of the document, by its stored name.
        const QByteArray listing = test.readAll();
        for (const char *name : {"scan_4_1.jpg", "scan_4_2.jpg", "scan_4_3.pdf"})
            EXPECT_TRUE(listing.contains(name)) << listing.toStdString();
    }
    EXPECT_TRUE(QDir(zipFolder).entryList(QDir::Files) == QStringList{QFileInfo(zip).fileName()})
        << QDir(zipFolder).entryList(QDir::Files).join(u' ').toStdString();

    // Mailed: a document of several files goes as one zip attached to the mail.
    share(QStringLiteral("Send by Email"));
    const QList<QStringList> mails = [&]() {
        s.program.waitFor(QStringLiteral("ping"), [&](const QString &) { return !stubs.calls(QStringLiteral("xdg-email")).isEmpty(); }, 10000);
        return stubs.calls(QStringLiteral("xdg-email"));
    }();
    ASSERT_EQ(mails.size(), 1);
    const QStringList mail = mails.first();
    const qsizetype attach = mail.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(attach, 0) << mail.join(u' ').toStdString();
    EXPECT_TRUE(mail.value(attach + 1).endsWith(QLatin1String(".zip"))) << mail.join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo(mail.value(attach + 1)).isFile());
    EXPECT_TRUE(mail.contains(QStringLiteral("--subject"))) << mail.join(u' ').toStdString();
    EXPECT_EQ(s.program.value(QStringLiteral("dialog")), QString());

    // Printed: every stored file of the document goes to the saved queue
    // through lp, with the saved paper and orientation (each key's value on
    // the line after it, as the setup is written).
    {
        QFile setup(QDir(AppFolders::appPath()).filePath(QStringLiteral("PrintSetup.plist")));
        ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
        setup.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                    "<key>com.apple.print.PageFormat.FormattingPrinter</key>\n<string>Office_Laser</string>\n"
                    "<key>com.apple.print.PageFormat.PMOrientation</key>\n<integer>2</integer>\n"
                    "<key>com.apple.print.PageFormat.PMScaling</key>\n<real>1</real>\n"
                    "<key>PMPPDPaperCodeName</key>\n<string>A4</string>\n"
                    "</dict>\n</plist>\n");
    }
    ASSERT_EQ(s.program.ask(QStringLiteral("menu Print")), QStringLiteral("ok"));
    const QString printDialog = s.program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000);
    ASSERT_TRUE(printDialog.contains(QLatin1String("|Print"))) << printDialog.toStdString();
    s.program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("44-print.png")));
    ASSERT_EQ(s.program.ask(QStringLiteral("answer Print")), QStringLiteral("ok"));
    s.program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 10000);
    const QList<QStringList> printed = stubs.calls(QStringLiteral("lp"));
    ASSERT_FALSE(printed.isEmpty()) << printDialog.toStdString() << " / " << s.program.value(QStringLiteral("dialog")).toStdString();
    for (const QStringList &call : printed) {
        EXPECT_EQ(call.mid(0, 6), (QStringList{QStringLiteral("-d"), QStringLiteral("Office_Laser"), QStringLiteral("-o"),
                                               QStringLiteral("media=A4"), QStringLiteral("-o"),
                                               QStringLiteral("orientation-requested=4")}))
            << call.join(u' ').toStdString();
        EXPECT_TRUE(QFileInfo(call.last()).isAbsolute()) << call.join(u' ').toStdString();
    }
    EXPECT_EQ(printed.size(), 3) << "the fixture's first document holds three files";

    // The list printed through a page the browser is asked to open.
    ASSERT_EQ(s.program.ask(QStringLiteral("menu Print List via HTML")), QStringLiteral("ok"));
    const QString listing = QDir(caches).filePath(QStringLiteral("listing.html"));
    s.program.waitFor(QStringLiteral("ping"), [&](const QString &) { return QFileInfo(listing).isFile(); }, 10000);
    const QByteArray page = readAll(listing);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains("VellumryDB")) << page.left(400).toStdString();
    EXPECT_GE(page.count("</tr>"), s.live + 1) << page.left(2000).toStdString();
    s.program.shot(QStringLiteral("43-after-output"));
    EXPECT_TRUE(s.program.quit());
}

TEST(OutputTest, ExportByDescriptionAndByCategoryGroupsEverySelectedDocument)
{
    Session s;
    ASSERT_TRUE(s.open(QString::fromLocal8Bit(qgetenv("PATH")))) << s.program.errors().toStdString();
    // Once started, the status line totals in a currency it names.
    const QString status = s.program.value(QStringLiteral("text LabelInfo"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^6 entries found, totaling \\S+ [A-Z]{3}$")).match(status).hasMatch())
        << status.toStdString();

    // Every document selected from the keyboard in the list.
    ASSERT_EQ(s.program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(s.program.ask(QStringLiteral("key KtListItems Ctrl+A")), QStringLiteral("ok"));
    const QString selected = s.program.waitFor(
        QStringLiteral("text LabelInfo"), [](const QString &v) { return v.startsWith(QLatin1String("6 entries selected")); },
        5000);
    ASSERT_TRUE(selected.startsWith(QLatin1String("6 entries selected"))) << selected.toStdString();
    s.program.shot(QStringLiteral("48-all-selected"));
    QTemporaryDir target;

    // A folder per description (";" becomes "-"), each file under its
    // supplier's name, a name met twice in a folder numbered.
    const QString byDescription = QDir(target.path()).filePath(QStringLiteral("bydescription"));
    ASSERT_TRUE(QDir().mkpath(byDescription));
    ASSERT_EQ(exportTo(s.program, 2, 0, byDescription, QStringLiteral("46-export-by-description")), QString());
    const QStringList described = tree(byDescription);
    EXPECT_EQ(described, (QStringList{
                             QStringLiteral("Abonnement 10000/Sunrise.pdf"),
                             QStringLiteral("Abonnement 10000/Sunrise_1.pdf"),
                             QStringLiteral("Contrat \"10003\"/O'Neill Möbel GmbH.jpg"),
                             QStringLiteral("Contrat \"10003\"/O'Neill Möbel GmbH.pdf"),
                             QStringLiteral("Contrat \"10003\"/O'Neill Möbel GmbH_1.jpg"),
                             QStringLiteral("Garantie- modèle 10005/Dr. méd. Anna Keller.jpg"),
                             QStringLiteral("Garantie- modèle 10005/Dr. méd. Anna Keller.pdf"),
                             QStringLiteral("Garantie- modèle 10005/Dr. méd. Anna Keller_1.jpg"),
                             QStringLiteral("Order #10004/Garage Rossi & Fils.jpg"),
                             QStringLiteral("Order #10004/Garage Rossi & Fils.pdf"),
                             QStringLiteral("Order #10004/Garage Rossi & Fils_1.pdf"),
                             QStringLiteral("Quittance 10001/Hôtel du Lac.jpg"),
                             QStringLiteral("Rechnung 10002/La Poste.jpg"),
                             QStringLiteral("Rechnung 10002/La Poste.pdf"),
                             QStringLiteral("VellumryExport.html"),
                             QStringLiteral("VellumryExport.txt"),
                         }))
        << described.join(u'\n').toStdString();
    EXPECT_EQ(indexProblems(byDescription, s.live), QString());

    // A folder per category, each file under its description with its
    // quotes made "_"; two documents share "Assurances".
    const QString byCategory = QDir(target.path()).filePath(QStringLiteral("bycategory"));
    ASSERT_TRUE(QDir().mkpath(byCategory));
    ASSERT_EQ(exportTo(s.program, 3, 1, byCategory, QStringLiteral("47-export-by-category")), QString());
    const QStringList categorised = tree(byCategory);
    EXPECT_EQ(categorised, (QStringList{
                               QStringLiteral("Assurances/Contrat _10003_.jpg"),
                               QStringLiteral("Assurances/Contrat _10003_.pdf"),
                               QStringLiteral("Assurances/Contrat _10003__1.jpg"),
                               QStringLiteral("Assurances/Quittance 10001.jpg"),
                               QStringLiteral("Auto/Order #10004.jpg"),
                               QStringLiteral("Auto/Order #10004.pdf"),
                               QStringLiteral("Auto/Order #10004_1.pdf"),
                               QStringLiteral("Impôts/Garantie; modèle 10005.jpg"),
                               QStringLiteral("Impôts/Garantie; modèle 10005.pdf"),
                               QStringLiteral("Impôts/Garantie; modèle 10005_1.jpg"),
                               QStringLiteral("Maison/Rechnung 10002.jpg"),
                               QStringLiteral("Maison/Rechnung 10002.pdf"),
                               QStringLiteral("Santé/Abonnement 10000.pdf"),
                               QStringLiteral("Santé/Abonnement 10000_1.pdf"),
                               QStringLiteral("VellumryExport.html"),
                               QStringLiteral("VellumryExport.txt"),
                           }))
        << categorised.join(u'\n').toStdString();
    EXPECT_EQ(indexProblems(byCategory, s.live), QString());
    // The HTML index as a browser builds it: the title, and a row of ten
    // cells per document (its rows have no end tags), naming the same
    // folders and files as the text index.
    const QString table = s.program.value(QStringLiteral("webtable ") + QDir(byCategory).filePath(QStringLiteral("VellumryExport.html")), 30000);
    const QStringList rows = table.split(u'|');
    ASSERT_EQ(rows.size(), s.live + 1) << table.toStdString();
    EXPECT_EQ(rows.first(), QStringLiteral("Tervox Vellumry export"));
    const QStringList lines = QString::fromUtf8(readAll(QDir(byCategory).filePath(QStringLiteral("VellumryExport.txt"))))
                                  .split(u'\n', Qt::SkipEmptyParts);
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split(QStringLiteral(" / "));
        const QStringList fields = lines.value(i).split(u'\t');
        ASSERT_EQ(cells.size(), 10) << rows[i].toStdString();
        EXPECT_EQ(cells.mid(8), fields.mid(9)) << rows[i].toStdString();
        EXPECT_EQ(cells.first(), fields.value(1)) << rows[i].toStdString();
    }
    // Each exported file holds the bytes stored for it.
    EXPECT_EQ(QFileInfo(QDir(byCategory).filePath(QStringLiteral("Santé/Abonnement 10000.pdf"))).size(),
              sqlite(s.archive, QStringLiteral("SELECT length(Image) FROM Scan WHERE FileName = 'scan_1_1.pdf'")).value(0).toLongLong());
    EXPECT_TRUE(s.program.quit());
}
