// The export window: its design, the opening with the remembered choices,
// the pattern field and its example, the shrinking done page, and runs
// started from its Export button.

#include "EventLoopProbe.h"
#include "ExportArchive.h"

#include "app/KtDate.h"
#include "app/KtMsgDialog.h"
#include "output/WinExport.h"
#include "texts/Languages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "QStringPrinter.h"

#include <unistd.h>

using namespace ExportArchive;

namespace {

// Holds one window per test, with a small archive for the tests that export. Saved choices and
// shown folders are recorded in lists, so no settings are stored and no file manager opens.
class WinExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script of the message dialogs is shared by the whole process. It is reset before and
        // after a test so that answers queued in one do not reach the next.
        KtMsgDialog::resetScript();
        window = new WinExport;
        window->showFolder = [this](const QString &folder) { shownFolders << folder; };
    }
    void TearDown() override
    {
        delete window;
        KtMsgDialog::resetScript();
    }

    // Builds what the window is opened with. The settings string holds folder layout, name scheme
    // and tick, as in 3|1|0. It takes rows as they are at the time of the call, so makeArchive()
    // has to come first. Saving the choices appends two entries to saved: the settings and then
    // the pattern.
    WinExport::Source source(const QString &settings = QString(), const QString &format = u"myExport-#SU-#RF-"_qs)
    {
        WinExport::Source s;
        s.rows = rows;
        s.db = &db;
        s.company = QStringLiteral("Fournisseur");
        s.reference = QStringLiteral("Libellé");
        s.category = QStringLiteral("Catégorie");
        s.date = QStringLiteral("Date");
        s.date2 = QStringLiteral("Échéance");
        s.exportSettings = settings;
        s.exportFormat = format;
        s.saveChoices = [this](const QString &c, const QString &f) { saved << c << f; };
        return s;
    }

    // Three documents with four files: the first has a PDF and a JPEG, and the first and third
    // share a company. The reference F 12/3 contains a slash, which cannot stay in a file name.
    void makeArchive()
    {
        const Page pdf{u"application/pdf"_qs, u"scan.pdf"_qs, pdfBytes()};
        const Page jpeg{u"image/jpeg"_qs, u"photo.jpg"_qs, jpegBytes()};
        rows = build(db, archive.filePath(u"Test.vellumrydb"_qs),
                     {{u"IN"_qs, u"Dupont"_qs, u"F 12/3"_qs, u"Maison"_qs, u"05.03.21"_qs, {pdf, jpeg}},
                      {u"RE"_qs, u"Rossi & Fils"_qs, u"Abo"_qs, u"Auto"_qs, u""_qs, {pdf}},
                      {u"IN"_qs, u"Dupont"_qs, u"F 13"_qs, u"Maison"_qs, u""_qs, {pdf}}});
    }

    // Runs the export into folder as the Export button does, and waits for
    // the run to end.
    static void exportInto(WinExport *w, const QString &folder)
    {
        // Replaces the folder dialog, and stays set on the window for later clicks.
        w->chooseFolder = [folder] { return folder; };
        ASSERT_TRUE(w->ButtonExport->isEnabled());
        QTest::mouseClick(w->ButtonExport, Qt::LeftButton);
        // The click only starts the run. The wait keeps handling events, which the window needs in
        // order to be told of the end, and gives up after 60 seconds.
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->running(); }, 60000));
    }

    // The position of a child is relative to its own parent, so rectangles from different parents
    // are mapped into the window before they are compared.
    QRect inWindow(QWidget *w) const { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

    FrenchTextsGermanDates texts;
    QTemporaryDir archive;
    Database db;
    QList<ExportRow> rows;
    WinExport *window = nullptr;
    QStringList saved, shownFolders;
};

} // namespace

TEST_F(WinExportTest, AsBuilt)
{
    EXPECT_EQ(window->size(), QSize(540, 600));
    EXPECT_EQ(window->windowTitle(), u"Tervox Vellumry"_qs);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->PagePanel1->currentIndex(), 0);
    EXPECT_FALSE(window->FieldFileNamePerso->isEnabled());
    EXPECT_TRUE(window->ProgressExport->isHidden());
    EXPECT_TRUE(window->RadioFolder(0)->isChecked());
    EXPECT_TRUE(window->RadioFileName(0)->isChecked());
    EXPECT_TRUE(window->CheckEraseFile->isChecked());
    EXPECT_FALSE(window->TimerWinSize->isActive());
    EXPECT_EQ(window->TimerWinSize->interval(), 20);
    EXPECT_EQ(window->ButtonExport->text(), u"Exporter"_qs);
    EXPECT_EQ(window->LabelTitle->text(), u"Exporter les données sélectionnées"_qs);
    EXPECT_EQ(window->GroupFile->title(), u"Nom du fichier exporté"_qs);
    // The $$ stands until Event_Open puts the title of the field in its place. This window has not
    // been opened with a source yet.
    EXPECT_EQ(window->RadioFolder(1)->text(), u"Sous-dossier par $$"_qs);
    EXPECT_EQ(window->RadioFileName(0)->text(), u"Fournisseur"_qs);
    EXPECT_EQ(window->ButtonOK->text(), u"OK"_qs);
    // The buttons of a set can also be found by object name, with the index in brackets.
    EXPECT_EQ(window->findChild<QRadioButton *>(u"RadioFileName(3)"_qs), window->RadioFileName(3));
    // The two sets do not touch each other, nor does the check box.
    window->RadioFolder(3)->click();
    window->RadioFileName(2)->click();
    window->CheckEraseFile->click();
    EXPECT_TRUE(window->RadioFolder(3)->isChecked());
    EXPECT_TRUE(window->RadioFileName(2)->isChecked());
    EXPECT_EQ(window->folderLayout(), 3);
    EXPECT_EQ(window->nameScheme(), 2);

    // A window takes its texts when it is built, so the German ones are checked on a new window.
    Languages::setLanguage(QStringLiteral("DE"));
    WinExport german;
    EXPECT_EQ(german.ButtonExport->text(), u"Exportieren"_qs);
    EXPECT_EQ(german.ButtonOK->text(), u"OK"_qs);
}

TEST_F(WinExportTest, OpeningRestoresTheRememberedChoices)
{
    // An empty string gives the first choices and no tick, although a new window starts ticked.
    // Numbers are held to 0 to 4, so 9 becomes 4 and -3 becomes 0. A fraction is cut, 2.9 to 2,
    // and a missing third part means no tick. In the last case the third part is 2, which does not
    // tick the box either: only 1 does here.
    const struct {
        const char *settings;
        int layout, scheme;
        bool ticked;
    } cases[] = {{"", 0, 0, false}, {"9|-3|1", 4, 0, true}, {"2.9|4", 2, 4, false}, {"1|1|2", 1, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        WinExport w;
        w.Event_Open(source(QString::fromLatin1(c.settings)));
        EXPECT_EQ(w.folderLayout(), c.layout);
        EXPECT_EQ(w.nameScheme(), c.scheme);
        EXPECT_EQ(w.CheckEraseFile->isChecked(), c.ticked);
        // The pattern field can be edited only with name scheme 4, the one that uses it.
        EXPECT_EQ(w.FieldFileNamePerso->isEnabled(), c.scheme == 4);
        EXPECT_EQ(w.FieldFileNamePerso->text(), u"myExport-#SU-#RF-"_qs);
        // The example fills the pattern with the field titles: #SU becomes Fournisseur and #RF
        // becomes Libellé, while the hyphens are plain text and stay.
        EXPECT_EQ(w.LabelExamplePerso->text(), u"(myExport-Fournisseur-Libellé-.pdf)"_qs);
    }
    WinExport::Source s = source();
    // An empty title replaces $$ with nothing, which leaves the space before it in the folder text
    // and the space before 1-n in the name text. Texts built from other titles do not change.
    s.company.clear();
    window->Event_Open(s);
    EXPECT_EQ(window->RadioFolder(1)->text(), u"Sous-dossier par "_qs);
    EXPECT_EQ(window->RadioFolder(3)->text(), u"Sous-dossier par Catégorie"_qs);
    EXPECT_EQ(window->RadioFileName(0)->text(), u" 1-n"_qs);
    EXPECT_EQ(window->RadioFileName(1)->text(), u"Libellé 1-n"_qs);
    EXPECT_EQ(window->RadioFolder(0)->text(), u"Sous-dossier par type de document"_qs);
}

TEST_F(WinExportTest, PatternFieldAndItsExample)
{
    // Scheme 4 with an empty pattern: the example falls back to ID1 and the export is blocked
    // until something is entered.
    window->Event_Open(source(u"0|4|1"_qs, QString()));
    window->show();
    EXPECT_EQ(window->LabelExamplePerso->text(), u"(ID1.pdf)"_qs);
    EXPECT_FALSE(window->ButtonExport->isEnabled());

    window->FieldFileNamePerso->setFocus();
    // The slash and the semicolon are dropped as they are typed, so only a and b arrive.
    QTest::keyClicks(window->FieldFileNamePerso, u"a/;b"_qs);
    EXPECT_EQ(window->FieldFileNamePerso->text(), u"ab"_qs) << "refused keys change nothing";
    EXPECT_EQ(window->LabelExamplePerso->text(), u"(ab.pdf)"_qs);
    EXPECT_TRUE(window->ButtonExport->isEnabled());
    window->FieldFileNamePerso->insert(u"#dd:"_qs); // pasted text keeps what typing refuses
    // #dd becomes today's day with two digits and the colon stays as it is: on the 5th the example
    // reads (ab05:.pdf).
    EXPECT_EQ(window->LabelExamplePerso->text(),
              QStringLiteral("(ab%1:.pdf)").arg(QDate::currentDate().day(), 2, 10, QLatin1Char('0')));

    // An empty pattern blocks the export only while scheme 4 is chosen. Scheme 0 frees the button,
    // and going back to 4 blocks it again, as the field is still empty.
    window->FieldFileNamePerso->clear();
    EXPECT_FALSE(window->ButtonExport->isEnabled());
    // Clicks near the left edge, because a radio button reacts only on its circle and text, and
    // the middle of a wide one may lie beyond them.
    QTest::mouseClick(window->RadioFileName(0), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(window->RadioFileName(0)->isChecked());
    EXPECT_FALSE(window->FieldFileNamePerso->isEnabled());
    EXPECT_TRUE(window->ButtonExport->isEnabled());
    QTest::mouseClick(window->RadioFileName(4), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(window->FieldFileNamePerso->isEnabled());
    EXPECT_FALSE(window->ButtonExport->isEnabled());
}

TEST_F(WinExportTest, DonePageShrinksAndKeepsItsButtonsInside)
{
    QList<int> heights;
    // The timer is started only so that it counts as active. Its action is called directly,
    // without waiting for the event loop, and stops the timer itself at the last step, which ends
    // the loop.
    window->TimerWinSize->start();
    while (window->TimerWinSize->isActive()) {
        window->TimerWinSize_Action();
        heights << window->height();
    }
    // From 600 down to 320 in steps of 40 makes seven steps, the last of them included.
    EXPECT_EQ(heights, (QList<int>{560, 520, 480, 440, 400, 360, 320}));
    window->PagePanel1->setCurrentIndex(1);
    const QRect all(QPoint(0, 0), window->size());
    for (QWidget *w : {static_cast<QWidget *>(window->ButtonOK), static_cast<QWidget *>(window->ButtonFinder)}) {
        EXPECT_TRUE(all.contains(inWindow(w))) << w->objectName().toStdString();
        EXPECT_FALSE(inWindow(w).intersects(inWindow(window->CanvasOK))) << w->objectName().toStdString();
        // QRect::bottom() is one less than top plus height, so 1 is added to get the true edge. At
        // 300 the buttons end 20 pixels above the bottom of the shrunken window.
        EXPECT_EQ(inWindow(w).bottom() + 1, 300);
    }
    // Centred across the window: 206 plus half of 128 is 270, half of the width of 540.
    EXPECT_EQ(inWindow(window->CanvasOK), QRect(206, 95, 128, 128));
    EXPECT_EQ(inWindow(window->LabelInfo), QRect(90, 52, 439, 20));
}

TEST_F(WinExportTest, ExportRunsToTheDonePageAndShowsTheFolder)
{
    makeArchive();
    QTemporaryDir target;
    window->Event_Open(source(u"3|1|0"_qs));
    // Changes the tick after opening, so the saved settings must end in 1 where the remembered
    // ones ended in 0. This shows that the state at the time of the export is saved.
    window->CheckEraseFile->setChecked(true);
    exportInto(window, target.path());
    EXPECT_EQ(saved, (QStringList{u"3|1|1"_qs, u"myExport-#SU-#RF-"_qs}));
    EXPECT_EQ(window->PagePanel1->currentIndex(), 1);
    EXPECT_EQ(window->LabelInfo->text(), u"L'exportation de vos données est terminée."_qs);
    EXPECT_EQ(window->CopyPath, target.path());
    EXPECT_TRUE(window->TimerWinSize->isActive());
    // Has one entry per document, with the names of its files joined by a comma. The slash of F
    // 12/3 has become an underscore, and the two files can share the base name because their
    // extensions differ.
    EXPECT_EQ(window->FileName.value(0), u"F 12_3.pdf, F 12_3.jpg"_qs);
    EXPECT_EQ(window->FileName.value(1), u"Abo.pdf"_qs);
    // Layout 3 makes a folder per category and scheme 1 names files by reference. The two index
    // files lie at the top, beside the folders.
    EXPECT_EQ(tree(target.path()),
              (QSet<QString>{u"Maison/"_qs, u"Maison/F 12_3.pdf"_qs, u"Maison/F 12_3.jpg"_qs, u"Maison/F 13.pdf"_qs,
                             u"Auto/"_qs, u"Auto/Abo.pdf"_qs, ExportIndex::TextFile, ExportIndex::HtmlFile}));
    // The bar counts the three documents, not their four files.
    EXPECT_EQ(window->ProgressExport->maximum(), 3);
    EXPECT_EQ(window->ProgressExport->value(), 3);

    window->show();
    // The button passes the chosen folder on and closes the window as well.
    QTest::mouseClick(window->ButtonFinder, Qt::LeftButton);
    EXPECT_EQ(shownFolders, QStringList{target.path()});
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WinExportTest, ReplaceQuestionAnsweredYesThenCancel)
{
    makeArchive();
    QTemporaryDir target;
    window->Event_Open(source(u"4|0|0"_qs));
    exportInto(window, target.path());
    ASSERT_EQ(window->PagePanel1->currentIndex(), 1);
    const QString index = QDir(target.path()).filePath(ExportIndex::TextFile);
    // The first run wrote this index. It is removed so that its absence at the end proves that the
    // stopped run wrote none.
    QFile::remove(index);

    // The first window is on its done page by now, so a new one exports into the same folder. The
    // tick is off in its settings, which is why files already there lead to a question.
    WinExport second;
    second.Event_Open(source(u"4|0|0"_qs));
    // One answer per question: yes replaces Dupont.pdf, and cancel at Dupont.jpg, from the same
    // document, ends the whole run.
    KtMsgDialog::queueAnswers({u"yes"_qs, u"cancel"_qs});
    exportInto(&second, target.path());
    const auto shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].form, u"Ask2"_qs);
    EXPECT_EQ(shown[0].message, WinExport::Cons_EraseConfirm());
    EXPECT_EQ(shown[0].explanation, u"Dupont.pdf"_qs);
    EXPECT_EQ(shown[1].explanation, u"Dupont.jpg"_qs);
    EXPECT_EQ(second.PagePanel1->currentIndex(), 0) << "stopped: back on the options";
    EXPECT_TRUE(second.ButtonExport->isEnabled());
    EXPECT_TRUE(second.GroupFolder->isEnabled());
    EXPECT_TRUE(second.ProgressExport->isHidden());
    // A finished run leaves the chosen folder in CopyPath, and a stopped one leaves it empty.
    EXPECT_TRUE(second.CopyPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(index)) << "no index files after a stop";
}

// The run goes on behind the window, which keeps answering: here it waits
// for the archive, held by another connection. Escape and Ctrl+. cancel
// the run, not the window, and nothing is written.
TEST_F(WinExportTest, CancelKeyStopsTheRunBehindAWindowThatGoesOn)
{
    makeArchive();
    window->Event_Open(source(u"4|0|1"_qs));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Escape, {}}, {Qt::Key_Period, Qt::ControlModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(int(k.key));
        // A new folder for each key, so that the check for an empty tree is not affected by the
        // pass before. The chooser refers to it and is therefore set again in each pass.
        QTemporaryDir target;
        window->chooseFolder = [&] { return target.path(); };
        // Holds the archive until the ROLLBACK below. Without it the small run could be over
        // before the key is pressed.
        ASSERT_TRUE(db.exec(u"BEGIN EXCLUSIVE"_qs));
        // Made before the click, so that the longest pause it measures covers the start of the run
        // as well as its end.
        EventLoopProbe probe;
        QTest::mouseClick(window->ButtonExport, Qt::LeftButton);
        ASSERT_TRUE(window->running());
        EXPECT_FALSE(window->ButtonExport->isEnabled());
        EXPECT_FALSE(window->GroupFolder->isEnabled());
        EXPECT_TRUE(window->ProgressExport->isVisible());
        QTest::keyClick(window->ButtonCancel, k.key, k.modifiers);
        EXPECT_TRUE(window->running()) << "the run ends once it has looked at the cancel";
        // The run can look at the cancel only after it gets past the lock, so the lock is released
        // before the wait for its end.
        ASSERT_TRUE(db.exec(u"ROLLBACK"_qs));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->running(); }, 60000));
        EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
        EXPECT_EQ(window->PagePanel1->currentIndex(), 0);
        EXPECT_TRUE(window->isVisible()) << "the cancel key stops the run, not the window";
        EXPECT_TRUE(tree(target.path()).isEmpty());
        EXPECT_TRUE(window->GroupFile->isEnabled());
        EXPECT_TRUE(window->ButtonExport->isEnabled());
    }
}

// Closing during a run cancels it, and the window closes once it has
// stopped: the close box while the folder is being chosen, Cancel while the
// files are written.
TEST_F(WinExportTest, ClosingStopsTheRunThenCloses)
{
    makeArchive();
    QTemporaryDir target;
    window->Event_Open(source(u"4|0|1"_qs));
    window->show();
    // Closes the window from inside the chooser, when the run has begun but has no folder yet. The
    // window must stay until the chooser returns, and the folder it then returns must not be used.
    window->chooseFolder = [&] {
        window->close();
        EXPECT_TRUE(window->isVisible());
        return target.path();
    };
    QTest::mouseClick(window->ButtonExport, Qt::LeftButton);
    // Checked straight after the click without any wait: the window has closed by the time the
    // click returns.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->running());
    EXPECT_FALSE(QFileInfo::exists(QDir(target.path()).filePath(ExportIndex::TextFile)));

    // The same window is shown again for the second case, so a cancelled run must leave it fit for
    // another.
    window->show();
    window->chooseFolder = [&] { return target.path(); };
    ASSERT_TRUE(db.exec(u"BEGIN EXCLUSIVE"_qs));
    QTest::mouseClick(window->ButtonExport, Qt::LeftButton);
    ASSERT_TRUE(window->running());
    QTest::mouseClick(window->ButtonCancel, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(db.exec(u"ROLLBACK"_qs));
    // Waits for the window to disappear and not just for the run to end, because the window closes
    // in answer to that end.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 60000));
    EXPECT_FALSE(window->running());
    EXPECT_TRUE(tree(target.path()).isEmpty());
}

TEST_F(WinExportTest, NothingSelectedStillWritesTheIndexes)
{
    QTemporaryDir target;
    makeArchive();
    // Emptied after the archive is built and before source() reads the rows, so the run has a
    // database but no documents.
    rows.clear();
    window->Event_Open(source());
    exportInto(window, target.path());
    EXPECT_EQ(window->PagePanel1->currentIndex(), 1);
    // No document means no subfolder either, but the run still counts as finished and reaches the
    // done page.
    EXPECT_EQ(tree(target.path()), (QSet<QString>{ExportIndex::TextFile, ExportIndex::HtmlFile}));
}

TEST_F(WinExportTest, UnwritableFolderIsToldAndNoDonePage)
{
    makeArchive();
    QTemporaryDir locked;
    QString folder = locked.path();
    // Permission bits do not hold back root, so a test run as root uses /sys, where creating files
    // fails for root too. Other users get a folder without write permission.
    if (geteuid() == 0)
        folder = QStringLiteral("/sys");
    else
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    KtMsgDialog::queueAnswers({});
    window->Event_Open(source(u"4|0|1"_qs));
    exportInto(window, folder);
    const auto shown = KtMsgDialog::shownDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].form, u"Error"_qs);
    EXPECT_EQ(shown[0].message, WinExport::Cons_WriteError());
    // Only the beginning is compared, as the path may be followed by further text. Layout 4 makes
    // no subfolder, so the first file lies directly in the folder.
    EXPECT_TRUE(shown[0].explanation.startsWith(QDir(folder).filePath(u"Dupont.pdf"_qs)));
    EXPECT_EQ(window->PagePanel1->currentIndex(), 0);
    EXPECT_TRUE(window->ButtonExport->isEnabled());
    EXPECT_TRUE(window->CopyPath.isEmpty());
    // Gives write permission back before the temporary folder is removed. It names locked and not
    // folder, which may be /sys.
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
