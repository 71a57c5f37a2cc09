/*
 * Runs every message dialog through one function, run(), which the public calls feed with a Form
 * giving icon, buttons and possible answers. A call ends in one of three ways: written to standard
 * error when unattended, answered from the queue when scripting is on, or shown as a modal box.
 * Each way adds the dialog to the record in the shared Script state. The answers are fixed
 * lower-case words, independent of the localised captions, so callers can compare them in any
 * language.
 */
#include "app/KtMsgDialog.h"

#include "app/MainWindowLink.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <deque>

namespace KtMsgDialog {
namespace {

// Localised captions of the question buttons, looked up afresh at each call.
QString captionYes() { return Languages::Cons_Yes(QString()); }
QString captionNo() { return Languages::Cons_NO(QString()); }
QString captionCancel() { return Languages::Cons_Cancel(QString()); }
QString captionDisplay() { return Languages::Cons_Display(QString()); }

enum class Icon { Note, Caution, Stop };

// What one kind of dialog offers. When question is false the answer is always empty and the single
// button reads OK.
struct Form
{
    const char *name;
    Icon icon;
    bool question;
    // Alternate button: its caption and answer; no caption means hidden.
    QString alternate;
    QString alternateAnswer;
    bool cancel;
};

struct Script
{
    bool unattended = false;
    bool active = false;
    std::deque<QString> answers;
    QList<Shown> shown;
};

// Function-local static, built on first use and kept until the program ends. It has no lock, so
// the dialogs and the script calls belong on one thread.
Script &script()
{
    static Script s;
    return s;
}

void record(Shown shown)
{
    auto &list = script().shown;
    list.append(std::move(shown));
    // Drops from the front, so the 101st dialog pushes out the first.
    while (list.size() > 100)
        list.removeFirst();
}

// Texts use a carriage return as their line break; the box wants line feeds.
QString displayText(const QString &text)
{
    return Languages::forDisplay(text);
}

// A dialog nobody can answer goes to standard error.
void writeUnattended(const Form &form, const QString &message, const QString &explanation)
{
    QString text = QString::fromLatin1(form.name) + QStringLiteral(": ") + displayText(message);
    if (!explanation.isEmpty())
        text += u'\n' + displayText(explanation);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Checks unattended before scripting, so queued answers stay untouched while nobody is there. The
// unattended branch also returns before the main window is covered, whereas a scripted dialog
// still covers it.
QString run(const Form &form, const QString &message, const QString &explanation)
{
    if (script().unattended) {
        writeUnattended(form, message, explanation);
        record(Shown{QString::fromLatin1(form.name), message, explanation, {}, {}});
        return {};
    }

    // Cover the main window before anything of the dialog is set or shown;
    // the main window removes the cover itself when it becomes active again.
    MainWindowLink::hideMe(true);

    const QString action = form.question ? captionYes() : QStringLiteral("OK");
    const QString cancel = form.cancel ? captionCancel() : QString();

    Shown shown;
    shown.form = QString::fromLatin1(form.name);
    shown.message = message;
    shown.explanation = explanation;
    shown.buttons << action;
    if (!form.alternate.isEmpty())
        shown.buttons << form.alternate;
    if (form.cancel)
        shown.buttons << cancel;

    Script &s = script();
    if (s.active) {
        QString answer;
        // The answer leaves the queue even if this form then refuses it. With "no" and "yes"
        // queued, Delete consumes "no" and answers the empty text, and the next question gets
        // "yes".
        if (form.question && !s.answers.empty()) {
            answer = s.answers.front();
            s.answers.pop_front();
        }
        if (form.question) {
            const bool possible = answer == QLatin1String("yes")
                                  || (form.cancel && answer == QLatin1String("cancel"))
                                  || (!form.alternate.isEmpty() && answer == form.alternateAnswer);
            if (!possible)
                answer.clear();
        }
        shown.answer = answer;
        record(shown);
        return answer;
    }

    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    switch (form.icon) {
    case Icon::Note: box.setIcon(QMessageBox::Information); break;
    case Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    QPushButton *actionButton = box.addButton(action, QMessageBox::AcceptRole);
    QPushButton *alternateButton = nullptr;
    QPushButton *cancelButton = nullptr;
    if (form.cancel)
        cancelButton = box.addButton(cancel, QMessageBox::RejectRole);
    if (!form.alternate.isEmpty())
        alternateButton = box.addButton(form.alternate, QMessageBox::DestructiveRole);
    box.setDefaultButton(actionButton);
    // Escape or closing the box counts as the cancel button where there is one, so a question then
    // answers "cancel"; an information box falls back to its OK button.
    if (cancelButton)
        box.setEscapeButton(cancelButton);
    else
        box.setEscapeButton(actionButton);
    box.setText(displayText(message));
    if (!explanation.isEmpty())
        box.setInformativeText(displayText(explanation));
    box.exec();

    QString answer;
    // Compares button pointers, not captions, since captions change with the language. A null
    // clicked button leaves the answer empty.
    const QAbstractButton *clicked = box.clickedButton();
    if (form.question && clicked) {
        if (clicked == actionButton)
            answer = QStringLiteral("yes");
        else if (alternateButton && clicked == alternateButton)
            answer = form.alternateAnswer;
        else if (cancelButton && clicked == cancelButton)
            answer = QStringLiteral("cancel");
    }
    // Recorded only after the box has closed, so a dialog still open is not yet in the list.
    shown.answer = answer;
    record(shown);
    return answer;
}

void inform(const char *name, Icon icon, const QString &message, const QString &explanation)
{
    run(Form{name, icon, false, {}, {}, false}, message, explanation);
}

} // namespace

void Info(const QString &message, const QString &explanation)
{
    inform("Info", Icon::Note, message, explanation);
}

void Warning(const QString &message, const QString &explanation)
{
    inform("Warning", Icon::Caution, message, explanation);
}

void Error(const QString &message, const QString &explanation)
{
    inform("Error", Icon::Caution, message, explanation);
}

QString Delete(const QString &message, const QString &explanation)
{
    return run(Form{"Delete", Icon::Stop, true, {}, {}, true}, message, explanation);
}

QString Ask(const QString &message, const QString &explanation)
{
    return run(Form{"Ask", Icon::Caution, true, captionNo(), QStringLiteral("no"), true}, message,
               explanation);
}

// The alternate button answers "display" here, so "no" is not a possible answer.
QString AskDuplicate(const QString &message, const QString &explanation)
{
    return run(Form{"AskDuplicate", Icon::Caution, true, captionDisplay(), QStringLiteral("display"),
                    true},
               message, explanation);
}

// Has the same buttons and answers as Delete and differs in the icon and the recorded name.
QString Ask2(const QString &message, const QString &explanation)
{
    return run(Form{"Ask2", Icon::Caution, true, {}, {}, true}, message, explanation);
}

void setUnattended(bool unattended)
{
    script().unattended = unattended;
}

bool isUnattended()
{
    return script().unattended;
}

// Appends behind answers still waiting. An empty list also turns scripting on, and with nothing
// queued every question then answers the empty text.
void queueAnswers(const QStringList &answers)
{
    Script &s = script();
    s.active = true;
    for (const QString &a : answers)
        s.answers.push_back(a);
}

int pendingAnswers()
{
    return static_cast<int>(script().answers.size());
}

// Leaves the unattended flag as it is; only setUnattended changes that.
void resetScript()
{
    Script &s = script();
    s.active = false;
    s.answers.clear();
    s.shown.clear();
}

bool isScripted()
{
    return script().active;
}

QList<Shown> shownDialogs()
{
    return script().shown;
}

void clearShownDialogs()
{
    script().shown.clear();
}

} // namespace KtMsgDialog
