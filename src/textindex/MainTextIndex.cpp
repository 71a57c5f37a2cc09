// What the main window holds of the text extraction: the extractor and its
// registry of page texts, the busy wheel, the start-up queueing of the
// import folder, and the rebuild of the text index on its own thread.

#include "mainwindow/Main.h"

#include "app/KtModuleText.h"
#include "controls/KtSpinner.h"
#include "textindex/DocIndexRebuild.h"
#include "textindex/KtExtractOCR.h"
#include "textindex/SuggestionForm.h"
#include "textindex/WorkerThread.h"

#include <QTimer>

namespace {

QTimer *oneShot(Main *owner, const char *name, int ms)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

} // namespace

KtExtractOCR *Main::makeKtExtractOCR1()
{
    auto *extractor = new KtExtractOCR(this);
    extractor->setObjectName(QStringLiteral("KtExtractOCR1"));
    connect(extractor, &KtExtractOCR::Finish, this, &Main::KtExtractOCR1_Finish);
    connect(extractor, &KtExtractOCR::StatusChanged, this, &Main::KtExtractOCR1_StatusChanged);
    return extractor;
}

KtSpinner *Main::makeProgressOCR()
{
    auto *wheel = new KtSpinner(this);
    wheel->setObjectName(QStringLiteral("ProgressOCR"));
    wheel->hide();
    return wheel;
}

QTimer *Main::makeTimerStartIndex()
{
    QTimer *timer = oneShot(this, "TimerStartIndex", 750);
    connect(timer, &QTimer::timeout, this, &Main::TimerStartIndex_Action);
    return timer;
}

QTimer *Main::makeTimerThreadEnd()
{
    QTimer *timer = oneShot(this, "TimerThreadEnd", 50);
    connect(timer, &QTimer::timeout, this, &Main::TimerThreadEnd_Action);
    return timer;
}

QThread *Main::makeThreadDocIndex()
{
    auto *thread = new WorkerThread([this]() { ThreadDocIndex_Run(); }, this);
    thread->setObjectName(QStringLiteral("ThreadDocIndex"));
    // The end reaches the window's thread as a queued call.
    connect(thread, &QThread::finished, this, [this]() { TimerThreadEnd->start(); });
    return thread;
}

void Main::SubRegisterScanText(const QString &path)
{
    if (path.isEmpty() || DicScanPath.contains(path))
        return;
    DicScanPath.insert(path, QString());
    KtExtractOCR1->AddFile(path);
}

void Main::KtExtractOCR1_Finish(const QString &path, const QString &text)
{
    // A file that has left the page list meanwhile stays forgotten.
    auto it = DicScanPath.find(path);
    if (it == DicScanPath.end())
        return;
    *it = KtModule::SubClearString(text, true);
    if (MainPage == 2 && !path.isEmpty()
        && suggestionForm()->selectedPagePath().compare(path, Qt::CaseInsensitive) == 0)
        TimerAutoComplete->start();
}

void Main::KtExtractOCR1_StatusChanged(bool busy)
{
    ProgressOCR->setVisible(busy);
    if (busy)
        ProgressOCR->ON();
    else
        ProgressOCR->OFF();
}

void Main::TimerStartIndex_Action()
{
    SubReadScanList();
    TimerStartIndex->stop();
}

bool Main::ThreadDocIndex_Start()
{
    if (ThreadDocIndex->isRunning())
        return false;
    if (!db.isOpen()) {
        ThreadIndexValue = 100;
        return false;
    }
    ThreadIndexValue = 10;
    ThreadDocIndexCancel = false;
    m_docIndexFile = db.path();
    ThreadDocIndex->start();
    return true;
}

void Main::ThreadDocIndex_Run()
{
    // Its own connection, its own PDF reader (from memory): nothing here
    // touches the window's connection or its controls.
    DocIndexRebuild::run(
        m_docIndexFile,
        [this](const QByteArray &pdf) { return KtExtractOCR::pdfText(pdf, &ThreadDocIndexCancel); },
        ThreadIndexValue, ThreadDocIndexCancel);
}

void Main::TimerThreadEnd_Action()
{
    SubDelCaches();
    emit documentsReloadRequested();
    TimerThreadEnd->stop();
}

void Main::SubStopTextWorkers()
{
    KtExtractOCR1->close();
    ThreadDocIndexCancel = true;
    ThreadDocIndex->wait();
}
