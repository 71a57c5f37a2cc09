#pragma once
// The program's message dialogs: information, warnings, errors and the
// yes/no questions. Every call covers the main window first, then shows a
// fresh application-modal box. The question forms answer with the lower-case
// words "yes", "no", "cancel" or "display" (the empty text when the box
// closed through no known button), which the callers compare.
//
// Tests script the answers: queueAnswers({"yes", "cancel"}) makes the next
// dialogs answer in that order without showing anything. While a script is
// active a dialog with no queued answer answers the empty text instead of
// waiting for a user, so code that asks questions runs headless.

#include <QString>
#include <QStringList>
#include <QList>

namespace KtMsgDialog {

void Info(const QString &message, const QString &explanation);
void Warning(const QString &message, const QString &explanation);
void Error(const QString &message, const QString &explanation);
QString Delete(const QString &message, const QString &explanation);
QString Ask(const QString &message, const QString &explanation);
QString AskDuplicate(const QString &message, const QString &explanation);
QString Ask2(const QString &message, const QString &explanation);

// Nobody is there to answer (the program quits because a signal asked it
// to): while set, every dialog is written to standard error instead of being
// shown, and answers at once as a box closed through no button would (the
// empty text). Scripted answers are not used meanwhile.
void setUnattended(bool unattended);
bool isUnattended();

// ---- test seam

// One dialog as it was asked for.
struct Shown
{
    QString form;        // "Info", "Warning", "Error", "Delete", "Ask", "AskDuplicate", "Ask2"
    QString message;
    QString explanation;
    QStringList buttons; // visible captions: action, alternate, cancel (those shown)
    QString answer;      // what the call answered ("" for the information forms)
};

// Queues answers for the next dialogs and turns scripting on. An answer the
// dialog cannot give (for example "no" to Delete) is answered as "". Only
// the question forms take queued answers; the information forms return at
// once while scripting is on.
void queueAnswers(const QStringList &answers);
// Answers still queued.
int pendingAnswers();
// Turns scripting off and forgets the queue and the record of shown dialogs.
void resetScript();
bool isScripted();
// The dialogs shown (or answered by script) so far, oldest first; the
// record keeps the last 100.
QList<Shown> shownDialogs();
void clearShownDialogs();

} // namespace KtMsgDialog
