// Handlers of the text extraction and the index rebuild that the main
// window's design binds, with the answer an unhandled event gives, until the
// text extraction builds them; and the frame of the index rebuild: its own
// connection, its progress and its end.

#include "mainwindow/Main.h"

#include "controls/KtSpinner.h"
#include "platform/WorkerThread.h"

void Main::KtExtractOCR1_Finish(KtExtractOCR *extractor, const QString &path, const QString &text)
{
    Q_UNUSED(extractor);
    Q_UNUSED(path);
    Q_UNUSED(text);
}

void Main::KtExtractOCR1_StatusChanged(KtExtractOCR *extractor, bool busy)
{
    // The busy wheel of the pages panel turns while the extractor works.
    Q_UNUSED(extractor);
    ProgressOCR->setVisible(busy);
    if (busy)
        ProgressOCR->ON();
    else
        ProgressOCR->OFF();
}

bool Main::SubStartDocIndex()
{
    if (ThreadDocIndex->isRunning())
        return false;
    DocIndexArchive = db.isOpen() ? db.path() : QString();
    ThreadIndexValue = 10;
    return ThreadDocIndex->Start();
}

void Main::ThreadDocIndex_Run(WorkerThread *thread)
{
    // The run's own connection: the window's connection stays with the main
    // thread. Nothing is rebuilt yet: the run ends at once, complete.
    Database own;
    if (!DocIndexArchive.isEmpty() && !thread->stopRequested())
        own.open(DocIndexArchive);
    own.close();
    ThreadIndexValue = 100;
    emit docIndexEnded();
}

void Main::TimerStartIndex_Action()
{
}

void Main::TimerAutoComplete_Action()
{
}

void Main::TimerThreadEnd_Action()
{
}
