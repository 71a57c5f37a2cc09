// The print window: its open step, the page setup it saves and reads, and
// the stored files it prints or opens.

#include "output/WinPrint.h"

#include "../controls/ControlsTestSupport.h"
#include "EventLoopProbe.h"
#include "FreshArchive.h"
#include "StoredFileRows.h"
#include "StubPrograms.h"
#include "TestFiles.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "output/OutputOpen.h"
#include "output/PageSetupDialog.h"
#include "texts/Languages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray &pdf = samplePdf;
const QByteArray &jpeg = sampleJpeg;

// The fixture gives each test its own folders under home and builds the windows' contexts from its
// own members. A context holds pointers to db and autoFit and a lambda that captures this, so no
// window may outlive the test that made it. Tests arrange stored files and the saved setup first,
// build a window from context(), and then read the results back from the stubs, the print folder
// and the recorded dialogs.
class WinPrintTest : public FreshArchiveTest
{
protected:
    void SetUp() override
    {
        FreshArchiveTest::SetUp();
        // The texts compared in these tests are literal French, so the language is fixed before a
        // window is built.
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        appPath = home.file(QStringLiteral("app"));
        printFolder = home.file(QStringLiteral("Caches/Print"));
        QDir().mkpath(appPath);
        QDir().mkpath(printFolder);
    }
    void TearDown() override
    {
        // The dialog script, the opener and the language are not members of the fixture, so they
        // are put back here. The opener matters most: a test may install a lambda that refers to
        // its own locals, which are gone once its body has ended.
        KtMsgDialog::resetScript();
        OutputOpen::setOpenerForTest({});
        Languages::setLanguage(QString());
    }
    // autoFit goes in by address, so a change made in the window can be read from the fixture and
    // is seen by the next window. delPrint only counts and deletes nothing. The folder paths are
    // read at the time of the call, so a test that changes printFolder must do so before calling
    // this.
    WinPrint::Context context(const QStringList &ids)
    {
        WinPrint::Context c;
        c.documentIds = ids;
        c.db = &db;
        c.autoFitToPrint = &autoFit;
        c.appPath = appPath;
        c.printFolder = printFolder;
        c.delPrint = [this]() { ++emptied; };
        return c;
    }
    // Ids start at 1 and are text: ids(3) gives "1", "2", "3". They need no stored file behind
    // them, which is enough for tests that look only at the window.
    static QStringList ids(int count)
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out.append(QString::number(i));
        return out;
    }
    // The id is that of the document, so calling this twice with one id gives that document two
    // files. With name left out, the copy gets a numbered name such as File_000001.pdf.
    void addFile(qint64 id, const QByteArray &image, const QString &typ, const QString &name = QString())
    {
        addStoredFile(db, id, image, typ, name);
    }
    // A failed ASSERT leaves this helper only; the calling test would go on. Call it before
    // building the window whose printer button should show the saved name.
    void saveSetup(const PrintSetup::PageSetup &setup)
    {
        ASSERT_TRUE(PrintSetup::writeFile(QDir(appPath).filePath(QStringLiteral("PrintSetup.plist")),
                                          PrintSetup::compose(setup)));
    }
    // Waits until the window has handed its documents over.
    static void finish(WinPrint &window)
    {
        // qWaitFor keeps the event loop running, which a plain sleep would not, so answers from
        // the work behind the window can arrive. After 60 seconds the wait is recorded as a
        // failure and the test continues.
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.busy(); }, 60000));
    }
    // Joins each dialog's message and explanation with " | ", in the order shown, so one list
    // comparison checks the texts, their order and that no further dialog appeared.
    QStringList warnings() const
    {
        QStringList out;
        for (const KtMsgDialog::Shown &s : KtMsgDialog::shownDialogs())
            out.append(s.message + QStringLiteral(" | ") + s.explanation);
        return out;
    }

    QString appPath;
    QString printFolder;
    bool autoFit = true;
    int emptied = 0;
};

TEST_F(WinPrintTest, OpenStepTellsTheCountAndLimitsOpening)
{
    // The counts sit at the edges: 1 takes the singular text, which breaks the line before 'Tel
    // Quel', 2 is the first plural, 32 is the last count that may be opened and 33 the first that
    // may not.
    const struct {
        int selected;
        const char *message;
        bool open;
    } cases[] = {
        {1, "le document sélectionné sera envoyé à l'imprimante\n'Tel Quel', identique à l'original et sans aucune modification.", true},
        {2, "les 2 documents sélectionnés seront envoyés à l'imprimante 'Tel Quel', identique à l'original et sans aucune modification.", true},
        {32, "les 32 documents sélectionnés seront envoyés à l'imprimante 'Tel Quel', identique à l'original et sans aucune modification.", true},
        {33, "les 33 documents sélectionnés seront envoyés à l'imprimante 'Tel Quel', identique à l'original et sans aucune modification.", false},
    };
    for (const auto &c : cases) {
        WinPrint window(context(ids(c.selected)));
        EXPECT_EQ(window.LabelMsg->text(), QString::fromUtf8(c.message)) << c.selected;
        EXPECT_EQ(window.ButtonOpen->isEnabled(), c.open) << c.selected;
        // isHidden() is asked because the window is never shown: isVisible() would be false for
        // every child and prove nothing.
        EXPECT_TRUE(window.ProgressPrint->isHidden());
        EXPECT_EQ(window.size(), QSize(500, 275));
    }
    // Every opening empties the print folder, also one that is cancelled.
    EXPECT_EQ(emptied, 4);
}

TEST_F(WinPrintTest, PrintFollowsTheSavedPrinter)
{
    {
        // No setup file has been written yet, so the button shows its text for no printer and
        // Print is off.
        WinPrint window(context(ids(1)));
        EXPECT_EQ(window.ButtonSelectPrinter->text(), QStringLiteral("Aucune imprimante sélectionnée"));
        EXPECT_FALSE(window.ButtonPrint->isEnabled());
        // Shown first, so that isVisible() can tell a key that was ignored from one that closed
        // the window.
        window.show();
        QTest::keyClick(&window, Qt::Key_Return); // the default button is off: nothing happens
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    saveSetup({QStringLiteral("Office_Laser_2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("A4")});
    WinPrint window(context(ids(1)));
    // Underscores of the queue name are shown as spaces; the stored name keeps them, as the page
    // setup test checks.
    EXPECT_EQ(window.ButtonSelectPrinter->text(), QStringLiteral("Office Laser 2"));
    EXPECT_TRUE(window.ButtonPrint->isEnabled());
}

TEST_F(WinPrintTest, PageSetupIsSavedOnlyWhenConfirmed)
{
    saveSetup({QStringLiteral("Lab"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("A4")});
    const QString file = QDir(appPath).filePath(QStringLiteral("PrintSetup.plist"));
    // The raw bytes are kept, so any change to the content on cancel would show, even one that
    // reads back as the same setup.
    const QByteArray before = readFile(file);
    WinPrint window(context(ids(1)));
    // chooseSetup takes the place of the dialog, and nullopt means that the user cancelled.
    window.chooseSetup = []() { return std::nullopt; };
    window.ButtonSelectPrinter->click();
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(window.ButtonSelectPrinter->text(), QStringLiteral("Lab"));

    window.chooseSetup = []() {
        return PrintSetup::PageSetup{QStringLiteral("Front_Desk"), QStringLiteral("2"), QStringLiteral("0.5"),
                                     QStringLiteral("Letter")};
    };
    window.ButtonSelectPrinter->click();
    EXPECT_EQ(window.ButtonSelectPrinter->text(), QStringLiteral("Front Desk"));
    EXPECT_TRUE(window.ButtonPrint->isEnabled());
    const PrintSetup::PageSetup saved = PrintSetup::read(readFile(file));
    EXPECT_EQ(saved.printer, QStringLiteral("Front_Desk"));
    EXPECT_EQ(saved.scaling, QStringLiteral("0.5"));
    // Looks at the raw file as well, because a leftover entry for the old printer might not show
    // in what read() returns.
    EXPECT_FALSE(readFile(file).contains("<string>Lab</string>"));
}

TEST_F(WinPrintTest, PageSetupDialogGivesWhatTheUserChose)
{
    PageSetupDialog dialog({QStringLiteral("Office_Laser"), QStringLiteral("Front_Desk")});
    dialog.PopupPrinter->setCurrentText(QStringLiteral("Front_Desk"));
    dialog.PopupPaper->setCurrentText(QStringLiteral("Letter"));
    dialog.RadioLandscape->setChecked(true);
    dialog.FieldScale->setValue(50);
    const PrintSetup::PageSetup s = dialog.setup();
    // The dialog answers in the stored text form: landscape is "2", and the percentage becomes a
    // factor, so 50 gives "0.5" and 100 gives "1" without decimals.
    EXPECT_EQ(s.printer, QStringLiteral("Front_Desk"));
    EXPECT_EQ(s.paper, QStringLiteral("Letter"));
    EXPECT_EQ(s.orientation, QStringLiteral("2"));
    EXPECT_EQ(s.scaling, QStringLiteral("0.5"));
    // Every paper offered is a name the print command takes.
    for (const QString &paper : PageSetupDialog::paperNames())
        EXPECT_TRUE(PrintSetup::isPaperName(paper)) << paper.toStdString();
    dialog.FieldScale->setValue(100);
    EXPECT_EQ(dialog.setup().scaling, QStringLiteral("1"));

    // Without a queue there is nothing to confirm.
    PageSetupDialog none(QStringList{});
    // With an empty queue list OK stays off, so a setup without a printer cannot be confirmed
    // here.
    EXPECT_FALSE(none.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(WinPrintTest, FitToPageIsWrittenAtOnceAndKeptOnCancel)
{
    autoFit = true;
    WinPrint window(context(ids(1)));
    EXPECT_TRUE(window.CheckAutoFit->isChecked());
    // The click writes straight through the pointer to autoFit. Cancel therefore has nothing to
    // take back, and the next window starts from false.
    window.CheckAutoFit->click();
    window.ButtonCancel->click();
    EXPECT_FALSE(autoFit);
    WinPrint again(context(ids(1)));
    EXPECT_FALSE(again.CheckAutoFit->isChecked());
}

TEST_F(WinPrintTest, EveryStoredFileGoesToTheQueueAsItsOwnJob)
{
    // The stub takes the place of lp, so the test can read back the argument list of each call.
    StubPrograms stubs({QStringLiteral("lp")});
    // The copies lie under a folder whose name the shell would act on.
    printFolder = home.file(awkwardName() + QStringLiteral("/Print"));
    QDir().mkpath(printFolder);
    // Document 1 has three files, document 2 none and document 3 one, so three selected ids must
    // give four jobs.
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(1, jpeg, QStringLiteral("image/jpeg"));
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(3, jpeg, QStringLiteral("image/jpeg"));
    saveSetup({QStringLiteral("Office_Laser"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("A4")});

    WinPrint window(context({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Connected before the run starts, so that no step of the bar is missed.
    QList<int> values;
    QObject::connect(window.ProgressPrint, &QProgressBar::valueChanged, [&values](int v) { values.append(v); });
    window.SubPrint();
    finish(window);
    EXPECT_FALSE(window.ButtonPrint->isEnabled());
    EXPECT_FALSE(window.ButtonOpen->isEnabled());
    // The maximum is 2 for three selected documents, not 4 for the files: the bar runs from 0 to
    // 2, and a QProgressBar sends no valueChanged for the 0 it already shows.
    EXPECT_EQ(window.ProgressPrint->maximum(), 2);
    EXPECT_EQ(values, (QList<int>{1, 2})); // from 0, the bar's value at the start

    // Saved orientation "1" becomes orientation-requested=3 and the paper becomes media=A4.
    // fitplot comes from autoFit, which is true here, and no separate scale option is expected
    // beside it.
    const QStringList options = {QStringLiteral("-d"), QStringLiteral("Office_Laser"), QStringLiteral("-o"),
                                 QStringLiteral("media=A4"), QStringLiteral("-o"), QStringLiteral("orientation-requested=3"),
                                 QStringLiteral("-o"), QStringLiteral("fitplot")};
    const QList<QStringList> calls = stubs.calls(QStringLiteral("lp"));
    ASSERT_EQ(calls.size(), 4);
    // The number runs on across documents, so the file of document 3 is number 4. The ending
    // follows the stored type.
    const QStringList copies = {QStringLiteral("File_000001.pdf"), QStringLiteral("File_000002.jpg"),
                                QStringLiteral("File_000003.pdf"), QStringLiteral("File_000004.jpg")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls.at(i), options + QStringList{QDir(printFolder).filePath(copies.at(i))});
        // The copies must still be there after the run; handing a job over does not remove them.
        EXPECT_TRUE(QFileInfo::exists(QDir(printFolder).filePath(copies.at(i))));
    }
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

// Printing runs behind a window that goes on answering, here while the
// archive is held by another connection; the window stays, with what could
// change the run disabled, until the last job is queued, then Print closes it.
TEST_F(WinPrintTest, PrintingRunsBehindAWindowThatGoesOn)
{
    StubPrograms stubs({QStringLiteral("lp")});
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    saveSetup({QStringLiteral("Office_Laser"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("A4")});
    WinPrint window(context(ids(2)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy handed(&window, &WinPrint::handedOver);
    // The exclusive lock keeps the window's work from reading the archive until the ROLLBACK
    // below. That holds the run in its busy state long enough to examine it.
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    EventLoopProbe probe;
    window.ButtonPrint->click();
    EXPECT_TRUE(window.busy());
    QElapsedTimer held;
    held.start();
    // Lets the event loop run for 300 ms with the archive still locked, so a window that waited
    // for the archive itself would show up in the probe's longest gap.
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.elapsed() > 300; }, 30000));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.ButtonCancel->isEnabled());
    // Called directly because the disabled Cancel button would ignore a click; the window itself
    // has to refuse to close.
    window.reject();
    EXPECT_TRUE(window.isVisible()) << "no way out while documents are handed over";
    ASSERT_TRUE(db.exec(QStringLiteral("ROLLBACK")));
    // Waits for the window to vanish instead of using finish(), since a run started with the Print
    // button also closes the window at its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 60000));
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    // One signal for the whole run, although two documents were handed over.
    EXPECT_EQ(handed.count(), 1);
    EXPECT_EQ(stubs.calls(QStringLiteral("lp")).size(), 2);
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

TEST_F(WinPrintTest, ARefusedJobIsToldOnceWithEveryFileThatFailed)
{
    StubPrograms stubs({QStringLiteral("lp")});
    // Each lp call now ends with exit code 1 and this text, which has to reach the user beside the
    // name of the copy.
    stubs.answer(QStringLiteral("lp"), 1, "lp: The printer or class does not exist.\n");
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(2, pdf, QStringLiteral("application/pdf"));
    saveSetup({QStringLiteral("Gone"), QString(), QString(), QString()});
    WinPrint window(context(ids(2)));
    // With the fit left on, "-o fitplot" would be added and the call would have five arguments.
    // Empty orientation, scale and paper add none, which leaves "-d", "Gone" and the file.
    window.CheckAutoFit->setChecked(false);
    window.SubPrint();
    finish(window);
    ASSERT_EQ(stubs.calls(QStringLiteral("lp")).size(), 2);
    EXPECT_EQ(stubs.calls(QStringLiteral("lp")).at(0).mid(0, 2), (QStringList{QStringLiteral("-d"), QStringLiteral("Gone")}));
    EXPECT_EQ(stubs.calls(QStringLiteral("lp")).at(0).size(), 3); // no paper, orientation, scale or fit
    // Both failures share one dialog, a line for each file. The line break at the end of lp's text
    // is dropped, so no empty line stands between them.
    EXPECT_EQ(warnings(), QStringList{WinPrint::Cons_PrintFailed() + QStringLiteral(" | ")
                                      + QStringLiteral("File_000001.pdf: lp: The printer or class does not exist.\n"
                                                       "File_000002.pdf: lp: The printer or class does not exist.")});
}

TEST_F(WinPrintTest, ASetupWithNamesThePrintSystemCannotTakePrintsNothing)
{
    StubPrograms stubs({QStringLiteral("lp")});
    addFile(1, pdf, QStringLiteral("application/pdf"));
    // The first printer name begins with a hyphen, as an option of lp would; the second setup has
    // a good printer but a paper name with a space.
    for (const PrintSetup::PageSetup &bad : {PrintSetup::PageSetup{QStringLiteral("-oraw"), QString(), QString(), QString()},
                                             PrintSetup::PageSetup{QStringLiteral("Lab"), QString(), QString(), QStringLiteral("A4 x")}}) {
        // Clears the dialog of the round before, so that the count of 1 below belongs to this
        // setup alone.
        KtMsgDialog::clearShownDialogs();
        saveSetup(bad);
        WinPrint window(context(ids(1)));
        window.SubPrint();
        // Checked right after SubPrint(), without finish(): the refusal and its dialog must come
        // before any copy is written or any job is started.
        EXPECT_TRUE(stubs.calls(QStringLiteral("lp")).isEmpty());
        EXPECT_TRUE(QDir(printFolder).isEmpty());
        ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
        EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).message, WinPrint::Cons_BadSetup());
    }
}

TEST_F(WinPrintTest, OpeningWritesStoredNamesAndStopsAtTheCancelKey)
{
    // Document 1 holds two files of the same name, so the second copy becomes Scan_000002.pdf and
    // does not overwrite the first. README has no ending and gets .jpg from its type.
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("Scan.pdf"));
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("Scan.pdf"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"), QStringLiteral("README"));
    addFile(3, pdf, QStringLiteral("application/pdf"));
    WinPrint window(context(ids(3)));
    window.show();
    QStringList opened;
    OutputOpen::setOpenerForTest([&](const QUrl &url) {
        opened.append(url.toLocalFile());
        // The third file is README of document 2. Escape arrives during that call, so this file is
        // still opened but the one of document 3 is not.
        if (opened.size() == 3) // the user presses Escape while the second document opens
            QTest::keyClick(&window, Qt::Key_Escape);
        // Reports failure for the second file only. README is opened after it, which shows that
        // one failure does not stop the run.
        return QFileInfo(url.toLocalFile()).fileName() != u"Scan_000002.pdf";
    });
    window.SubOpenDoc();
    EXPECT_TRUE(window.busy());
    finish(window);
    EXPECT_TRUE(window.isVisible()) << "Escape stops the opening, not the window";
    EXPECT_EQ(opened, (QStringList{QDir(printFolder).filePath(QStringLiteral("Scan.pdf")),
                                   QDir(printFolder).filePath(QStringLiteral("Scan_000002.pdf")),
                                   QDir(printFolder).filePath(QStringLiteral("README.jpg"))}));
    EXPECT_EQ(window.ProgressPrint->maximum(), 2);
    // Only the file that failed is named; stopping with Escape adds no dialog of its own.
    EXPECT_EQ(warnings(), QStringList{WinPrint::Cons_OpenFailed() + QStringLiteral(" | Scan_000002.pdf")});
}

TEST_F(WinPrintTest, ScreenshotsOfTheWindow)
{
    saveSetup({QStringLiteral("Office_Laser"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("A4")});
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/sharing");
    QDir().mkpath(dir);
    for (const bool dark : {false, true}) {
        // Declared before the window, so the palette is set when the window is built and, as
        // locals are destroyed in reverse order, is released only after it.
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        KtModule::AppActive = true;
        WinPrint window(context(ids(3)));
        const QImage shot = ControlsTest::render(&window, QApplication::palette().window().color());
        // The test checks only that each picture could be saved; it compares no pixels.
        EXPECT_TRUE(shot.save(dir + (dark ? QStringLiteral("/print-window-dark.png") : QStringLiteral("/print-window-light.png"))));
    }
}

} // namespace
