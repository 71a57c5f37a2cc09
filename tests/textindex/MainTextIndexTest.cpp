// The main window's side of the text extraction and the suggestions: the
// registry of page texts, the busy wheel, the start-up queueing, the
// rebuild thread, and the suggestions reaching the entry form (through a
// recording stand-in of the form).

#include "HostilePdfs.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "TextArchive.h"

#include "app/KtColor.h"
#include "app/KtModuleText.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "doclist/ListReader.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "filing/PageListPart.h"
#include "platform/ModeTimer.h"
#include "platform/PdfWorker.h"
#include "platform/BehindTask.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "textindex/CompanySuggester.h"
#include "textindex/KtExtractOCR.h"
#include "textindex/SuggestionForm.h"
#include "texts/SharedTexts.h"
#include "EventLoopProbe.h"
#include "TextPdfs.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

using Field = SuggestionForm::Field;

namespace {

// The entry form as the suggestions see it: fields, the selected page row
// and the memos, with every change recorded.
class FakeForm : public SuggestionForm
{
public:
    // The path of the selected page, empty when no page is selected. It is also the key under
    // which storeMemo() keeps the fields, so a test that changes it between a suggestion and its
    // check looks at another memo.
    QString path;
    // Where the selected page comes from. "CACHE" marks a page of the document being edited, for
    // which a suggestion may empty the form but not fill it.
    QString source = QStringLiteral("DRAG");
    QMap<Field, QString> fields;
    // One copy of the fields for each page path. Book, tags and warranty are kept outside the
    // fields map, so a memo does not bring them back.
    QMap<QString, QMap<Field, QString>> memos;
    QStringList log; // what the suggestions did to the form
    QString bookCode;
    QStringList tagList;
    QStringList known;
    bool warrantyOn = false;

    QString selectedPagePath() const override { return path; }
    QString selectedPageSource() const override { return source; }
    // Empties company, reference, category, tags and warranty. The book and the text of the tag
    // field stay as they are, so a test that needs them empty must reset them itself.
    void clearInputFields() override
    {
        log << QStringLiteral("clear");
        for (Field f : {Field::Company, Field::Reference, Field::Category})
            fields.remove(f);
        tagList.clear();
        warrantyOn = false;
    }
    // Answers false and writes no log entry when the page has no memo. Otherwise the memo is laid
    // over the present fields: a field that the memo does not hold keeps its value, which is why
    // callers are expected to clear first, as the "clear" before "memo" in the logs shows.
    bool restoreMemo(const QString &p) override
    {
        if (!memos.contains(p))
            return false;
        log << QStringLiteral("memo");
        for (auto it = memos[p].cbegin(); it != memos[p].cend(); ++it)
            fields[it.key()] = it.value();
        return true;
    }
    // Takes a copy of the fields as they are now; what is set afterwards reaches the memo only
    // with the next store.
    void storeMemo() override
    {
        log << QStringLiteral("store");
        memos[path] = fields;
    }
    QString text(Field f) const override { return fields.value(f); }
    // The log gets an entry even when the text stays the same, so comparing the whole log shows
    // needless writes too.
    void setText(Field f, const QString &t) override
    {
        log << QStringLiteral("set %1 %2").arg(int(f)).arg(t);
        fields[f] = t;
    }
    void focus(Field f) override { log << QStringLiteral("focus %1").arg(int(f)); }
    // Fixed places, so that the popup's place can be worked out by hand. It opens at the lower
    // edge of its field: 200 + 22 = 222 for the company, 280 + 22 = 302 for the category and 320 +
    // 40 = 360 for the tags, the values the tests below expect.
    QRect geometry(Field f) const override
    {
        switch (f) {
        case Field::Company: return QRect(300, 200, 250, 22);
        case Field::Reference: return QRect(300, 240, 250, 22);
        case Field::Category: return QRect(300, 280, 250, 22);
        default: return QRect(300, 320, 250, 40);
        }
    }
    void selectBook(const QString &code) override
    {
        log << QStringLiteral("book ") + code;
        bookCode = code;
    }
    QStringList tags() const override { return tagList; }
    void setTags(const QStringList &t) override
    {
        log << QStringLiteral("tags ") + t.join(QLatin1Char(','));
        tagList = t;
    }
    void setWarranty(bool on) override
    {
        log << QStringLiteral("warranty %1").arg(on);
        warrantyOn = on;
    }
    bool warranty() const override { return warrantyOn; }
    QString book() const override { return bookCode; }
    QStringList knownTags() const override { return known; }
};

// A PDF of one page per text, as bytes.
QByteArray pdfBytes(const QStringList &pages)
{
    return TextPdfs::pages(pages, 9);
}

// Runs the event loop between the checks, so that timers and answers from other threads get
// through, and sleeps a little so those threads get processor time. The limit is counted in
// rounds, 10000 / 5 = 2000 by default, and a round can take longer than 5 ms, so the real wait may
// exceed ms. One last check follows after the final round.
template <typename Done>
bool waitFor(Done done, int ms = 10000)
{
    for (int i = 0; i < ms / 5; ++i) {
        if (done())
            return true;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return done();
}

struct Window {
    // The order of the members matters: the window must be made before the reference to it is
    // bound. The form is shared with the window, so a test can go on reading it after the window
    // has worked on it.
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    std::shared_ptr<FakeForm> form = std::make_shared<FakeForm>();
    Window()
    {
        // The recording form takes the place of the window's own controls as the target of
        // suggestions. The switch must be on, because a run with it off does no more than empty
        // the form, and page 2 is the entry page, without which a finished text wakes no
        // suggestion.
        main.textIndex()->setSuggestionForm(form);
        main.entryForm()->SwitchDataAnalysis->setValue(true);
        main.MainPage->setCurrentIndex(2);
    }
    // Every piece given to the list's reader before has ended and its
    // answer, if any, has been taken: the reader works and answers in order.
    void readerThrough()
    {
        bool through = false;
        // A read that does nothing is queued as a marker. When its answer arrives, everything
        // queued before it has been dealt with. A failed assertion leaves just this helper, so the
        // calling test goes on with its own checks.
        ASSERT_TRUE(main.listPage()->listReadBehind(ListReader::Tags, [](Database &) { return true; },
                                        [&](bool) { through = true; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return through; }));
    }
};

// The January and February texts differ in a single word, so a page with the second is a near copy
// of a document with the first. The Migros text shares no word with them and serves as the clear
// non-match.
const QString kSwisscomJan = QStringLiteral(
    "Swisscom (Schweiz) AG Rechnung Kundennummer 4711 Mobilabonnement Rechnungsperiode Januar "
    "Gesamtbetrag zahlbar innert dreissig Tagen Einzahlungsschein Mehrwertsteuer");
const QString kSwisscomFeb = QStringLiteral(
    "Swisscom (Schweiz) AG Rechnung Kundennummer 4711 Mobilabonnement Rechnungsperiode Februar "
    "Gesamtbetrag zahlbar innert dreissig Tagen Einzahlungsschein Mehrwertsteuer");
const QString kMigros = QStringLiteral(
    "Migros Genossenschaft Kassenbon Filiale Bahnhof Einkauf Cumulus Bonuspunkte Quittung Barzahlung");

} // namespace

// The handler is called directly, so no PDF is read here. A text whose path is not in the registry
// is dropped without making an entry, as "/scan/gone.pdf" shows.
TEST_F(TempHomeTest, FinishStoresTextsOfRegisteredPagesAndWakesTheSuggestionForTheSelectedOne)
{
    Window w;
    w.main.state.DicScanPath.insert(QStringLiteral("/scan/a.pdf"), QString());
    w.main.textIndex()->KtExtractOCR1_Finish(w.main.textIndex()->KtExtractOCR1, QStringLiteral("/scan/gone.pdf"), QStringLiteral("text"));
    EXPECT_FALSE(w.main.state.DicScanPath.contains(QStringLiteral("/scan/gone.pdf")));

    struct Case {
        const char *what;
        int page;
        QString selected;
        bool armed;
    };
    // The first case writes the selected path in capitals: selected and finished page are compared
    // without regard to case. In the other three the text is stored just the same, and only the
    // timer stays off.
    const QList<Case> cases = {
        {"the selected page on the entry page", 2, QStringLiteral("/SCAN/A.PDF"), true},
        {"another page selected", 2, QStringLiteral("/scan/b.pdf"), false},
        {"no page selected", 2, QString(), false},
        {"the list page shown", 0, QStringLiteral("/scan/a.pdf"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The timer is turned off before each case, so if it is active afterwards, this very call
        // has started it.
        w.main.textIndex()->TimerAutoComplete->setRunMode(ModeTimer::Off);
        w.main.MainPage->setCurrentIndex(c.page);
        w.form->path = c.selected;
        w.main.textIndex()->KtExtractOCR1_Finish(w.main.textIndex()->KtExtractOCR1, QStringLiteral("/scan/a.pdf"), QStringLiteral("Rechnung: SWISSCOM\n(Kopie)"));
        // The text is stored in the form used for comparing words: small letters, with the colon,
        // the line break and the brackets gone and single spaces between the words.
        EXPECT_EQ(w.main.state.DicScanPath.value(QStringLiteral("/scan/a.pdf")), QStringLiteral("rechnung swisscom kopie"));
        EXPECT_EQ(w.main.textIndex()->TimerAutoComplete->isActive(), c.armed);
    }

    // The busy wheel follows the extractor.
    EXPECT_TRUE(w.main.entryForm()->ProgressOCR->isHidden());
    // The handler both shows the wheel and sets it turning, and the other way round at the end.
    // Each is checked, since a hidden wheel could go on turning unseen.
    w.main.textIndex()->KtExtractOCR1_StatusChanged(w.main.textIndex()->KtExtractOCR1, true);
    EXPECT_FALSE(w.main.entryForm()->ProgressOCR->isHidden());
    EXPECT_TRUE(w.main.entryForm()->ProgressOCR->isOn());
    w.main.textIndex()->KtExtractOCR1_StatusChanged(w.main.textIndex()->KtExtractOCR1, false);
    EXPECT_TRUE(w.main.entryForm()->ProgressOCR->isHidden());
    EXPECT_FALSE(w.main.entryForm()->ProgressOCR->isOn());
}

TEST_F(TempHomeTest, ImportFolderPdfsAreRegisteredAndReadAtStartUp)
{
    // The dialog script is set up before the window is made. What was shown is read from
    // shownDialogs() further down, and resetScript() at the end closes it for the tests that
    // follow.
    KtMsgDialog::queueAnswers({});
    Window w;
    const QString folder = home.file(QStringLiteral("scans"));
    QDir().mkpath(folder);
    const QByteArray pdf = pdfBytes({QStringLiteral("Rechnung Swisscom")});
    // Of these six names, "a.pdf", "B.PDF" and "C.pdf" count as PDFs to import. The picture, the
    // hidden file and the name that merely contains ".pdf" must not be registered, although all
    // hold the same valid PDF.
    for (const char *name : {"a.pdf", "B.PDF", "c.jpg", ".hidden.pdf", "notes.pdf.txt", "C.pdf"})
        writeFile(QDir(folder).filePath(QString::fromLatin1(name)), pdf);
    const QString a = QDir(folder).filePath(QStringLiteral("a.pdf"));
    const QString b = QDir(folder).filePath(QStringLiteral("B.PDF"));
    w.main.state.ScanPath = folder;
    w.main.state.DicScanPath.insert(QStringLiteral("/dropped/x.pdf"), QStringLiteral("dropped text"));
    // Listed before (say, as a dropped file) with its text: not read again.
    const QString c = QDir(folder).filePath(QStringLiteral("C.pdf"));
    w.main.state.DicScanPath.insert(c, QStringLiteral("known text"));
    // The timer is started and its action then called by hand. That it is off afterwards shows
    // that the action turns it off itself, so the folder is not queued again on each tick.
    w.main.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Single);
    w.main.textIndex()->TimerStartIndex_Action();
    EXPECT_FALSE(w.main.textIndex()->TimerStartIndex->isActive());
    EXPECT_FALSE(w.main.textIndex()->KtExtractOCR1->queuedPaths().contains(c));
    QStringList keys = w.main.state.DicScanPath.keys();
    keys.sort();
    // The sort goes by character code, which puts capitals before small letters; that is why
    // "B.PDF" and "C.pdf" come before "a.pdf". The dropped file stays registered although it lies
    // outside the import folder.
    EXPECT_EQ(keys, QStringList({QStringLiteral("/dropped/x.pdf"), b, c, a}));
    // Both texts must arrive before the checks, because the extractor works in another thread and
    // hands over one file at a time.
    ASSERT_TRUE(waitFor([&]() { return !w.main.state.DicScanPath.value(a).isEmpty() && !w.main.state.DicScanPath.value(b).isEmpty(); }));
    EXPECT_EQ(w.main.state.DicScanPath.value(a), QStringLiteral("rechnung swisscom"));
    EXPECT_EQ(w.main.state.DicScanPath.value(QStringLiteral("/dropped/x.pdf")), QStringLiteral("dropped text"));
    EXPECT_EQ(w.main.state.DicScanPath.value(c), QStringLiteral("known text"));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());

    // An import folder that cannot be read is told, once.
    w.main.state.ScanPath = home.file(QStringLiteral("missing"));
    w.main.pageList()->SubReadScanList();
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().first().form, QStringLiteral("Warning"));
    EXPECT_EQ(KtMsgDialog::shownDialogs().first().message, Languages::Cons_AccessError());
    EXPECT_FALSE(KtMsgDialog::shownDialogs().first().explanation.contains(QStringLiteral("xxx")));
    KtMsgDialog::resetScript();
}

// The run ends early for one of two groups of reasons. In the first four cases the form is not
// touched at all, since there is no page or the user's own work is in it. In the last three it is
// emptied but not filled.
TEST_F(TempHomeTest, SuggestionLeavesTheFormAloneOrOnlyEmptiesIt)
{
    struct Case {
        const char *what;
        // Called after the common set-up, so a case needs to change just the one condition it is
        // about. Each case gets a fresh window, which keeps such a change from reaching the next
        // one.
        std::function<void(Window &)> arrange;
        QStringList log; // what happened to the form
        bool analysed;   // the page became the last one analysed
    };
    const QString page = QStringLiteral("/scan/page.pdf");
    const QList<Case> cases = {
        {"no page selected", [](Window &w) { w.form->path.clear(); }, {}, false},
        {"a stored document is edited", [](Window &w) { w.main.state.RecordEdit = true; }, {}, false},
        {"a file name is edited", [](Window &w) { w.main.state.FileNameEdit = true; }, {}, false},
        {"the user changed the form", [](Window &w) { w.main.state.DataManuelChanged = true; }, {}, false},
        {"a page of the edited document", [](Window &w) { w.form->source = QStringLiteral("CACHE"); }, {"clear"}, false},
        {"suggestions switched off", [](Window &w) { w.main.entryForm()->SwitchDataAnalysis->setValue(false); }, {"clear"}, false},
        {"the page analysed last", [&](Window &w) { w.main.entryForm()->LastSelectedScan = page; }, {"clear"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.form->path = page;
        // The form starts with a typed value and the mark for unsaved changes. Without them, a run
        // that wrongly emptied the form could look the same as one that left it alone.
        w.form->fields[Field::Company] = QStringLiteral("typed by hand");
        w.main.state.DicScanPath.insert(page, QStringLiteral("coop kassenbon"));
        w.main.state.DataNotSaved.set(true);
        c.arrange(w);
        w.main.textIndex()->TimerAutoComplete->setRunMode(ModeTimer::Single);
        w.main.textIndex()->TimerAutoComplete_Action();
        EXPECT_EQ(w.form->log, c.log);
        EXPECT_FALSE(w.main.textIndex()->TimerAutoComplete->isActive());
        // Unsaved typing is kept unless the run wrote the form.
        EXPECT_EQ(w.main.state.DataNotSaved.isSet(), c.log.isEmpty());
        // In the last case the page was already noted as analysed and stays so. In the others it
        // must not be noted, or a later run on the same page would take it for done and skip the
        // analysis.
        EXPECT_EQ(w.main.entryForm()->LastSelectedScan == page, c.analysed);
    }
}

TEST_F(TempHomeTest, APageMemoComesBackFirst)
{
    // The two rounds differ in where the cursor goes: to the reference when the memo has one,
    // otherwise to the company. The rest of the result is the same.
    for (const bool withReference : {true, false}) {
        SCOPED_TRACE(withReference);
        Window w;
        w.form->path = QStringLiteral("/scan/page.pdf");
        w.form->memos[w.form->path] = {{Field::Company, QStringLiteral("Coop")},
                                       {Field::Reference, withReference ? QStringLiteral("Bon 12") : QString()}};
        // Another page is noted as the last one analysed. It still stands at the end, because
        // bringing back a memo is no analysis of the page's text.
        w.main.entryForm()->LastSelectedScan = QStringLiteral("/scan/other.pdf");
        // A leftover row in a visible popup belongs to the page before. It must be gone and the
        // popup hidden once the memo is back.
        w.main.entryForm()->KtSearchResult1->AddRow(QStringLiteral("stale"));
        w.main.entryForm()->KtSearchResult1->show();
        EXPECT_TRUE(w.main.textIndex()->SubAutoCompleteSupplier());
        EXPECT_EQ(w.form->log, QStringList({QStringLiteral("clear"), QStringLiteral("memo"),
                                            QStringLiteral("focus %1").arg(int(withReference ? Field::Reference : Field::Company))}));
        EXPECT_EQ(w.form->fields.value(Field::Company), QStringLiteral("Coop"));
        EXPECT_TRUE(w.main.entryForm()->KtSearchResult1->isHidden());
        EXPECT_EQ(w.main.entryForm()->KtSearchResult1->ListCount(), 0);
        EXPECT_EQ(w.main.entryForm()->LastSelectedScan, QStringLiteral("/scan/other.pdf"));
    }
}

// The whole path in one go: filed PDFs, the rebuild thread, the indexes for the suggestion and the
// filled form. The steps depend on each other, since the suggestion can find the sender only
// through the index that the rebuild has written.
TEST_F(TempHomeTest, ASecondDocumentOfAFiledSenderIsFilledIn)
{
    TextArchive a;
    // Documents filed before, their pages real PDFs; the index is rebuilt
    // from them by the window's own rebuild thread.
    TextArchive::Doc swisscom;
    swisscom.name = QStringLiteral("Swisscom (Schweiz) AG");
    swisscom.info = QStringLiteral("Mobile Januar");
    swisscom.category = QStringLiteral("Téléphone");
    swisscom.typ = QStringLiteral("RE");
    swisscom.tags = QStringLiteral("Abo");
    const qint64 swisscomId = a.addItem(swisscom);
    a.addScan(swisscomId, 1, pdfBytes({kSwisscomJan}), QStringLiteral("application/pdf"));
    TextArchive::Doc migros;
    migros.name = QStringLiteral("Migros");
    migros.category = QStringLiteral("Ménage");
    const qint64 migrosId = a.addItem(migros);
    a.addScan(migrosId, 1, pdfBytes({kMigros}), QStringLiteral("application/pdf"));
    // The two documents start differently: Swisscom has no index row and Migros has an old one.
    // The rebuild must add the first and replace the second, so two rows without the word
    // "outdated" prove both.
    a.addIndex(migrosId, QStringLiteral("outdated"), QStringLiteral("outdated|"));
    // The test's own connection is closed before the window opens the same file, which leaves the
    // window as the one that works on the archive.
    a.db.close();

    Window w;
    ASSERT_TRUE(w.main.db.open(a.path));
    QSignalSpy reloads(&w.main, &MainWindow::documentsReloadRequested);
    ASSERT_TRUE(w.main.textIndex()->SubStartDocIndex());
    EXPECT_FALSE(w.main.textIndex()->SubStartDocIndex()); // one rebuild at a time
    // Two signs of the end are awaited: the progress value at 100 and the one request to reload
    // the documents. The second needs the event loop to run in the window's thread, which
    // waitFor() sees to.
    ASSERT_TRUE(waitFor([&]() { return w.main.textIndex()->ThreadIndexValue == 100 && reloads.size() == 1; }));
    EXPECT_EQ(w.main.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocIndex")).toInt(), 2);
    EXPECT_EQ(w.main.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocIndex WHERE KeyWords LIKE '%outdated%'")).toInt(), 0);

    // A new page from the same sender, still waiting for its text.
    const QString page = home.file(QStringLiteral("swisscom-feb.pdf"));
    writeFile(page, pdfBytes({kSwisscomFeb}));
    // The page is registered with an empty text, so the run itself has to get the text from the
    // file. The check for "februar" in the registry further down shows that it did and that it
    // kept the result.
    w.main.state.DicScanPath.insert(page, QString());
    w.form->path = page;
    w.main.state.DataManuelChanged = true; // set by typing before; a new page selection clears it
    w.main.state.DataManuelChanged = false;
    // The rebuild changed the archive: the suggestion waits, with the form
    // emptied, for its indexes built in the background, then runs again.
    w.main.textIndex()->TimerAutoComplete->setRunMode(ModeTimer::Single);
    w.main.textIndex()->TimerAutoComplete_Action();
    EXPECT_TRUE(w.main.textIndex()->SuggestionWaiting);
    EXPECT_EQ(w.form->log, QStringList({QStringLiteral("clear")}));
    // The waiting run must not note the page as analysed. If it did, the second run would stop at
    // "the page analysed last" and leave the form empty.
    EXPECT_TRUE(w.main.entryForm()->LastSelectedScan.isEmpty());
    EXPECT_TRUE(w.main.entryForm()->ProgressOCR->isOn()); // the busy wheel turns meanwhile
    ASSERT_TRUE(waitFor([&]() { return !w.form->fields.value(Field::Company).isEmpty(); }));
    EXPECT_FALSE(w.main.textIndex()->SuggestionWaiting);
    EXPECT_FALSE(w.main.entryForm()->ProgressOCR->isOn());

    EXPECT_TRUE(w.main.state.DicScanPath.value(page).contains(QStringLiteral("februar")));
    // The company is found through the words of the page, and the other values then come from the
    // document filed under it: reference, book, category and tags. The cursor ends in the
    // reference, the field most likely to differ for a new document.
    EXPECT_EQ(w.form->fields.value(Field::Company), swisscom.name);
    EXPECT_EQ(w.form->fields.value(Field::Reference), swisscom.info);
    EXPECT_EQ(w.form->bookCode, QStringLiteral("RE"));
    EXPECT_EQ(w.form->fields.value(Field::Category), swisscom.category);
    EXPECT_EQ(w.form->tagList, QStringList({QStringLiteral("Abo")}));
    EXPECT_EQ(w.form->log.last(), QStringLiteral("focus %1").arg(int(Field::Reference)));
    EXPECT_TRUE(w.form->log.contains(QStringLiteral("store")));
    // The filled values are stored as the page's memo, so they come back from there when the page
    // is selected again, without another analysis.
    EXPECT_EQ(w.form->memos.value(page).value(Field::Company), swisscom.name);
    // Values written by the suggestion must not pass for typing. With this mark left set, the next
    // run would leave the form alone, as the case "the user changed the form" shows.
    EXPECT_FALSE(w.main.state.DataManuelChanged);
    EXPECT_FALSE(w.main.state.AutoCompleteInUse);
    EXPECT_TRUE(w.main.entryForm()->KtSearchResult1->isHidden());

    // Without a document ID the company's latest documents fill the rest.
    w.form->fields.clear();
    w.form->bookCode.clear();
    w.form->fields[Field::Company] = QStringLiteral("swisscom");
    // An empty ID means that no single document was found, so the company's name alone has to do.
    // Part of it in small letters is enough: "swisscom" reaches "Swisscom (Schweiz) AG".
    w.main.textIndex()->SubAutoCompleteCategory(QString());
    EXPECT_EQ(w.form->fields.value(Field::Reference), swisscom.info);
    EXPECT_EQ(w.form->bookCode, QStringLiteral("RE"));
    EXPECT_EQ(w.form->fields.value(Field::Category), swisscom.category);
    // An empty company field fills nothing; the memo is still stored.
    w.form->log.clear();
    w.form->fields.clear();
    w.main.textIndex()->SubAutoCompleteCategory(QStringLiteral("1"));
    EXPECT_EQ(w.form->log, QStringList({QStringLiteral("store")}));

    // Typing while the suggestion waits: the user's input wins.
    w.main.db.execute(QStringLiteral("UPDATE Item SET Category = 'Mobile' WHERE ID = ?"), {swisscomId});
    // The change to the category above makes the indexes out of date again, which is what brings
    // the next run to wait. This file is never written to disk; its text is registered already, so
    // there is no need to read it.
    const QString next = home.file(QStringLiteral("swisscom-mar.pdf"));
    w.main.state.DicScanPath.insert(next, KtModule::SubClearString(kSwisscomFeb, true));
    w.form->path = next;
    w.form->log.clear();
    w.main.textIndex()->TimerAutoComplete->setRunMode(ModeTimer::Single);
    w.main.textIndex()->TimerAutoComplete_Action();
    ASSERT_TRUE(w.main.textIndex()->SuggestionWaiting);
    // The typing is imitated by setting the field and the mark for unsaved changes directly. The
    // company "typed" must outlast the end of the wait.
    w.form->fields[Field::Company] = QStringLiteral("typed");
    w.main.state.DataNotSaved.set(true);
    ASSERT_TRUE(waitFor([&]() { return !w.main.textIndex()->SuggestionWaiting; }));
    QApplication::processEvents();
    // The end of the wait does not start the run again, so the log still holds just the "clear"
    // from before the typing.
    EXPECT_FALSE(w.main.textIndex()->TimerAutoComplete->isActive());
    EXPECT_EQ(w.form->log, QStringList({QStringLiteral("clear")}));
    EXPECT_EQ(w.form->fields.value(Field::Company), QStringLiteral("typed"));
}

// A stored page that makes the PDF library loop for good: the rebuild of
// the text index reads the other pages, gives that one an empty text once
// its deadline has passed, while the window answers throughout; a later
// rebuild tries it again, and its stop (as on a quit) waits for no PDF.
TEST_F(TempHomeTest, ARebuildGoesOnPastAPageThatHoldsTheReader)
{
    // Long enough that a sound page is read within it on a busy machine.
    constexpr int deadline = 5000;
    // The PDF deadline is taken from the environment, so it is set before any page is read. It is
    // raised later in the test and removed at the end, or the tests that follow would run with it.
    qputenv("VELLUMRY_PDF_DEADLINE_MS", QByteArray::number(deadline));
    TextArchive a;
    TextArchive::Doc doc;
    doc.name = QStringLiteral("Swisscom (Schweiz) AG");
    const qint64 swisscom = a.addItem(doc);
    a.addScan(swisscom, 1, pdfBytes({kSwisscomJan}), QStringLiteral("application/pdf"));
    doc.name = QStringLiteral("Looping");
    const qint64 looping = a.addItem(doc);
    // The endless page is filed between two sound ones. The text of Migros in the index is
    // therefore the proof that the rebuild went on after giving this page up.
    a.addScan(looping, 1, HostilePdfs::looping(), QStringLiteral("application/pdf"));
    doc.name = QStringLiteral("Migros");
    const qint64 migros = a.addItem(doc);
    a.addScan(migros, 1, pdfBytes({kMigros}), QStringLiteral("application/pdf"));
    a.db.close();

    Window w;
    ASSERT_TRUE(w.main.db.open(a.path));
    EventLoopProbe probe;
    // A null value also turns into an empty string here, so an empty text by itself proves little.
    // The count of three rows shows that the endless page did get its row.
    const auto text = [&](qint64 id) {
        return w.main.db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {id}).toString();
    };
    QElapsedTimer run;
    run.start();
    ASSERT_TRUE(w.main.textIndex()->SubStartDocIndex());
    ASSERT_TRUE(waitFor([&]() { return w.main.textIndex()->ThreadIndexValue == 100; }, 60000));
    // The limit is 5000 + 5000 = 10000 ms: one deadline for the endless page and as much again for
    // everything else. A second wait for the same page would use up the margin.
    EXPECT_LT(run.elapsed(), deadline + 5000);
    EXPECT_EQ(w.main.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocIndex")).toInt(), 3);
    EXPECT_TRUE(text(swisscom).contains(QStringLiteral("mobilabonnement")));
    EXPECT_TRUE(text(migros).contains(QStringLiteral("cumulus")));
    EXPECT_EQ(text(looping), QString());
    // The probe has watched the window's event loop since before the rebuild. A rebuild that
    // waited in the window's thread would show up here as one long gap.
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);

    // The next rebuild reads the page again: the worker loops on it (its
    // deadline well past the test) while the rebuild is stopped.
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "600000");
    // The progress value may reach 100 before the thread has ended, and a start is refused while a
    // rebuild is running. The thread is therefore awaited before the next start.
    ASSERT_TRUE(waitFor([&]() { return !w.main.textIndex()->ThreadDocIndex->isRunning(); }));
    ASSERT_TRUE(w.main.textIndex()->SubStartDocIndex());
    // On the second of the three pages.
    ASSERT_TRUE(waitFor([&]() { return w.main.textIndex()->ThreadIndexValue == 33; }));
    // One of three pages is done, and 100 / 3 gives 33 in whole numbers. The value must still be
    // 33 after 300 ms, which shows that the rebuild is held on the second page and has not just
    // passed by. It is read with load() because another thread writes it.
    QTest::qWait(300);
    EXPECT_EQ(w.main.textIndex()->ThreadIndexValue.load(), 33);
    const qint64 worker = PdfWorker::shared().workerPid();
    ASSERT_NE(worker, 0);
    // Held for the stop, less the time queued for a processor: a stop that
    // waited on the worker (looping for ten minutes) passes it on any load.
    HeldClock stopping;
    // The stop must get through while the page is still being read. Its limit of 3 seconds is far
    // below the deadline of 600000 ms, so waiting for the page to end would fail the check.
    EXPECT_TRUE(w.main.textIndex()->SubStopDocIndex());
    EXPECT_LT(stopping.elapsed(), 3000);
    // The old index kept whole.
    EXPECT_TRUE(text(swisscom).contains(QStringLiteral("mobilabonnement")));
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
}

TEST_F(TempHomeTest, RebuildWithoutAnOpenArchiveEndsAtOnce)
{
    Window w;
    QSignalSpy reloads(&w.main, &MainWindow::documentsReloadRequested);
    // The value is set to 0 first, so the 100 awaited below can come only from this run. Even
    // without an archive the start answers true and the end is reported in the usual way, with one
    // request to reload, so nobody waits for it in vain.
    w.main.textIndex()->ThreadIndexValue = 0;
    EXPECT_TRUE(w.main.textIndex()->SubStartDocIndex());
    ASSERT_TRUE(waitFor([&]() { return w.main.textIndex()->ThreadIndexValue == 100 && reloads.size() == 1; }));
}

namespace {

// Renders the window's own controls (its page layouts come with the entry
// form) on the window's background, for a person to look at.
void savePicture(QWidget *w, const QString &name, const QPalette &palette)
{
    // The palette holds for the whole application, not just for the pictured widget. Callers keep
    // the old one and set it again when they are done.
    QApplication::setPalette(palette);
    KtColor::KtdarkMode(KtColor::Refresh);
    QApplication::processEvents(); // the controls take the new colours
    QImage img(w->size(), QImage::Format_ARGB32);
    // Only the children are drawn, without the widget's own background, so the picture is first
    // filled with the window colour of the palette. Otherwise the gaps between the controls would
    // keep whatever the image memory held.
    img.fill(palette.color(QPalette::Window));
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/suggestions");
    QDir().mkpath(dir);
    // The name of the picture follows from the palette: a window grey of 40 is below 128 and gives
    // "dark", one of 236 gives "light". Just the saving is checked; how the picture looks is left
    // to the person.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    EXPECT_TRUE(img.save(QStringLiteral("%1/%2-%3.png").arg(dir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"))));
}

// Sets the colours that the pictures need and leaves the others at their defaults. The highlight
// is the same in both themes, so the two pictures can be compared row by row.
QPalette themed(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : Qt::white);
    p.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Highlight, QColor(7, 75, 240));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

} // namespace

TEST_F(TempHomeTest, CloseCandidatesAreOfferedUnderTheCompanyField)
{
    TextArchive a;
    // Two companies whose documents share the page's words equally, a third
    // one only one of them.
    const QString words = QStringLiteral("kassenbon filiale einkauf quittung barzahlung bonuspunkte");
    for (const char *name : {"Coop Pronto", "Migros Genossenschaft", "Denner"}) {
        const qint64 id = a.addItem(QString::fromLatin1(name));
        const bool one = QString::fromLatin1(name) == QLatin1String("Denner");
        a.addIndex(id, QString(), KtModule::SubKeyWordList(one ? QStringLiteral("kassenbon getraenke") : words));
    }
    a.db.close();

    const QPalette before = QApplication::palette();
    Window w;
    ASSERT_TRUE(w.main.db.open(a.path));
    w.main.resize(700, 420);
    w.main.show();
    w.form->path = QStringLiteral("/scan/bon.pdf");
    w.main.state.DicScanPath.insert(w.form->path, words + QStringLiteral(" zusatzangabe"));
    // The popup is first said to belong to the reference. The check for "Company" below then shows
    // that the suggestion itself took it over, without which a chosen name would land in the wrong
    // field.
    w.main.state.FieldType = QStringLiteral("Reference");
    // The indexes are built here and now, so the suggestion below runs through at once and does
    // not wait for the background as it would after a change to the archive.
    w.main.textIndex()->companySuggester()->refresh(w.main.db);
    EXPECT_TRUE(w.main.textIndex()->SubAutoCompleteSupplier());

    KtSearchResult *popup = w.main.entryForm()->KtSearchResult1;
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(w.main.state.FieldType, QStringLiteral("Company")); // the popup serves the company field
    // Worked out from the company field at (300, 200, 250, 22): the left edge is 300 - 18 = 282,
    // the top 200 + 22 = 222 and the width 250 + 2 * 18 = 286.
    EXPECT_EQ(popup->geometry(), QRect(282, 222, 286, 168));
    ASSERT_EQ(popup->ListCount(), 2);
    // The order of the rows is part of the check. Both companies match the page equally well, and
    // Migros, filed after Coop Pronto, stands first.
    EXPECT_EQ(QStringList({popup->List(0), popup->List(1)}),
              QStringList({QStringLiteral("Migros Genossenschaft"), QStringLiteral("Coop Pronto")}));
    // Two equally good companies leave the choice to the user, so the company stays empty and the
    // cursor is not moved.
    EXPECT_TRUE(w.form->fields.value(Field::Company).isEmpty());
    EXPECT_FALSE(w.form->log.contains(QStringLiteral("focus %1").arg(int(Field::Company))));

    popup->resize(366, 168);
    QApplication::processEvents();
    for (const bool dark : {false, true})
        savePicture(popup, QStringLiteral("popup-candidates"), themed(dark));
    // The busy wheel, as it turns while import files are read, beside the
    // switch in the window's accent colour.
    w.main.myAccentColor = KtColor::KtaccentColor();
    w.main.resize(1346, 997); // room for the pages panel
    w.main.textIndex()->KtExtractOCR1_StatusChanged(w.main.textIndex()->KtExtractOCR1, true);
    QTest::qWait(400);
    // The wheel is moved on three steps by hand, so the picture shows it in the middle of a turn
    // whatever its own timer has done so far.
    for (int i = 0; i < 3; ++i)
        w.main.entryForm()->ProgressOCR->TimerAction();
    for (const bool dark : {false, true})
        savePicture(w.main.entryForm()->ProgressOCR->parentWidget(), QStringLiteral("busy-wheel"), themed(dark));
    QApplication::setPalette(before);
    KtColor::KtdarkMode(KtColor::Refresh);
}

// Follows the popup through its life: filled by typing, left standing on a second call, hidden
// when it has nothing to add, and fitted to its rows for the tags. The steps build on one another,
// since each starts with the popup as the last one left it.
TEST_F(TempHomeTest, TypingOffersTheValuesFiledBefore)
{
    TextArchive a;
    for (const char *category : {"Auto", "Autoroute", "Maison"}) {
        TextArchive::Doc d;
        d.name = QStringLiteral("Garage");
        d.category = QString::fromLatin1(category);
        a.addItem(d);
    }
    a.db.close();
    Window w;
    ASSERT_TRUE(w.main.db.open(a.path));
    KtSearchResult *popup = w.main.entryForm()->KtSearchResult1;

    w.main.state.FieldType = QStringLiteral("Category");
    w.form->fields[Field::Category] = QStringLiteral("aut");
    w.main.textIndex()->SubSearchField(false);
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(popup->ListCount(), 2);
    EXPECT_EQ(popup->y(), 302);

    // True while it shows: the list stands, whatever was typed.
    popup->setListIndex(1);
    w.form->fields[Field::Category] = QStringLiteral("mai");
    // "mai" would give the single entry "Maison". That two rows remain, with the second still
    // chosen, shows that the values were not read again and the user's place in the list is kept.
    w.main.textIndex()->SubSearchField(true);
    EXPECT_EQ(popup->ListCount(), 2);
    EXPECT_EQ(popup->ListIndex(), 1);

    // The only entry is what the field holds: nothing left to offer.
    w.form->fields[Field::Category] = QStringLiteral("MAISON");
    // "MAISON" finds "Maison", which differs from the typed text in case alone, so the popup hides
    // although there is a match.
    w.main.textIndex()->SubSearchField(false);
    EXPECT_TRUE(popup->isHidden());
    // Nothing found: hidden, unless asked to show.
    w.form->fields[Field::Category] = QStringLiteral("zzz");
    w.main.textIndex()->SubSearchField(false);
    EXPECT_TRUE(popup->isHidden());
    // With true the popup opens even with no rows. The tag field below behaves differently and
    // stays without a popup in that case.
    w.main.textIndex()->SubSearchField(true);
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(popup->ListCount(), 0);

    // The tag field's popup shows only with tags to offer, under the tag
    // field and as high as its rows, up to its full height: no tag in use
    // yet, or a new tag typed, shows no empty box.
    popup->Hide();
    // The height is noted before a tag popup can shrink it. It is the upper limit in the checks
    // below and the height that must be back at the end.
    const int fullHeight = popup->height();
    w.main.show(); // the list lays its rows out as shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.main));
    w.main.state.FieldType = QStringLiteral("Tags");
    struct TagCase {
        QStringList known;
        const char *typed;
        int rows;
    };
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("Tag %1").arg(i);
    // "ur" finds "Urgent" and "Urlaub" but not "Steuer", where the two letters do not stand side
    // by side. The twelve tags of the last case are there to exceed the full height and bring up
    // the scroll bar.
    const TagCase tagCases[] = {
        {{}, "", 0},
        {{QStringLiteral("Urgent")}, "xyz", 0},
        {{QStringLiteral("Urgent")}, "zz", 0},
        {{QStringLiteral("Urgent"), QStringLiteral("Urlaub"), QStringLiteral("Steuer")}, "ur", 2},
        {{QStringLiteral("Urgent")}, "", 1},
        {many, "", 12},
    };
    for (const TagCase &c : tagCases) {
        // Each case runs both as entering the field (true) and as typing in it (false), since for
        // tags the two must give the same popup.
        for (const bool show : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (show ? " entered" : " typed") + ", " + std::to_string(c.known.size()) + " in use");
            w.form->known = c.known;
            w.form->fields[Field::Tags] = QString::fromLatin1(c.typed);
            w.main.textIndex()->SubSearchField(show);
            EXPECT_EQ(popup->ListCount(), c.rows);
            EXPECT_EQ(popup->isHidden(), c.rows == 0);
            if (c.rows == 0)
                continue;
            EXPECT_EQ(popup->y(), 360);
            // The popup is as high as its rows need but no higher than before: few tags give
            // heightForRows(), and the twelve are cut off at the full height.
            EXPECT_EQ(popup->height(), std::min(fullHeight, KtSearchResult::heightForRows(c.rows)));
            QApplication::processEvents();
            // Every row shows whole; only more rows than the full height
            // holds need the scroll bar.
            QListWidget *list = popup->ListSearch();
            // The scroll bar has a range exactly when the popup has reached its full height. Below
            // that height the list must show the lower edge of its last row, which the next check
            // measures.
            EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, popup->height() == fullHeight);
            if (popup->height() < fullHeight) {
                EXPECT_GE(list->viewport()->height(), list->visualItemRect(list->item(c.rows - 1)).bottom());
            }
        }
    }
    // Makes sure that the checks above had something to tell apart: were one row as high as the
    // full popup, a popup that never shrank would pass as well.
    EXPECT_LT(KtSearchResult::heightForRows(1), fullHeight);
    // The next field to type in has the popup at its full height again.
    w.main.state.FieldType = QStringLiteral("Category");
    w.form->fields[Field::Category] = QStringLiteral("aut");
    w.main.textIndex()->SubSearchField(false);
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(popup->height(), fullHeight);
}

TEST_F(TempHomeTest, OnALargeArchiveTheReaderReadsTheValuesAndOnlyTheLastAskedAreOffered)
{
    TextArchive a;
    for (const char *category : {"Auto", "Autoroute", "Maison"}) {
        // Each of the three categories is filed with each of the three references, nine documents
        // in all. A value thus occurs three times in the archive and must still be offered once.
        for (const char *info : {"R-17 auto", "R-18", "Kunde 4"}) {
            TextArchive::Doc d;
            d.name = QStringLiteral("Garage");
            d.info = QString::fromLatin1(info);
            d.category = QString::fromLatin1(category);
            // The word "autohaus" stands in the search text alone. It is why "auto" finds the
            // company "Garage" and the reference "Kunde 4", neither of which holds the typed
            // letters.
            d.search = QStringLiteral("garage autohaus");
            a.addItem(d);
        }
    }
    a.addItem(QStringLiteral("Autogrill"));
    a.db.close();
    Window w;
    ASSERT_TRUE(w.main.db.open(a.path));
    // The number of documents from which the reader takes over. With 1 even this small archive is
    // read in the background, and with 1000000 the window reads it itself, so the test can switch
    // between the two ways.
    w.main.listPage()->setListBackgroundFrom(1);
    KtSearchResult *popup = w.main.entryForm()->KtSearchResult1;
    auto shown = [&] {
        QStringList rows;
        for (int i = 0; i < popup->ListCount(); ++i)
            rows << popup->List(i);
        return rows;
    };

    // The values come from the reader as the window's own query gives them.
    struct Case {
        const char *field;
        Field typed;
        const char *text;
        QStringList expected;
    };
    const Case cases[] = {
        {"Category", Field::Category, "aut", {QStringLiteral("Auto"), QStringLiteral("Autoroute")}},
        {"Company", Field::Company, "auto", {QStringLiteral("Autogrill"), QStringLiteral("Garage")}},
        {"Reference", Field::Reference, "auto", {QStringLiteral("Kunde 4"), QStringLiteral("R-17 auto"),
                                                  QStringLiteral("R-18")}},
    };
    // The references are those of the company in the form, so "Garage" has to stand there for the
    // last case.
    w.form->fields[Field::Company] = QStringLiteral("Garage");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        popup->Hide();
        w.main.state.FieldType = QString::fromLatin1(c.field);
        // The old text is kept and put back at the end of the round. Without that, the "auto"
        // typed in the company case would still be the company when the references are asked for.
        const QString before = w.form->fields[c.typed];
        w.form->fields[c.typed] = QString::fromLatin1(c.text);
        w.main.textIndex()->SubSearchField(false);
        // The call returns with the answer still owed, so the popup can be filled only once the
        // event loop has run.
        EXPECT_TRUE(w.main.listPage()->listReadWaiting(ListReader::Suggestions));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isHidden(); }));
        EXPECT_EQ(shown(), c.expected);
        w.main.listPage()->setListBackgroundFrom(1000000);
        // The same question again, now answered within the call. The equal rows show that both
        // ways give the same values in the same order.
        w.main.textIndex()->SubSearchField(false);
        EXPECT_EQ(shown(), c.expected) << "read by the window";
        w.main.listPage()->setListBackgroundFrom(1);
        w.form->fields[c.typed] = before;
    }

    // A newer key replaces the answer still owed.
    w.main.state.FieldType = QStringLiteral("Category");
    w.form->fields[Field::Category] = QStringLiteral("aut");
    w.main.textIndex()->SubSearchField(false);
    w.form->fields[Field::Category] = QStringLiteral("mai");
    w.main.textIndex()->SubSearchField(false);
    // Both questions have been worked off at this point. The rows of "mai" alone show that the
    // answer to "aut" did not replace them, whichever came in first.
    w.readerThrough();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Maison")});

    // The popup closed while the values were read stays closed.
    w.form->fields[Field::Category] = QStringLiteral("aut");
    w.main.textIndex()->SubSearchField(false);
    // The popup is closed while the answer is still on its way. A late answer must neither open it
    // again nor fill it, which the row count of 0 confirms.
    popup->Hide();
    w.readerThrough();
    EXPECT_TRUE(popup->isHidden());
    EXPECT_EQ(popup->ListCount(), 0);

    // Another field took the popup meanwhile: its own rows stay.
    w.main.textIndex()->SubSearchField(false);
    w.main.state.FieldType = QStringLiteral("Tags");
    // The tags come from the form and not from the archive, so they are shown at once, while the
    // categories asked for just before are still being read. Those must not end up in the tag
    // field's popup.
    w.form->known = {QStringLiteral("Urgent")};
    w.form->fields[Field::Tags] = QString();
    w.main.textIndex()->SubSearchField(false);
    w.readerThrough();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Urgent")});

    // The same field asked again, now read by the window: the older answer
    // is dropped.
    w.main.state.FieldType = QStringLiteral("Category");
    w.main.textIndex()->SubSearchField(false);
    w.main.listPage()->setListBackgroundFrom(1000000);
    w.form->fields[Field::Category] = QStringLiteral("mai");
    w.main.textIndex()->SubSearchField(false);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Maison")});
    w.main.listPage()->setListBackgroundFrom(1);
    // Lets the older answer for "aut" come in after the window has shown "Maison". The field is
    // the same for both, so the field name alone would not tell that the answer is out of date.
    w.readerThrough();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Maison")});
}

// The fill is asked for, something changes, and then the answer comes. What was changed in between
// must stay, and a fill that no longer fits must be dropped. The same fill read by the window
// itself serves as the yardstick.
TEST_F(TempHomeTest, OnALargeArchiveTheCompanysDocumentsAreReadBehindAndWhatChangedMeanwhileWins)
{
    TextArchive a;
    TextArchive::Doc older;
    older.name = QStringLiteral("Garage Rossi");
    older.info = QStringLiteral("Service 1");
    older.category = QStringLiteral("Entretien");
    older.typ = QStringLiteral("RE");
    older.saveDate = QStringLiteral("2023-01-01 10:00:00");
    const qint64 olderId = a.addItem(older);
    // Starts as a copy of the older document, so both belong to "Garage Rossi". All the other
    // values that a fill takes over differ, which shows which of the two documents was used.
    TextArchive::Doc latest = older;
    latest.info = QStringLiteral("Pneus 2");
    latest.category = QStringLiteral("Auto");
    latest.typ = QStringLiteral("WA");
    latest.saveDate = QStringLiteral("2024-03-01 10:00:00");
    latest.tags = QStringLiteral("Voiture</tags>Hiver");
    latest.warranty = true;
    latest.months = 24;
    a.addItem(latest);
    TextArchive::Doc other;
    other.name = QStringLiteral("Migros");
    other.info = QStringLiteral("Bon 9");
    other.category = QStringLiteral("Courses");
    a.addItem(other);
    a.db.close();

    Window w;
    ASSERT_TRUE(w.main.db.open(a.path));
    w.main.listPage()->setListBackgroundFrom(1);
    // Puts the form, its memos and the marks for changes back to one starting point before each
    // case. The book is set to "IN" and not left empty, so that a fill that was dropped can be
    // told from one that chose "WA".
    auto reset = [&](const QString &company) {
        w.form->fields.clear();
        w.form->fields[Field::Company] = company;
        w.form->bookCode = QStringLiteral("IN");
        w.form->tagList.clear();
        w.form->warrantyOn = false;
        w.form->memos.clear();
        w.form->path = QStringLiteral("/scan/page.pdf");
        w.main.state.DataNotSaved.set(false);
        w.main.state.DataManuelChanged = false;
        w.main.state.DataManuelTypedOnly = false;
    };
    // What the window fills when it reads the company's documents itself.
    w.main.listPage()->setListBackgroundFrom(1000000);
    reset(QStringLiteral("garage"));
    w.main.textIndex()->SubAutoCompleteCategory(QString());
    EXPECT_FALSE(w.main.listPage()->listReadWaiting(ListReader::CompanyFill));
    // Kept as the yardstick: at the end of the test the answer of the reader is compared with
    // these fields as a whole.
    const QMap<Field, QString> filled = w.form->fields;
    EXPECT_EQ(filled.value(Field::Reference), latest.info);
    EXPECT_EQ(filled.value(Field::Category), latest.category);
    EXPECT_EQ(w.form->bookCode, QStringLiteral("WA"));
    EXPECT_EQ(w.form->tagList, QStringList({QStringLiteral("Voiture"), QStringLiteral("Hiver")}));
    w.main.listPage()->setListBackgroundFrom(1);

    struct Case {
        const char *name;
        std::function<void()> meanwhile; // after the fill is asked, before its answer
        QString reference, category, book;
        QStringList tags;
        bool filled; // the answer was taken
        // True for the one case that marks its change as made by hand. The case with the typed
        // reference writes the field without the mark, so it expects the marks to stay off.
        bool typedMeanwhile = false;
    };
    const QStringList latestTags = {QStringLiteral("Voiture"), QStringLiteral("Hiver")};
    const Case cases[] = {
        {"nothing changed: the same fill as read by the window", [] {}, latest.info, latest.category,
         QStringLiteral("WA"), latestTags, true},
        {"the category typed meanwhile stays",
         [&] {
             w.form->fields[Field::Category] = QStringLiteral("Mine");
             // Sets the marks that real typing would leave. The fill that arrives later must not
             // take them away, or the typed category would count as saved.
             w.main.entryForm()->SubMarkHandEdit(true);
         },
         latest.info, QStringLiteral("Mine"), QStringLiteral("WA"), latestTags, true, true},
        {"the reference typed meanwhile stays",
         [&] { w.form->fields[Field::Reference] = QStringLiteral("R"); }, QStringLiteral("R"), latest.category,
         QStringLiteral("WA"), latestTags, true},
        {"another company typed meanwhile takes nothing",
         [&] { w.form->fields[Field::Company] = QStringLiteral("Garage R"); }, QString(), QString(),
         QStringLiteral("IN"), {}, false},
        {"a newer company asked replaces the fill",
         [&] {
             w.form->fields[Field::Company] = QStringLiteral("Migros");
             // A second question while the first is still owed. The values of Migros must win, and
             // nothing of the garage may be mixed in, which is why empty tags are expected.
             w.main.textIndex()->SubAutoCompleteCategory(QString());
         },
         other.info, other.category, QStringLiteral("IN"), {}, true},
        {"a document's own values asked meanwhile replace the fill",
         [&] { w.main.textIndex()->SubAutoCompleteCategory(QString::number(olderId)); }, older.info, older.category,
         QStringLiteral("RE"), {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset(QStringLiteral("garage"));
        w.main.textIndex()->SubAutoCompleteCategory(QString());
        EXPECT_TRUE(w.main.listPage()->listReadWaiting(ListReader::CompanyFill));
        // The reference is still empty right after the call, so the values were not read there and
        // then.
        EXPECT_TRUE(w.form->fields.value(Field::Reference).isEmpty()) << "not read on the window's thread";
        // The mark for a running fill must not stay set while the answer is awaited. It is checked
        // again after the answer, so it covers no more than the writing of the values.
        EXPECT_FALSE(w.main.state.AutoCompleteInUse);
        c.meanwhile();
        w.readerThrough();
        EXPECT_FALSE(w.main.listPage()->listReadWaiting(ListReader::CompanyFill));
        EXPECT_EQ(w.form->fields.value(Field::Reference), c.reference);
        EXPECT_EQ(w.form->fields.value(Field::Category), c.category);
        EXPECT_EQ(w.form->bookCode, c.book);
        EXPECT_EQ(w.form->tagList, c.tags);
        EXPECT_FALSE(w.main.state.AutoCompleteInUse);
        // The fill is no typing: the form is as unsaved as before, and a
        // change typed meanwhile keeps its mark.
        EXPECT_EQ(w.main.state.DataNotSaved.isSet(), c.typedMeanwhile);
        EXPECT_EQ(w.main.state.DataManuelChanged, c.typedMeanwhile);
        if (c.filled) {
            // The memo is stored along with the fill and holds the mixed result: with "R" typed
            // meanwhile, the memo has "R" too and not "Pneus 2". Where the answer was dropped
            // there is no fill to look for.
            EXPECT_EQ(w.form->memos.value(w.form->path).value(Field::Reference), c.reference) << "memo stored";
        }
    }
    // The whole answer as the window's own read gives it.
    reset(QStringLiteral("garage"));
    w.main.textIndex()->SubAutoCompleteCategory(QString());
    w.readerThrough();
    EXPECT_EQ(w.form->fields, filled);
    EXPECT_TRUE(w.form->warrantyOn);
    EXPECT_EQ(w.form->tagList, QStringList({QStringLiteral("Voiture"), QStringLiteral("Hiver")}));

    // A page selected meanwhile empties the form and takes no fill.
    reset(QStringLiteral("garage"));
    w.main.textIndex()->SubAutoCompleteCategory(QString());
    // The page has a memo with the same company, so the company field reads "garage" before and
    // after. The late answer must be dropped because the page was taken up anew, as the company's
    // name would still fit.
    w.form->memos[w.form->path][Field::Company] = QStringLiteral("garage");
    w.main.entryForm()->LastSelectedScan.clear();
    EXPECT_TRUE(w.main.textIndex()->SubAutoCompleteSupplier());
    w.readerThrough();
    EXPECT_TRUE(w.form->fields.value(Field::Reference).isEmpty());
    EXPECT_EQ(w.form->fields.value(Field::Company), QStringLiteral("garage"));
}

// The same late fill as above, but into the real controls, whose own handlers react to each
// change. It shows that writing to them sets no mark for a change by hand, while real keys do.
TEST_F(TempHomeTest, TheWindowsOwnFormTakesALateCompanyFillAndKeepsWhatIsTypedMeanwhile)
{
    TextArchive a;
    TextArchive::Doc d;
    d.name = QStringLiteral("Garage Rossi");
    d.info = QStringLiteral("Pneus 2");
    d.category = QStringLiteral("Auto");
    d.typ = QStringLiteral("WA");
    d.warranty = true;
    d.months = 24;
    a.addItem(d);
    a.db.close();

    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();

    MainWindow &main = *mainMade;
    ASSERT_TRUE(main.db.open(a.path));
    main.listPage()->setListBackgroundFrom(1);
    main.MainPage->setCurrentIndex(2);
    // The rows of the book list carry the book's code after "SelFolder|". A fill with book "WA"
    // must therefore move the choice from the first row to the second.
    main.entryForm()->PopupType->AddRow(QStringLiteral("Factures"), QStringLiteral("SelFolder|IN"));
    main.entryForm()->PopupType->AddRow(QStringLiteral("Garanties"), QStringLiteral("SelFolder|WA"));
    auto ask = [&] {
        main.entryForm()->FieldReference->clear();
        main.entryForm()->FieldCategory->setText(QString());
        main.entryForm()->FieldWarranty->setText(QString());
        main.entryForm()->CheckWarranty->setChecked(false);
        main.entryForm()->PopupType->setListIndex(0);
        main.entryForm()->FieldCompany->setText(QStringLiteral("garage"));
        // The marks are cleared after the fields have been set, so that anything the changes above
        // may have marked is taken back and the fill starts from a clean form.
        main.state.DataNotSaved.set(false);
        main.state.DataManuelChanged = false;
        main.state.DataManuelTypedOnly = false;
        main.textIndex()->SubAutoCompleteCategory(QString());
        EXPECT_TRUE(main.entryForm()->FieldReference->text().isEmpty());
    };
    // Waits for the reference, which ask() leaves empty and neither round types into. When it
    // reads "Pneus 2", the answer has arrived.
    auto answered = [&] { return QTest::qWaitFor([&] { return main.entryForm()->FieldReference->text() == d.info; }); };

    ask();
    ASSERT_TRUE(answered());
    EXPECT_EQ(main.entryForm()->PopupType->RowTag(main.entryForm()->PopupType->ListIndex()), QStringLiteral("SelFolder|WA"));
    EXPECT_EQ(main.entryForm()->FieldCategory->Text(), d.category);
    EXPECT_TRUE(main.entryForm()->CheckWarranty->isChecked());
    EXPECT_EQ(main.entryForm()->FieldWarranty->Text(), QStringLiteral("24"));
    EXPECT_FALSE(main.state.DataNotSaved.isSet()) << "the fill is no typing";
    EXPECT_FALSE(main.state.DataManuelChanged);

    // A category typed while the company's documents are read stays, as
    // does its mark of a change by hand.
    ask();
    // Real key presses go to the inner edit line, so the window's own handling of typing runs and
    // sets the marks that are checked below.
    QTest::keyClicks(main.entryForm()->FieldCategory->lineEdit(), QStringLiteral("Moto"));
    ASSERT_TRUE(answered());
    // The typed field alone is spared. Book and warranty still come from the garage's document, so
    // a change in one field does not throw away the rest of the fill.
    EXPECT_EQ(main.entryForm()->FieldCategory->Text(), QStringLiteral("Moto"));
    EXPECT_EQ(main.entryForm()->PopupType->RowTag(main.entryForm()->PopupType->ListIndex()), QStringLiteral("SelFolder|WA"));
    EXPECT_TRUE(main.entryForm()->CheckWarranty->isChecked());
    EXPECT_TRUE(main.state.DataNotSaved.isSet());
    EXPECT_TRUE(main.state.DataManuelChanged);
}

TEST_F(TempHomeTest, TheWindowsOwnFormTakesAClearSuggestion)
{
    TextArchive a;
    TextArchive::Doc swisscom;
    swisscom.name = QStringLiteral("Swisscom (Schweiz) AG");
    swisscom.info = QStringLiteral("Mobile Januar");
    swisscom.category = QStringLiteral("Téléphone");
    swisscom.typ = QStringLiteral("RE");
    const qint64 id = a.addItem(swisscom);
    // The key words are written directly, with an empty page text and no PDF, because the
    // suggestion compares key words and needs no rebuild here.
    a.addIndex(id, QString(), KtModule::SubKeyWordList(kSwisscomJan));
    a.db.close();

    const QPalette before = QApplication::palette();
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade; // the suggestions reach the window's own controls
    ASSERT_TRUE(main.db.open(a.path));
    main.MainPage->setCurrentIndex(2);
    main.entryForm()->SwitchDataAnalysis->setValue(true);
    main.entryForm()->PopupType->AddRow(QStringLiteral("Factures"), QStringLiteral("SelFolder|IN"));
    main.entryForm()->PopupType->AddRow(QStringLiteral("Quittances"), QStringLiteral("SelFolder|RE"));
    main.entryForm()->PopupType->setListIndex(0);
    main.entryForm()->FieldAmount->setText(QStringLiteral("12.50")); // from the page selected before
    const QString page = QStringLiteral("/scan/swisscom-feb.pdf");
    // The page must be in the list and chosen before the suggestion runs, since the window's own
    // form takes the selected page from there.
    main.pageList()->SubAppendScanRow(QStringLiteral("swisscom-feb.pdf"), page, QStringLiteral("DRAG"), QString(),
                                      QString(), false);
    main.pageList()->choosePage(0);
    main.state.DicScanPath.insert(page, KtModule::SubClearString(kSwisscomFeb, true));

    // Builds the indexes at once, so the call below fills the form before it returns and the
    // fields can be checked straight away.
    main.textIndex()->companySuggester()->refresh(main.db);
    EXPECT_TRUE(main.textIndex()->SubAutoCompleteSupplier());
    EXPECT_EQ(main.entryForm()->FieldCompany->text(), swisscom.name);
    EXPECT_EQ(main.entryForm()->FieldReference->text(), swisscom.info);
    EXPECT_EQ(main.entryForm()->FieldCategory->Text(), swisscom.category);
    EXPECT_EQ(main.entryForm()->PopupType->RowTag(main.entryForm()->PopupType->ListIndex()), QStringLiteral("SelFolder|RE"));
    EXPECT_TRUE(main.entryForm()->FieldAmount->text().isEmpty()); // the form was emptied first
    EXPECT_TRUE(main.entryForm()->KtSearchResult1->isHidden());

    // What was typed for the page is its memo; "Analyze" in the page
    // list's menu drops it, and the suggestion from the page's text fills
    // the form again.
    main.entryForm()->FieldCompany->setText(QStringLiteral("Typed by hand"));
    // Stores the typed company as the page's memo. As long as that memo exists it comes back
    // before any analysis, so "Analyze" has to drop it before a new suggestion can get through.
    main.entryForm()->SubUpdateFieldMemo();
    ASSERT_TRUE(main.entryForm()->DicFieldAdd.contains(page));
    QAction analyze;
    analyze.setData(QStringLiteral("Analyze"));
    // The menu handler gets an action made by hand, which it knows by its data "Analyze". The new
    // suggestion does not have to be there on return, hence the wait for the company below.
    main.pageList()->ListScan_ContextualMenuAction(main.control<ListBox>(QStringLiteral("ListScan")), &analyze);
    EXPECT_FALSE(main.entryForm()->DicFieldAdd.contains(page));
    ASSERT_TRUE(waitFor([&]() { return main.entryForm()->FieldCompany->text() == swisscom.name; }));
    EXPECT_EQ(main.entryForm()->FieldReference->text(), swisscom.info);

    // As the window shows itself: its accent colour, the switch's knob
    // settled, and the busy wheel turning while other files wait.
    main.myAccentColor = KtColor::KtaccentColor();
    main.show();
    main.textIndex()->KtExtractOCR1_StatusChanged(main.textIndex()->KtExtractOCR1, true);
    QTest::qWait(400);
    for (const bool dark : {false, true})
        savePicture(&main, QStringLiteral("form-after-suggestion"), themed(dark));
    main.textIndex()->KtExtractOCR1_StatusChanged(main.textIndex()->KtExtractOCR1, false);
    QApplication::setPalette(before);
    KtColor::KtdarkMode(KtColor::Refresh);
}

TEST_F(TempHomeTest, SuggestionsChosenInThePopupReachTheirField)
{
    TextArchive a;
    TextArchive::Doc swisscom;
    swisscom.name = QStringLiteral("Swisscom");
    swisscom.info = QStringLiteral("Mobile");
    swisscom.category = QStringLiteral("Téléphone");
    a.addItem(swisscom);
    a.db.close();

    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();

    MainWindow &main = *mainMade;
    ASSERT_TRUE(main.db.open(a.path));
    main.MainPage->setCurrentIndex(2);
    main.show();
    // The checks below ask which widget has the focus, and an application without an active window
    // has none. The test therefore waits until the window is active.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    KtSearchResult *popup = main.entryForm()->KtSearchResult1;
    KtTags *tags = main.tags()->KtTags1;

    struct Case {
        const char *what;
        QString owner;       // FieldType
        QString text;
        bool confirmed;
        bool analysis;       // the data-analysis switch
        QWidget *focus;      // the field with the focus afterwards
        bool popupStays;
        QString company, reference, category; // the fields afterwards
    };
    const QString typed = QStringLiteral("typed");
    // The focus after a confirmed choice depends on the field: a company leads to the reference, a
    // reference to the date, a category back to the company. Without confirmation no field changes
    // and the popup stays, and an empty text, as from Escape, brings the focus back to the owner
    // of the popup.
    const QList<Case> cases = {
        {"a single click only highlights", "Company", "Swisscom", false, true, main.entryForm()->FieldReference, true, typed, typed, typed},
        {"Escape gives the focus back", "Company", "", false, true, main.entryForm()->FieldCompany, true, typed, typed, typed},
        {"a category", "Category", "Bureau", true, true, main.entryForm()->FieldCompany, false, typed, typed, "Bureau"},
        {"a company fills the rest", "Company", "Swisscom", true, true, main.entryForm()->FieldReference, false, "Swisscom", "Mobile", "Téléphone"},
        {"a company with the analysis off", "Company", "Swisscom", true, false, main.entryForm()->FieldReference, false, "Swisscom", typed, typed},
        {"a reference", "Reference", "Abo", true, true, main.entryForm()->FieldDate, false, typed, "Abo", typed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        main.entryForm()->SwitchDataAnalysis->setValue(c.analysis);
        main.entryForm()->FieldCompany->setText(typed);
        main.entryForm()->FieldReference->setText(typed);
        main.entryForm()->FieldCategory->setText(typed);
        main.state.DataManuelChanged = false; // as typed before a new page was chosen
        main.state.DataManuelTypedOnly = false;
        // Each case starts with the focus in the reference. For the single click, finding it still
        // there means that the focus was not moved.
        main.entryForm()->FieldReference->setFocus();
        main.state.FieldType = c.owner;
        popup->AddRow(QStringLiteral("row"));
        popup->show();
        main.textIndex()->KtSearchResult1_ItemSelected(popup, c.text, c.confirmed);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(popup->isVisible(), c.popupStays);
        EXPECT_EQ(main.entryForm()->FieldCompany->text(), c.company);
        EXPECT_EQ(main.entryForm()->FieldReference->text(), c.reference);
        EXPECT_EQ(main.entryForm()->FieldCategory->Text(), c.category);
        // The focus came back without selecting what was typed.
        if (c.focus == main.entryForm()->FieldCompany) {
            // Selected text would be replaced by the next key, and the user would lose what was
            // typed before the popup opened.
            EXPECT_FALSE(main.entryForm()->FieldCompany->hasSelectedText());
        }
        popup->Hide();
    }

    // The tag field: a chosen tag is added and the popup stays; keys typed
    // in the list go on in the field; Tab leaves it for the company field;
    // the popup closing leaves its typed text only while it owns the popup.
    main.state.FieldType = QStringLiteral("Tags");
    popup->AddRow(QStringLiteral("Abo"));
    popup->show();
    main.textIndex()->KtSearchResult1_ItemSelected(popup, QStringLiteral("Abo"), true);
    EXPECT_EQ(tags->model().TagsItems, QStringList({QStringLiteral("Abo")}));
    EXPECT_TRUE(popup->isVisible());
    // The first key goes into the tag being typed. The second is the Return character, which must
    // not become part of it, so "m" is all that stands there afterwards.
    EXPECT_FALSE(main.textIndex()->KtSearchResult1_KeyDown(popup, QStringLiteral("m")));
    EXPECT_FALSE(main.textIndex()->KtSearchResult1_KeyDown(popup, QString(QChar(13))));
    EXPECT_EQ(tags->model().newItem, QStringLiteral("m"));
    popup->Hide();
    // Closing the popup while the tag field owns it keeps the half-typed tag. The counterpart
    // follows below, where the company owns the popup and closing it empties the typed text.
    EXPECT_EQ(tags->model().newItem, QStringLiteral("m"));
    main.textIndex()->KtSearchResult1_Tab(popup);
    EXPECT_EQ(QApplication::focusWidget(), main.entryForm()->FieldCompany);
    EXPECT_FALSE(tags->model().isFocused);
    main.state.FieldType = QStringLiteral("Company");
    // With the company as owner, Tab is not treated as leaving the tag field, so the focus stays
    // where the call before had put it.
    main.textIndex()->KtSearchResult1_Tab(popup); // the popup keeps the key
    EXPECT_EQ(QApplication::focusWidget(), main.entryForm()->FieldCompany);
    main.state.FieldType = QStringLiteral("Tags");
    main.textIndex()->KtSearchResult1_KeyDown(popup, QStringLiteral("x"));
    main.state.FieldType = QStringLiteral("Company");
    popup->Hide();
    EXPECT_TRUE(tags->model().newItem.isEmpty());

    // The data-analysis switch takes the accent colour while enabled.
    main.myAccentColor = QColor(10, 20, 30);
    // The handler gets the colour by reference and writes its answer into it. The start value
    // differs from both expected colours, so an answer that was not written would be noticed.
    QColor colour(48, 13, 251);
    main.entryForm()->SwitchDataAnalysis->ActiveColor(colour);
    EXPECT_EQ(colour, QColor(10, 20, 30));
    main.entryForm()->SwitchDataAnalysis->setEnabled(false);
    main.entryForm()->SwitchDataAnalysis->ActiveColor(colour);
    // While disabled, the switch takes the general colour of disabled controls. The variable still
    // holds the accent colour from before, so this too must have been written anew.
    EXPECT_EQ(colour, KtColor::KtdisabledControlColor());
}
