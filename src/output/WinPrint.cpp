/*
 * Hands the selected documents' stored files to the print queue or to their default applications
 * while a small dialog stays responsive. The constructor builds the controls and runs the open
 * step, which sets the message, the buttons and the fit choice from the Context. SubPrint and
 * SubOpenDoc differ only in the function they give to handOver, which writes the copies on another
 * thread, calls that function for each file and gathers the failures. Progress and the final
 * warnings return to the window's thread, and m_busy keeps the dialog open in between. The page
 * setup is not held in memory: the file is read anew for the label and for each print.
 */
#include "output/WinPrint.h"

#include "app/DocumentId.h"
#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "output/CancelKeyWatch.h"
#include "output/OnWindowThread.h"
#include "output/OutputOpen.h"
#include "output/PageSetupDialog.h"
#include "output/StoredFiles.h"
#include "platform/Behind.h"
#include "platform/CommandRunner.h"
#include "platform/Database.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Draws the printer in the icon colour over the whole canvas.
class PrinterIcon : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        KtModule::KtDrawWithColor(&g, Pictures::PicPrinter(), KtColor::KticonColor(), 0);
    }
};

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &frame)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from taking a text that looks like markup for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QRect &frame)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    // Without this, a focused button of a dialog would take over as the default, and Enter would
    // no longer mean Print.
    button->setAutoDefault(false);
    return button;
}

QFont smallFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Two points below the system font but never under 7: 13 gives 11, while 8 gives 7. A font
    // sized in pixels reports -1 and so also ends at 7.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
    return font;
}

// One line per failure: the file's name and the reason.
QString failureLine(const QString &path, const QString &reason)
{
    // For "/x/scan.pdf" and "queue stopped\n" the line reads "scan.pdf: queue stopped"; trimming
    // keeps the reason's line end from leaving a gap in the joined warning.
    return QFileInfo(path).fileName() + QStringLiteral(": ") + reason.trimmed();
}

} // namespace

WinPrint::WinPrint(Context context, QWidget *parent) : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("WinPrint"));
    setWindowTitle(QStringLiteral("Tervox Vellumry"));
    // CustomizeWindowHint drops the default title bar buttons, so the window shows a title but
    // offers no close button there.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(500, 275);

    // Created in the order the window is designed in.
    ButtonPrint = makeButton(this, QStringLiteral("ButtonPrint"), Languages::Cons_Print(), QRect(380, 235, 100, 20));
    ButtonPrint->setDefault(true);
    // Stays off until SubReadPageSetup finds a printer in the saved setup.
    ButtonPrint->setEnabled(false);
    CanvasIcon = new PrinterIcon(this);
    CanvasIcon->setObjectName(QStringLiteral("CanvasIcon"));
    CanvasIcon->setGeometry(20, 20, 64, 64);
    CanvasIcon->setFocusPolicy(Qt::NoFocus);
    CanvasIcon->setAttribute(Qt::WA_TranslucentBackground);
    ButtonCancel = makeButton(this, QStringLiteral("ButtonCancel"), Languages::Cons_Cancel(), QRect(156, 235, 100, 20));
    LabelMsg = makeLabel(this, QStringLiteral("LabelMsg"), Languages::forDisplay(Cons_Msg()), QRect(96, 20, 384, 55));
    QFont bold = LabelMsg->font();
    bold.setBold(true);
    LabelMsg->setFont(bold);
    LabelMsg->setWordWrap(true);
    LabelInfo = makeLabel(this, QStringLiteral("LabelInfo"), Languages::forDisplay(Cons_Info()), QRect(96, 75, 384, 58));
    LabelInfo->setFont(smallFont());
    LabelInfo->setWordWrap(true);
    LabelPrinter = makeLabel(this, QStringLiteral("LabelPrinter"), Cons_ActualPrinter(), QRect(96, 140, 384, 20));
    ButtonOpen = makeButton(this, QStringLiteral("ButtonOpen"), Cons_Open(), QRect(268, 235, 100, 20));
    CheckAutoFit = new QCheckBox(Cons_FitToPage(), this);
    CheckAutoFit->setObjectName(QStringLiteral("CheckAutoFit"));
    CheckAutoFit->setGeometry(96, 195, 384, 20);
    CheckAutoFit->setFont(smallFont());
    // Set before the toggled handler is connected, so this initial tick does not overwrite the
    // stored setting; openStep then loads the real value.
    CheckAutoFit->setChecked(true);
    ProgressPrint = new QProgressBar(this);
    ProgressPrint->setObjectName(QStringLiteral("ProgressPrint"));
    ProgressPrint->setGeometry(20, 235, 124, 20);
    ProgressPrint->setRange(0, 100);
    ProgressPrint->setValue(0);
    ProgressPrint->setTextVisible(false);
    ProgressPrint->hide();
    ButtonSelectPrinter = makeButton(this, QStringLiteral("ButtonSelectPrinter"), Cons_NoPrinter(), QRect(96, 165, 384, 20));

    setTabOrder(ButtonPrint, ButtonCancel);
    setTabOrder(ButtonCancel, ButtonOpen);
    setTabOrder(ButtonOpen, CheckAutoFit);
    setTabOrder(CheckAutoFit, ButtonSelectPrinter);

    // SubPrint returns as soon as the work has started, or earlier if there is nothing to run.
    // closeWhenDone tells the two apart through busy().
    connect(ButtonPrint, &QPushButton::clicked, this, [this]() {
        SubPrint();
        closeWhenDone();
    });
    connect(ButtonOpen, &QPushButton::clicked, this, [this]() {
        SubOpenDoc();
        closeWhenDone();
    });
    // The slot is virtual, so this reaches WinPrint::reject and its busy check, as Escape does.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonSelectPrinter, &QPushButton::clicked, this, &WinPrint::SubSetPageSetup);
    connect(CheckAutoFit, &QCheckBox::toggled, this, [this](bool on) {
        if (m_context.autoFitToPrint)
            *m_context.autoFitToPrint = on;
    });

    openStep();
}

void WinPrint::openStep()
{
    KtModule::KtShowWithinMain(this, false);
    const qsizetype selected = m_context.documentIds.size();
    // Only a count of exactly 1 takes the singular text; otherwise the number replaces "$$", so 4
    // documents put "4" into the plural text.
    LabelMsg->setText(Languages::forDisplay(
        selected == 1 ? Cons_Msg() : Languages::replaceAll(Cons_Msgs(), QStringLiteral("$$"), QString::number(selected))));
    // 32 documents can still be opened, 33 cannot; Print has no such limit.
    ButtonOpen->setEnabled(selected <= OpenLimit);
    if (m_context.autoFitToPrint)
        CheckAutoFit->setChecked(*m_context.autoFitToPrint);
    SubReadPageSetup();
    // Has to come before any hand-over, since handOver writes its copies into the print folder.
    if (m_context.delPrint)
        m_context.delPrint();
}

bool WinPrint::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_context.hideMe)
        m_context.hideMe(true);
    return QDialog::event(event);
}

QString WinPrint::SubReadXMLKey(const QString &text, const QString &key)
{
    return PrintSetup::readXMLKey(text, key);
}

QString WinPrint::setupPath() const
{
    return QDir(m_context.appPath).filePath(PrintSetup::fileName());
}

void WinPrint::SubReadPageSetup()
{
    const QString printer = PrintSetup::read(PrintSetup::readFile(setupPath())).printer;
    if (printer.isEmpty()) {
        ButtonSelectPrinter->setText(Cons_NoPrinter());
        ButtonPrint->setEnabled(false);
        return;
    }
    // Underscores become spaces for the label only, so "Office_2" shows as "Office 2". The name is
    // changed in a copy, and printing takes its options from the file, not from this text.
    ButtonSelectPrinter->setText(QString(printer).replace(QLatin1Char('_'), QLatin1Char(' ')));
    ButtonPrint->setEnabled(true);
}

void WinPrint::SubSetPageSetup()
{
    // Stays empty when the dialog is cancelled, and the file is then left as it was.
    std::optional<PrintSetup::PageSetup> chosen;
    if (chooseSetup) {
        chosen = chooseSetup();
    } else {
        PageSetupDialog dialog;
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.setup();
    }
    if (chosen) {
        QString error;
        if (!PrintSetup::writeFile(setupPath(), PrintSetup::compose(*chosen), &error))
            KtMsgDialog::Warning(Languages::Cons_Error(), QDir::toNativeSeparators(setupPath()) + QStringLiteral("\n") + error);
    }
    // Read back even after a cancel or a failed write, so the button shows what the file holds
    // rather than what was chosen.
    SubReadPageSetup();
}

bool WinPrint::databaseReady() const
{
    return m_context.db && m_context.db->isOpen();
}

void WinPrint::showProgress(int index, int count)
{
    if (count < 3)
        return;
    if (!ProgressPrint->isVisible()) {
        // The index counts from 0, so the last document fills the bar: with 3 documents the
        // maximum is 2 and the values run 0, 1, 2.
        ProgressPrint->setMaximum(count - 1);
        ProgressPrint->show();
    }
    ProgressPrint->setValue(index);
    ProgressPrint->repaint();
}

void WinPrint::SubPrint()
{
    // Switched off first so that a second click cannot start another run. The end of handOver does
    // not switch them on again, because the click handlers close the window then.
    ButtonOpen->setEnabled(false);
    ButtonPrint->setEnabled(false);
    const QByteArray text = PrintSetup::readFile(setupPath());
    if (text.isEmpty())
        return;
    // The check box is read here, on the window's thread; the function below runs on the worker
    // and gets the finished options by value.
    const PrintSetup::LpOptions options = PrintSetup::lpOptions(PrintSetup::read(text), CheckAutoFit->isChecked());
    if (!options.ok) {
        KtMsgDialog::Warning(Cons_BadSetup(), options.invalid);
        return;
    }
    handOver(StoredFileWriter::Scheme::Numbered, Cons_PrintFailed(), [options](const QString &path) {
        // One lp call for each file, with the path after the options, so a refused file does not
        // hold back the others.
        const CommandResult r = CommandRunner::run(QStringLiteral("lp"), options.arguments + QStringList{path}, 120000);
        if (r.ok())
            return QString();
        // What lp itself printed comes first; errorString serves only when both outputs are blank.
        const QString why = QString::fromUtf8(r.errorOutput + r.output).trimmed();
        return failureLine(path, why.isEmpty() ? r.errorString : why);
    });
}

void WinPrint::SubOpenDoc()
{
    // The desktop opens a file from the window's thread.
    handOver(StoredFileWriter::Scheme::Named, Cons_OpenFailed(), [](const QString &path) {
        QString failed;
        // The function writes to failed by reference, so this relies on onWindowThread returning
        // only after it has run.
        onWindowThread([&] {
            QString why;
            // Without a reason the bare file name is returned, because an empty answer would count
            // as success.
            if (!OutputOpen::openUrl(QUrl::fromLocalFile(path), &why))
                failed = why.isEmpty() ? QFileInfo(path).fileName() : failureLine(path, why);
        });
        return failed;
    });
}

WinPrint::~WinPrint()
{
    // Work still handing over stops at its next document; it reaches this
    // window no more.
    m_handing.cancel();
}

bool WinPrint::busy() const
{
    return m_busy;
}

void WinPrint::closeWhenDone()
{
    // The flag is picked up by the end handler in handOver. If no work was started, for instance
    // because no archive is open, the window closes at once.
    if (busy())
        m_closeWhenDone = true;
    else
        close();
}

void WinPrint::reject()
{
    // The window stays until the documents handed over so far are done.
    if (!busy())
        QDialog::reject();
}

void WinPrint::handOver(StoredFileWriter::Scheme scheme, const QString &failedMessage,
                        std::function<QString(const QString &path)> take)
{
    // A copy, so the worker never reads m_context while the window may be going away.
    const QStringList ids = m_context.documentIds;
    const int count = int(ids.size());
    showProgress(0, count);
    if (!databaseReady())
        return;

    // The files are written behind the window through a connection of the
    // work's own; the window shows the progress and takes the cancel key.
    struct Outcome
    {
        QStringList failures;
        std::optional<StoredFiles::WriteError> error;
    };
    // Shared by the worker and the end handler, so it outlives whichever finishes first, even if
    // the window is destroyed.
    auto outcome = std::make_shared<Outcome>();
    QPointer<WinPrint> window(this);
    auto progress = [window, count](int index) {
        // The pointer is tested on the window's thread, where the window is also destroyed, so it
        // cannot vanish between the test and the call.
        onWindowThread([&] {
            if (window)
                window->showProgress(index, count);
        });
    };
    m_handing = Behind::run([outcome, progress, ids, scheme, take = std::move(take), archive = m_context.db->path(),
                             folder = m_context.printFolder](QPromise<void> &promise) {
        Database db;
        if (!db.open(archive, Database::Mode::ReadOnly)) {
            outcome->error = StoredFiles::WriteError{archive, db.errorMessage()};
            return;
        }
        StoredFileWriter writer(db, folder, scheme);
        for (int i = 0; i < ids.size(); ++i) {
            // Asked once per document: a cancel lets the current document finish with its
            // remaining files, and failures gathered so far are still told.
            if (promise.isCanceled())
                break;
            progress(i);
            // An ID that cannot be read is passed over without a message; the progress has already
            // counted it.
            const std::optional<qint64> id = DocumentId::read(ids.at(i));
            if (!id)
                continue;
            // The callback runs for each file written, so one document may call take several times
            // under the same progress index. A failure there is noted and the run goes on.
            const auto written = writer.writeDocument(*id, [&](const QString &path) {
                progress(i);
                const QString failed = take(path);
                if (!failed.isEmpty())
                    outcome->failures.append(failed);
            });
            // Unlike a failed take, a failed write ends the run: if the third of five documents
            // fails, the first two stay handed over and the last two are not tried.
            if (written == StoredFileWriter::Outcome::WriteFailed) {
                outcome->error = writer.error();
                return;
            }
        }
    });
    // Set before the end handler is registered, so that the handler's false is the last word.
    m_busy = true;
    CancelKeyWatch::until(m_handing);
    for (QWidget *w : std::initializer_list<QWidget *>{ButtonCancel, ButtonSelectPrinter, CheckAutoFit})
        w->setEnabled(false);
    Behind::ended(m_handing, this, [this, outcome, failedMessage](const QFuture<void> &) {
        // Must be cleared before close() below, since QDialog turns closing a visible dialog into
        // reject(), which is refused while busy.
        m_busy = false;
        for (QWidget *w : std::initializer_list<QWidget *>{ButtonCancel, ButtonSelectPrinter, CheckAutoFit})
            w->setEnabled(true);
        if (!outcome->failures.isEmpty())
            KtMsgDialog::Warning(failedMessage, outcome->failures.join(QLatin1Char('\n')));
        if (outcome->error)
            KtMsgDialog::Warning(Languages::Cons_Error(), outcome->error->path + QLatin1Char('\n') + outcome->error->message);
        // Sent after the warnings and before the window closes. A directly connected slot must not
        // delete the window, because m_closeWhenDone is read next.
        emit handedOver();
        if (m_closeWhenDone)
            close();
    });
}
