/*
 * Shows the export window: the user picks folder layout and file names, the run goes on behind the
 * window, and a second page reports the end. Event_Open() fills the controls from a Source,
 * SubExport() freezes the choices and starts an ExportRun on another thread, and runEnded() brings
 * the result back to the controls. m_running marks the time between the two; while it is set,
 * closing and cancelling ask the run to stop instead of ending the window. The worker reaches the
 * window's thread through onWindowThread(), the future's progress and a shared Outcome.
 */
#include "output/WinExport.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/MainWindowLink.h"
#include "controls/ControlFit.h"
#include "output/CancelKeyWatch.h"
#include "output/ExportNames.h"
#include "output/OnWindowThread.h"
#include "output/ShowInFileManager.h"
#include "platform/Behind.h"
#include "platform/Database.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "texts/Pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Turns null by itself when the window is deleted on closing, so instance() then makes a new one
// and busy() answers false.
QPointer<WinExport> g_instance;

// A canvas that paints through a function and takes no focus.
class PaintCanvas : public QWidget
{
public:
    PaintCanvas(QWidget *parent, std::function<void(QPainter &, const QRect &)> paint)
        : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Handed the whole widget, not just the part to be repainted, so the functions can scale
        // to it.
        m_paint(p, rect());
    }

private:
    std::function<void(QPainter &, const QRect &)> m_paint;
};

QFont smallFont(const QWidget *w)
{
    QFont f = w->font();
    // A font of 10 points becomes 8.5.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &bounds, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(bounds);
    // Texts are shown as they stand; a "<" in one is not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setText(text);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a dialog are otherwise auto-default, and Enter would press the one with the
    // focus. Here setDefault() alone decides.
    button->setAutoDefault(false);
    return button;
}

// Positions inside the page panel and the group boxes are given in window
// coordinates, as the window's design lists them.
constexpr int kPanelTop = 75;
constexpr QPoint kGroupFolderAt(82, 80);
constexpr QPoint kGroupFileAt(82, 260);

// Turns window coordinates into those of a parent placed at origin: the first folder button, at
// (102, 110) in the window, lands at (20, 30) in the group at (82, 80).
QRect inside(const QPoint &origin, int left, int top, int width, int height)
{
    return QRect(left - origin.x(), top - origin.y(), width, height);
}

} // namespace

WinExport *WinExport::instance()
{
    if (!g_instance) {
        g_instance = new WinExport;
        g_instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_instance;
}

WinExport::WinExport(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WinExport"));
    setWindowTitle(QStringLiteral("Tervox Vellumry"));
    setFixedSize(540, 600);
    // Blocks input to the program's other windows while this one is open.
    setWindowModality(Qt::ApplicationModal);
    createControls();
    // Both functions can be replaced after construction; they are tested for being set before each
    // call.
    chooseFolder = [this] { return QFileDialog::getExistingDirectory(this); };
    showFolder = [](const QString &folder) { ShowInFileManager::showFolder(folder); };
}

WinExport::~WinExport()
{
    // Covers a window destroyed while a run still has its filter on the application; with none
    // installed this does nothing.
    qApp->removeEventFilter(this);
}

void WinExport::createControls()
{
    PagePanel1 = new QStackedWidget(this);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    auto *options = new QWidget;
    auto *done = new QWidget;
    PagePanel1->addWidget(options);
    PagePanel1->addWidget(done);
    // The pages start at kPanelTop, so their children are placed relative to that point.
    const QPoint page(0, kPanelTop);

    ButtonExport = makeButton(options, "ButtonExport", Cons_Export());
    ButtonExport->setDefault(true);
    connect(ButtonExport, &QPushButton::clicked, this, &WinExport::ButtonExport_Action);

    GroupFolder = new QGroupBox(Cons_FolderExport(), options);
    GroupFolder->setObjectName(QStringLiteral("GroupFolder"));
    GroupFolder->setGeometry(inside(page, kGroupFolderAt.x(), kGroupFolderAt.y(), 430, 165));
    m_folderGroup = new QButtonGroup(this);
    // The three middle captions are placeholders until Event_Open() puts the archive's own field
    // names into them.
    const QString folderCaptions[5] = {Cons_FolderType(), Cons_FolderField(), Cons_FolderField(), Cons_FolderField(),
                                       Cons_FolderAllinOne()};
    for (int i = 0; i < 5; ++i) {
        auto *radio = new QRadioButton(folderCaptions[i], GroupFolder);
        radio->setObjectName(QStringLiteral("RadioFolder(%1)").arg(i));
        radio->setGeometry(inside(kGroupFolderAt, 102, 110 + 25 * i, 392, 20));
        // The index serves as the layout number: Event_Open() selects a button by it and
        // folderLayout() gives it back for saving. Reordering the buttons would change the meaning
        // of saved choices.
        m_folderGroup->addButton(radio, i);
        m_radioFolder[size_t(i)] = radio;
    }
    m_radioFolder[0]->setChecked(true);

    GroupFile = new QGroupBox(Cons_FileName(), options);
    GroupFile->setObjectName(QStringLiteral("GroupFile"));
    GroupFile->setGeometry(inside(page, kGroupFileAt.x(), kGroupFileAt.y(), 430, 280));
    m_fileGroup = new QButtonGroup(this);
    const QString fileCaptions[5] = {Languages::Cons_Company(), Languages::Cons_Reference(), Cons_ExFileName(),
                                     Cons_FolderName(), QString()};
    for (int i = 0; i < 5; ++i) {
        auto *radio = new QRadioButton(fileCaptions[i], GroupFile);
        radio->setObjectName(QStringLiteral("RadioFileName(%1)").arg(i));
        // The fifth button has no caption and is just 24 wide, because the pattern field stands
        // beside it at 122.
        radio->setGeometry(i < 4 ? inside(kGroupFileAt, 102, 290 + 25 * i, 315, 21) : inside(kGroupFileAt, 102, 390, 24, 20));
        m_fileGroup->addButton(radio, i);
        m_radioFileName[size_t(i)] = radio;
    }
    m_radioFileName[0]->setChecked(true);
    // idClicked comes from clicks, not from setChecked(), so code that selects a button has to
    // call the handler itself.
    connect(m_fileGroup, &QButtonGroup::idClicked, this, &WinExport::RadioFileName_Action);

    CheckEraseFile = new QCheckBox(Cons_EraseFile(), GroupFile);
    CheckEraseFile->setObjectName(QStringLiteral("CheckEraseFile"));
    CheckEraseFile->setGeometry(inside(kGroupFileAt, 102, 505, 392, 20));
    CheckEraseFile->setChecked(true);

    LabelExamplePerso = makeLabel(GroupFile, "LabelExamplePerso", inside(kGroupFileAt, 122, 476, 370, 20),
                                  QStringLiteral("(Supplier_FileName.pdf)"));
    LabelExamplePerso->setFont(smallFont(LabelExamplePerso));

    FieldFileNamePerso = new QLineEdit(GroupFile);
    FieldFileNamePerso->setObjectName(QStringLiteral("FieldFileNamePerso"));
    FieldFileNamePerso->setGeometry(inside(kGroupFileAt, 122, 390, 336, 22));
    FieldFileNamePerso->setEnabled(false);
    // This filter stays for the field's whole life and refuses keys; the one on the application is
    // there during a run only.
    FieldFileNamePerso->installEventFilter(this);
    connect(FieldFileNamePerso, &QLineEdit::textChanged, this, &WinExport::FieldFileNamePerso_TextChange);

    // Each row holds the address of a member pointer, so the loop can create the label and store
    // it in its member.
    const struct {
        QLabel **label;
        const char *name;
        int left, top;
        const char *text;
    } tokens[] = {{&Label6, "Label6", 450, 290, "#SU"},
                  {&Label7, "Label7", 448, 315, "#RF"},
                  {&Label8, "Label8", 450, 340, "#FN"},
                  {&Label9, "Label9", 450, 365, "#FO"}};
    for (const auto &t : tokens) {
        *t.label = makeLabel(GroupFile, t.name, inside(kGroupFileAt, t.left, t.top, 44, 20), QString::fromLatin1(t.text));
        (*t.label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    Label5 = makeLabel(GroupFile, "Label5", inside(kGroupFileAt, 122, 422, 370, 55),
                       Languages::forDisplay(Languages::Cons_PersoExport()));
    Label5->setFont(smallFont(Label5));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ProgressExport = new QProgressBar(options);
    ProgressExport->setObjectName(QStringLiteral("ProgressExport"));
    ProgressExport->setRange(0, 100);
    ProgressExport->setValue(0);
    ProgressExport->setTextVisible(false);
    ProgressExport->hide();

    ButtonCancel = makeButton(options, "ButtonCancel", Languages::Cons_Cancel());
    connect(ButtonCancel, &QPushButton::clicked, this, &WinExport::ButtonCancel_Action);

    ButtonOK = makeButton(done, "ButtonOK", QStringLiteral("OK"));
    connect(ButtonOK, &QPushButton::clicked, this, &WinExport::ButtonOK_Action);
    ButtonFinder = makeButton(done, "ButtonFinder", Languages::Cons_ShowInFinder());
    connect(ButtonFinder, &QPushButton::clicked, this, &WinExport::ButtonFinder_Action);

    CanvasOK = new PaintCanvas(done, [](QPainter &p, const QRect &r) {
        const QImage ok = Pictures::PicOk();
        // Without the picture the canvas stays empty.
        if (ok.isNull())
            return;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, ok);
    });
    CanvasOK->setObjectName(QStringLiteral("CanvasOK"));
    // Centred in the window: (540 - 128) / 2 is 206.
    CanvasOK->setGeometry(inside(page, 206, 95, 128, 128));

    LabelTitle = makeLabel(this, "LabelTitle", QRect(90, 20, 439, 35), Languages::forDisplay(Cons_ExportTitle()));
    QFont title = LabelTitle->font();
    title.setPixelSize(18);
    title.setBold(true);
    LabelTitle->setFont(title);
    LabelTitle->setWordWrap(true);
    LabelTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    CanvasAddTitle = new PaintCanvas(this, [](QPainter &p, const QRect &) {
        KtModule::KtDrawWithColor(&p, Pictures::PicFolderExport(), KtColor::KticonColor(), 0);
    });
    CanvasAddTitle->setObjectName(QStringLiteral("CanvasAddTitle"));
    CanvasAddTitle->setGeometry(20, 21, 48, 48);

    LabelInfo = makeLabel(this, "LabelInfo", QRect(90, 52, 439, 20), Languages::forDisplay(Cons_ExportTexte()));
    LabelInfo->setFont(smallFont(LabelInfo));

    TimerWinSize = new QTimer(this);
    TimerWinSize->setObjectName(QStringLiteral("TimerWinSize"));
    // In milliseconds, one step of the shrinking; runEnded() starts the timer.
    TimerWinSize->setInterval(20);
    connect(TimerWinSize, &QTimer::timeout, this, &WinExport::TimerWinSize_Action);

    // Comes last because it moves the panel, the progress bar and the buttons made above.
    placeBottomRow();
}

QRadioButton *WinExport::RadioFolder(int index) const
{
    // An index outside 0 to 4 gives null, which callers have to expect.
    return index >= 0 && index < 5 ? m_radioFolder[size_t(index)] : nullptr;
}

QRadioButton *WinExport::RadioFileName(int index) const
{
    return index >= 0 && index < 5 ? m_radioFileName[size_t(index)] : nullptr;
}

int WinExport::folderLayout() const
{
    // Four buttons are asked; if none of them is checked, the fifth layout is the answer.
    for (int i = 0; i < 4; ++i) {
        if (m_radioFolder[size_t(i)]->isChecked())
            return i;
    }
    return LayoutAllInOne;
}

int WinExport::nameScheme() const
{
    for (int i = 0; i < 5; ++i) {
        if (m_radioFileName[size_t(i)]->isChecked())
            return i;
    }
    return SchemeCompany;
}

// The bottom row and the page panel follow the window's lower edge; each
// button keeps its lower edge 20 points above it.
void WinExport::placeBottomRow()
{
    PagePanel1->setGeometry(0, kPanelTop, width(), height() - kPanelTop);
    // Measured inside the panel: at the full height of 600 this is 600 - 75 - 20 = 505.
    const int bottom = height() - kPanelTop - 20;
    auto place = [bottom](QWidget *w, int left, int width) {
        // The height follows the style's wish but is at least 20; the lower edge stays put and the
        // button grows upwards.
        const int h = std::max(20, w->sizeHint().height());
        w->setGeometry(left, bottom - h, width, h);
    };
    place(ProgressExport, 20, 230);
    place(ButtonCancel, 268, 120);
    place(ButtonExport, 400, 120);
    // Shares its place with the export button; they lie on different pages and are not seen
    // together.
    place(ButtonOK, 400, 120);
    // Its text is long in every language: it grows to the left of OK.
    place(ButtonFinder, 188, 200);
    // The right edge lies at 188 + 200 = 388, so the limit passed is 368, which keeps a margin of
    // 20 at the left.
    ControlFit::widenToText(ButtonFinder, Qt::AlignRight, ButtonFinder->geometry().right() + 1 - 20);
}

void WinExport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeBottomRow();
}

void WinExport::Event_Open(const Source &source)
{
    m_source = source;
    const QString captions[3] = {source.company, source.reference, source.category};
    // Buttons 1 to 3 take captions 0 to 2; the first and last layouts have fixed captions.
    for (int i = 1; i <= 3; ++i)
        m_radioFolder[size_t(i)]->setText(
            Languages::replaceFirst(Cons_FolderField(), QStringLiteral("$$"), captions[i - 1]));
    m_radioFileName[0]->setText(source.company + QStringLiteral(" 1-n"));
    m_radioFileName[1]->setText(source.reference + QStringLiteral(" 1-n"));

    // The numbers read here index the button arrays directly, so fromText() has to give values
    // from 0 to 4 whatever text was stored.
    const ExportChoices choices = ExportChoices::fromText(source.exportSettings);
    m_radioFolder[size_t(choices.layout)]->setChecked(true);
    m_radioFileName[size_t(choices.scheme)]->setChecked(true);
    // Called by hand, since setChecked() raises no click; it enables or disables the pattern
    // field.
    RadioFileName_Action(choices.scheme);
    CheckEraseFile->setChecked(choices.replaceExisting);
    FieldFileNamePerso->setText(source.exportFormat);
    // Needed although setText() may already have refreshed the example: that happens only with the
    // pattern scheme and a changed text. It also has the last word on the export button, which was
    // judged above by the field's earlier text.
    SubExampleText();
    KtModule::KtShowWithinMain(this, false);
}

void WinExport::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes on gaining and on losing activation; only the gain counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MainWindowLink::hideMe(true);
}

void WinExport::RadioFileName_Action(int index)
{
    if (QRadioButton *raised = RadioFileName(index))
        raised->update();
    if (nameScheme() == SchemePattern) {
        FieldFileNamePerso->setEnabled(true);
        FieldFileNamePerso->setFocus();
        // A pattern of nothing but blanks does not allow an export.
        ButtonExport->setEnabled(!FieldFileNamePerso->text().trimmed().isEmpty());
    } else {
        FieldFileNamePerso->setEnabled(false);
        ButtonExport->setEnabled(true);
    }
}

void WinExport::FieldFileNamePerso_TextChange()
{
    // With the other schemes the field's text does not matter, so a change to it leaves example
    // and button alone.
    if (nameScheme() == SchemePattern)
        SubExampleText();
}

bool WinExport::FieldFileNamePerso_KeyDown(const QString &typed)
{
    // True means the key is refused; eventFilter() then swallows it before the field sees it.
    return ExportNames::refusedKey(typed);
}

void WinExport::SubExampleText()
{
    const ExportNames::Example e = ExportNames::example(FieldFileNamePerso->text(), nameScheme() == SchemePattern,
                                                        m_source.company, m_source.reference, QDate::currentDate());
    LabelExamplePerso->setText(e.text);
    // Depends on the same check as the example, so text and button agree after each change of the
    // pattern.
    ButtonExport->setEnabled(e.exportEnabled);
}

void WinExport::ButtonExport_Action()
{
    SubExport();
}

// What a run behind the window leaves for the window once it has ended.
struct WinExport::Outcome
{
    // Stopped is what remains when a run ends without having written a result.
    ExportRun::End end = ExportRun::End::Stopped;
    QHash<int, QString> fileNames;
    QString folder;
};

bool WinExport::busy()
{
    // Looks at the existing window without making one, as instance() would.
    return g_instance && g_instance->running();
}

void WinExport::SubExport()
{
    // The flag is set before the folder dialog opens. That dialog runs its own event loop, so a
    // second call could arrive while it is up, and ends here.
    if (m_running)
        return;
    FileName.clear();
    m_running = true;
    m_cancel = false;
    m_closeAfterRun = false;
    // The cancel key (Escape or Ctrl+.) reaches the window while the run
    // goes on behind it.
    qApp->installEventFilter(this);

    ExportRun::Options o;
    // Copied out of the controls now, so the worker never has to read a widget.
    o.choices = {folderLayout(), nameScheme(), CheckEraseFile->isChecked()};
    o.pattern = FieldFileNamePerso->text();
    o.headings = ExportIndex::Headings::withCaptions(m_source.company, m_source.reference, m_source.category,
                                                    m_source.date, m_source.date2);
    o.use4Digits = m_source.use4Digits;

    // The folder is asked for and the choices kept here, before any control
    // changes; the files are written behind the window.
    const QString folder = chooseFolder ? chooseFolder() : QString();
    // An empty folder means the user backed out, and nothing is saved. If a folder was chosen but
    // the run cancelled meanwhile, the choices are still kept.
    if (folder.isEmpty() || m_cancel) {
        if (!folder.isEmpty() && m_source.saveChoices)
            m_source.saveChoices(o.choices.toText(), o.pattern);
        // Goes through the common end, which takes the filter off and clears m_running.
        runEnded(Outcome{ExportRun::End::Stopped, {}, folder});
        return;
    }
    if (m_source.saveChoices)
        m_source.saveChoices(o.choices.toText(), o.pattern);

    ButtonExport->setEnabled(false);
    GroupFolder->setEnabled(false);
    GroupFile->setEnabled(false);
    // Progress is counted in rows. With no rows the range is empty and the bar shows a busy
    // indicator.
    ProgressExport->setMaximum(int(m_source.rows.size()));
    ProgressExport->setValue(0);
    ProgressExport->show();

    // The archive is read through a connection of the run's own, opened on
    // its thread; the window's stays on the window's thread.
    const QString archive = m_source.db && m_source.db->isOpen() ? m_source.db->path() : QString();
    // Shared by the worker and the end handler, so it outlives whichever goes first. It needs no
    // lock: the worker writes it before the future finishes, and it is read after that.
    auto outcome = std::make_shared<Outcome>();
    // Everything is captured by value and the window itself is not captured, so the worker does
    // not depend on its being alive.
    m_run = Behind::run([outcome, archive, folder, o, rows = m_source.rows](QPromise<void> &promise) {
        ExportRun::Hooks h;
        // The folder has been chosen already, so the run's question is answered without a dialog.
        h.chooseFolder = [folder] { return folder; };
        h.confirmReplace = [](const QString &name) {
            bool yes = false;
            // yes and name are captured by reference, so onWindowThread() must not return before
            // the question has been answered.
            onWindowThread([&] { yes = KtMsgDialog::Ask2(Cons_EraseConfirm(), name) == u"yes"; });
            return yes;
        };
        // This is how cancelRun() reaches the worker: cancelling the future makes this answer true
        // the next time the run asks.
        h.cancelled = [&promise] { return promise.isCanceled(); };
        h.progress = [&promise](int value, int) { promise.setProgressValue(value); };
        h.error = [](const QString &message, const QString &explanation) {
            onWindowThread([&] { KtMsgDialog::Error(message, explanation); });
        };
        Database db;
        // Opened for reading only. On failure the user is told here and the outcome is set by
        // hand, as no ExportRun has been made yet.
        if (!archive.isEmpty() && !db.open(archive, Database::Mode::ReadOnly)) {
            h.error(Languages::Cons_Error(), db.errorMessage());
            outcome->end = ExportRun::End::Failed;
            return;
        }
        ExportRun run;
        outcome->end = run.run(&db, rows, o, h);
        outcome->fileNames = run.fileNames();
        outcome->folder = run.folder();
    });
    auto *progress = new QFutureWatcher<void>(this);
    // Connected before setFuture(), so that no early progress is missed. The watcher lives on the
    // window's thread, where its signals may touch the bar.
    connect(progress, &QFutureWatcherBase::progressValueChanged, ProgressExport, &QProgressBar::setValue);
    progress->setFuture(m_run);
    Behind::ended(m_run, this, [this, outcome, progress](const QFuture<void> &run) {
        progress->deleteLater();
        // Progress signals are thinned out and the last may not have arrived, so the value is read
        // from the future. The larger of the two is taken so the bar does not jump back.
        ProgressExport->setValue(std::max(ProgressExport->value(), run.progressValue()));
        runEnded(*outcome);
    });
}

void WinExport::runEnded(const Outcome &outcome)
{
    qApp->removeEventFilter(this);
    // Cleared before close() further down; closeEvent() would otherwise take the run for active
    // and refuse.
    m_running = false;
    // Lets go of the finished run, so a later cancelRun() has no old future to act on.
    m_run = QFuture<void>();
    FileName = outcome.fileNames;
    if (outcome.end == ExportRun::End::Done) {
        CopyPath = outcome.folder;
        LabelInfo->setText(Languages::forDisplay(Cons_ExportDone()));
        // Enter now goes to OK, as the export button lies on the page that is being left.
        ButtonExport->setDefault(false);
        ButtonOK->setDefault(true);
        PagePanel1->setCurrentIndex(1);
        TimerWinSize->start();
    } else {
        // After a stop or a failure the window stays on its first page, ready for another try.
        restoreOptions();
    }
    // Honours a close asked for during the run, also when the run finished before the cancel took
    // effect.
    if (m_closeAfterRun)
        close();
}

void WinExport::cancelRun()
{
    // The flag serves the time when the folder dialog is open and no future exists yet; cancelling
    // the future serves the run itself. Either is a request: m_running stays set until runEnded().
    m_cancel = true;
    m_run.cancel();
}

void WinExport::restoreOptions()
{
    GroupFolder->setEnabled(true);
    GroupFile->setEnabled(true);
    ProgressExport->hide();
    ButtonExport->setEnabled(true);
}

bool WinExport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter on the application sees the keys of all windows. The window() test leaves
        // those typed in a message box or the folder dialog to their own window.
        if (m_running && widget && widget->window() == this && CancelKeyWatch::isCancelKey(event)) {
            cancelRun();
            // Swallowed, so that the dialog's own handling of Escape does not act on the same key.
            return true;
        }
        // The cast holds because the event type was tested above.
        if (watched == FieldFileNamePerso && FieldFileNamePerso_KeyDown(static_cast<QKeyEvent *>(event)->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void WinExport::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // Closing during a run cancels it; the window closes when it has stopped.
        cancelRun();
        m_closeAfterRun = true;
        // Accepting would delete the window, since it is set to be deleted on close, while its run
        // is still going.
        event->ignore();
        return;
    }
    // Closing may come in the middle of the shrinking.
    TimerWinSize->stop();
    QDialog::closeEvent(event);
}

void WinExport::reject()
{
    // During a run this cancels and leaves the window open, unlike the cancel button and the close
    // box, which also ask for it to be closed afterwards.
    if (m_running) {
        cancelRun();
        return;
    }
    QDialog::reject();
}

void WinExport::ButtonCancel_Action()
{
    if (m_running) {
        cancelRun();
        // The window cannot close yet; runEnded() does it once the run has stopped.
        m_closeAfterRun = true;
        return;
    }
    close();
}

void WinExport::ButtonOK_Action()
{
    close();
}

void WinExport::ButtonFinder_Action()
{
    // runEnded() fills the path when a run is done; without one the button simply closes the
    // window.
    if (!CopyPath.isEmpty() && showFolder)
        showFolder(CopyPath);
    close();
}

void WinExport::TimerWinSize_Action()
{
    const ExportShrink step = exportShrinkStep(height());
    // The height is fixed, so a plain resize() would have no effect; the fixed value itself has to
    // move. Each tick starts from the present height, so no other state is kept between steps.
    setFixedHeight(step.height);
    placeBottomRow();
    if (!step.goOn)
        TimerWinSize->stop();
}
