// Filing real files from the import folder: two PDF files of two pages with
// a text layer, a JPEG, a PNG and a TIFF picture are each filed with their
// fields through the entry page; the import folder is empty afterwards, the
// archive holds each document with its file, the PDF texts are found by the
// search field and the company is suggested for a second document.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

struct Filed {
    QString file;
    QString company;
    QString reference;
    QString category;
    QString typedDate;   // as typed, day first
    QString storedDate;
    QString amount;
    // Only some documents have these.
    QString book;           // the type chosen; empty: as proposed
    int warrantyMonths = 0;
    QString contract;       // the contract kind chosen; empty: none
    QStringList tags;
};

// A PDF of two pages, one word of its own on each.
bool writePdf(const QString &path, const QString &first, const QString &second)
{
    QPdfWriter pdf(path);
    pdf.setResolution(72);
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    p.drawText(60, 80, QStringLiteral("Delivery note: ") + first);
    pdf.newPage();
    p.drawText(60, 80, QStringLiteral("Terms of payment: ") + second);
    return p.end();
}

bool writePicture(const QString &path, const QColor &colour)
{
    QImage image(320, 440, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.drawText(20, 40, QStringLiteral("Receipt"));
    p.end();
    return image.save(path);
}

// The rows of the page list as "name" and whether each is ticked.
QList<std::pair<QString, bool>> pageRows(E2eProgram &program)
{
    QList<std::pair<QString, bool>> rows;
    const QString items = program.value(QStringLiteral("items ListScan"));
    for (const QString &row : items.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The name is the first column.
        rows.append({row.section(QLatin1Char('/'), 0, 0), row.endsWith(QLatin1String(" [x]"))});
    }
    return rows;
}

TEST(FilingTest, FilesFromTheImportFolderAreFiledSearchableAndSuggested)
{
    TempHome home;
    ASSERT_TRUE(AppFolders::ensure());
    const QString import = home.file(QStringLiteral("Scans"));
    ASSERT_TRUE(QDir().mkpath(import));
    // The user has chosen the import folder, to have filed files removed
    // from it, and to search the documents' texts too.
    ASSERT_TRUE(writeSettings(QStringLiteral("<key>ScanPath</key>\n<string>%1</string>\n"
                                             "<key>DelFilesInScanFolder</key>\n<true/>\n"
                                             "<key>SearchAll</key>\n<true/>\n")
                                  .arg(import.toHtmlEscaped())));
    const QList<Filed> filed = {
        {QStringLiteral("acme-delivery.pdf"), QStringLiteral("Acme Widgets"), QStringLiteral("Invoice 4711"),
         QStringLiteral("Hardware"), QStringLiteral("03/02/2024"), QStringLiteral("2024-02-03"),
         QStringLiteral("123.45"), QStringLiteral("Invoices"), 24, QStringLiteral("Ongoing"),
         {QStringLiteral("urgent"), QStringLiteral("tax")}},
        {QStringLiteral("blue-river.pdf"), QStringLiteral("Blue River Power"), QStringLiteral("Electricity May"),
         QStringLiteral("Energy"), QStringLiteral("31/05/2024"), QStringLiteral("2024-05-31"),
         QStringLiteral("88.10"), QString(), 0, QString(), {}},
        {QStringLiteral("receipt.jpg"), QStringLiteral("Corner Bakery"), QStringLiteral("Cake"),
         QStringLiteral("Food"), QStringLiteral("01/06/2024"), QStringLiteral("2024-06-01"), QStringLiteral("12.5"), QString(), 0, QString(), {}},
        {QStringLiteral("warranty.png"), QStringLiteral("Delta Tools"), QStringLiteral("Drill warranty"),
         QStringLiteral("Hardware"), QStringLiteral("15/07/2023"), QStringLiteral("2023-07-15"),
         QStringLiteral("249"), QStringLiteral("Warranty Certificates"), 36, QString(), {QStringLiteral("tools")}},
        {QStringLiteral("scan.tiff"), QStringLiteral("Echo Insurance"), QStringLiteral("Policy 99"),
         QStringLiteral("Insurance"), QStringLiteral("28/12/2023"), QStringLiteral("2023-12-28"),
         QStringLiteral("310.75"), QString(), 0, QString(), {}},
    };
    ASSERT_TRUE(writePdf(QDir(import).filePath(filed[0].file), QStringLiteral("quokka"), QStringLiteral("marmalade")));
    ASSERT_TRUE(writePdf(QDir(import).filePath(filed[1].file), QStringLiteral("zeppelin"), QStringLiteral("tamarind")));
    ASSERT_TRUE(writePicture(QDir(import).filePath(filed[2].file), Qt::yellow));
    ASSERT_TRUE(writePicture(QDir(import).filePath(filed[3].file), Qt::cyan));
    ASSERT_TRUE(writePicture(QDir(import).filePath(filed[4].file), Qt::lightGray));

    E2eProgram program;
    // Dates are typed day first, as in the United Kingdom.
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    const int before = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item")).value(0).toInt();

    QStringList currencies;   // as the entry page showed them
    const auto is = [](const char *v) { return [v](const QString &s) { return s == QLatin1String(v); }; };
    for (int i = 0; i < filed.size(); ++i) {
        const Filed &f = filed[i];
        SCOPED_TRACE(f.file.toStdString());
        // After a save the entry page stays open for the next file while
        // the import folder holds any.
        if (program.value(QStringLiteral("page")) != QLatin1String("2")) {
            ASSERT_EQ(program.ask(QStringLiteral("click ButtonAdd")), QStringLiteral("ok"));
            ASSERT_EQ(program.waitFor(QStringLiteral("page"), is("2"), 10000), QStringLiteral("2"));
        }
        // The page list shows what is in the import folder; only this file
        // is ticked.
        QList<std::pair<QString, bool>> rows;
        for (int wait = 0; wait < 50; ++wait) {
            rows = pageRows(program);
            if (rows.size() == filed.size() - i)
                break;
            program.waitFor(QStringLiteral("ping"), [](const QString &) { return false; }, 100);
        }
        ASSERT_EQ(rows.size(), filed.size() - i) << program.value(QStringLiteral("items ListScan")).toStdString();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].second != (rows[row].first == f.file)) {
                ASSERT_EQ(program.ask(QStringLiteral("tick ListScan %1").arg(row)), QStringLiteral("ok"));
            }
        }
        for (const auto &[name, ticked] : pageRows(program))
            EXPECT_EQ(ticked, name == f.file) << name.toStdString();

        // What the form proposes from the archive is typed over.
        ASSERT_EQ(program.ask(QStringLiteral("retype FieldCompany ") + f.company), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("retype FieldReference ") + f.reference), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("retype FieldCategory ") + f.category), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("retype FieldDate ") + f.typedDate), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("retype FieldAmount ") + f.amount), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("key FieldAmount Tab")), QStringLiteral("ok"));
        if (!f.book.isEmpty()) {
            ASSERT_EQ(program.ask(QStringLiteral("choose PopupType ") + f.book), QStringLiteral("ok"));
        }
        if (f.warrantyMonths > 0) {
            ASSERT_EQ(program.ask(QStringLiteral("click CheckWarranty")), QStringLiteral("ok"));
            ASSERT_EQ(program.ask(QStringLiteral("retype FieldWarranty %1").arg(f.warrantyMonths)),
                      QStringLiteral("ok"));
        }
        if (!f.contract.isEmpty()) {
            ASSERT_EQ(program.ask(QStringLiteral("choose PopupContract ") + f.contract), QStringLiteral("ok"));
        }
        for (const QString &tag : f.tags) {
            ASSERT_EQ(program.ask(QStringLiteral("keys KtTags1 ") + tag), QStringLiteral("ok"));
            ASSERT_EQ(program.ask(QStringLiteral("key KtTags1 Return")), QStringLiteral("ok"));
        }
        // Done with the tags, the next field.
        if (!f.tags.isEmpty()) {
            ASSERT_EQ(program.ask(QStringLiteral("click FieldCompany")), QStringLiteral("ok"));
        }
        currencies << program.value(QStringLiteral("text PopupCurrency"));
        if (i == 0)
            program.shot(QStringLiteral("10-entry-filled"));
        ASSERT_EQ(program.ask(QStringLiteral("click ButtonSave")), QStringLiteral("ok"));
        const QString count = QString::number(before + i + 1);
        ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == count; }, 10000),
                  count)
            << "page " << program.value(QStringLiteral("page")).toStdString();
    }
    // The last file filed, the list shows again.
    EXPECT_EQ(program.waitFor(QStringLiteral("page"), is("0"), 10000), QStringLiteral("0"));
    program.shot(QStringLiteral("11-five-filed"));

    EXPECT_EQ(QDir(import).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QStringList expected;
    for (int i = 0; i < filed.size(); ++i) {
        const Filed &f = filed[i];
        EXPECT_EQ(currencies[i].size(), 3) << currencies[i].toStdString();
        expected << QStringList{f.company, f.reference, f.category, f.storedDate,
                                QString::number(f.amount.toDouble(), 'f', 2), currencies[i], f.file}
                        .join(QLatin1Char('|'));
    }
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT Name, Info, Category, ItemDate, printf('%.2f', Amount), Currency, "
                                             "(SELECT group_concat(FileName) FROM Scan WHERE ItemID = Item.ID) "
                                             "FROM Item WHERE ID > (SELECT ifnull(max(ID), 0) FROM Item) - 5 "
                                             "ORDER BY ID")),
              expected);
    // The book, warranty, contract and tags of those that have them.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT Name, Typ, Warranty, WarrantyTime, ContractTyp, Tags FROM Item "
                                             "WHERE Name IN ('%1', '%2') ORDER BY ID")
                                  .arg(filed[0].company, filed[3].company)),
              (QStringList{filed[0].company + QStringLiteral("|IN|1|24|1|urgent</tags>tax"),
                           filed[3].company + QStringLiteral("|WA|1|36|0|tools")}));
    // Each file is stored whole.
    for (const Filed &f : filed)
        EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*) FROM Scan WHERE FileName = '%1' AND "
                                                 "length(Image) > 100")
                                      .arg(f.file)),
                  QStringList{QStringLiteral("1")})
            << f.file.toStdString();
    // Both pages of each PDF file are in its text.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT Item.Name FROM Item JOIN DocIndex ON DocIndex.ItemID = Item.ID "
                                             "WHERE OCR LIKE '%quokka%' AND OCR LIKE '%marmalade%'")),
              QStringList{filed[0].company});

    // The search field finds a document by a word of its PDF's second page.
    for (int pdf = 0; pdf < 2; ++pdf) {
        const QString word = pdf == 0 ? QStringLiteral("marmalade") : QStringLiteral("zeppelin");
        ASSERT_EQ(program.ask(QStringLiteral("keys KtSearchField1 ") + word), QStringLiteral("ok"));
        EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is("1"), 10000), QStringLiteral("1")) << word.toStdString();
        EXPECT_EQ(program.value(QStringLiteral("cell 0 1")), filed[pdf].company);
        if (pdf == 0)
            program.shot(QStringLiteral("12-search-text"));
        ASSERT_EQ(program.ask(QStringLiteral("key KtSearchField1 Ctrl+A")), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("key KtSearchField1 Backspace")), QStringLiteral("ok"));
        const QString all = QString::number(before + filed.size());
        EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == all; }, 10000), all);
    }

    // A second document of the same sender: the form proposes its company
    // from the text, and typing the company's first letters offers it.
    ASSERT_TRUE(writePdf(QDir(import).filePath(QStringLiteral("blue-river-june.pdf")), QStringLiteral("zeppelin"),
                         QStringLiteral("tamarind")));
    ASSERT_EQ(program.ask(QStringLiteral("click ButtonAdd")), QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("page"), is("2"), 10000), QStringLiteral("2"));
    EXPECT_EQ(program.waitFor(QStringLiteral("text FieldCompany"),
                              [&](const QString &v) { return v == filed[1].company; }, 10000),
              filed[1].company)
        << program.errors().toStdString();
    program.shot(QStringLiteral("13-company-proposed"));
    ASSERT_EQ(program.ask(QStringLiteral("retype FieldCompany Blu")), QStringLiteral("ok"));
    const QString offered = program.waitFor(
        QStringLiteral("suggestions"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    EXPECT_TRUE(offered.split(QLatin1Char('|')).contains(filed[1].company)) << offered.toStdString();
    program.shot(QStringLiteral("14-company-offered"));

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// A company typed on the entry page, then Quit: the program asks what
// leaving the page asks, and staying keeps the typing. Then the session
// ends (a signal, nobody to answer): the program ends at once, files
// nothing half-typed, loses nothing stored, and leaves the archive shut
// and whole.
TEST(FilingTest, QuitAsksForTypingOnTheEntryPageAndASignalDropsIt)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(3, 50, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    const QString settings = QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist"));
    const qint64 settingsSize = QFileInfo(settings).size();
    const QString stored = sqlite(archive, QStringLiteral("SELECT group_concat(ID || '/' || Company, '|') FROM Item")).value(0);

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB"))) << program.errors().toStdString();
    const auto is = [](const char *v) { return [v](const QString &s) { return s == QLatin1String(v); }; };
    ASSERT_EQ(program.ask(QStringLiteral("click ButtonAdd")), QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("page"), is("2"), 10000), QStringLiteral("2"));
    ASSERT_EQ(program.ask(QStringLiteral("retype FieldCompany Acme Widgets")), QStringLiteral("ok"));

    ASSERT_EQ(program.ask(QStringLiteral("menu Quit")), QStringLiteral("ok"));
    const QString question =
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 10000);
    EXPECT_TRUE(question.contains(QLatin1String("The changes have not been saved."))) << question.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("answer Cancel")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 10000),
              QString());
    EXPECT_TRUE(program.running());
    EXPECT_EQ(program.value(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(program.value(QStringLiteral("text FieldCompany")), QStringLiteral("Acme Widgets"));

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT group_concat(ID || '/' || Company, '|') FROM Item")).value(0),
              stored);
    EXPECT_EQ(sqlite(archive, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral("-journal")));
    // The settings were written as on any quit.
    EXPECT_GT(QFileInfo(settings).size(), settingsSize);
}

} // namespace
