// Every push button, check box, radio button and pop-up of the program's
// windows and dialogs shows its whole text, in French, English and German:
// the text's width in the control's font fits the room the style gives it
// (a push button's contents, the text beside a box, the pop-up's text field
// for each of its rows).

#include "TempHome.h"

#include "app/KtMsgDialog.h"
#include "app/WinAbout.h"
#include "databases/WinAddDB.h"
#include "databases/WinDBPath.h"
#include "databases/WinDBpathError.h"
#include "databases/WinSQL.h"
#include "databases/WinSync.h"
#include "filing/KtMsgInfo.h"
#include "mainwindow/MainWindow.h"
#include "output/PageSetupDialog.h"
#include "output/WinExport.h"
#include "output/WinPrint.h"
#include "platform/AppFolders.h"
#include "prefs/PrefsPart.h"
#include "prefs/WinPrefs.h"
#include "tags/TagsPart.h"
#include "tags/WinAddFolder.h"
#include "tags/WinTags.h"
#include "texts/Languages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The text as drawn: a mnemonic's "&" takes no room, "&&" is one "&".
QString shownText(QString text)
{
    // The doubled ampersands are parked as a control character before the single ones are removed,
    // or both halves of a pair would be lost. "R&&D" becomes "R&D", and "&Save" becomes "Save".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Builds the style option from the button's public properties, so the style can be asked for the
// same rectangles it uses for this button. Check boxes and radio buttons get the common part only.
QStyleOptionButton buttonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // These features can change how much room a style leaves for the contents, for instance for a
    // menu arrow, so they must be set before the rectangle is asked for.
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->menu())
            option.features |= QStyleOptionButton::HasMenu;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return option;
}

// One text that does not fit its control, described for the failure.
QString misfit(const QWidget *w, const QString &text, int needed, int room)
{
    QString window = w->window()->objectName();
    if (window.isEmpty())
        window = QString::fromLatin1(w->window()->metaObject()->className());
    // The first call fills the three texts in one pass; each later one takes the lowest marker
    // left, so needed goes to %4 and room to %5.
    return QStringLiteral("%1/%2 \"%3\": %4 px of text in %5 px").arg(window, w->objectName(), text).arg(needed).arg(room);
}

// The texts under root that are wider than their room.
QStringList misfits(QWidget *root)
{
    // Collects one line per text that is too wide, so one run reports them all rather than
    // stopping at the first.
    QStringList out;
    const auto checkButton = [&out](QAbstractButton *button, QStyle::SubElement contents, int extra) {
        const QString text = shownText(button->text());
        // A button with an icon alone has no text that could be cut off.
        if (text.isEmpty())
            return;
        const QStyleOptionButton option = buttonOption(button);
        const int room = button->style()->subElementRect(contents, &option, button).width();
        int needed = button->fontMetrics().horizontalAdvance(text) + extra;
        // An icon shares the contents rectangle with the text, so its width and a gap of 4 are
        // added. A text of 60 with an icon of 16 needs 80: a room of 80 passes, 79 is reported.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (needed > room)
            out << misfit(button, text, needed, room);
    };
    // The search goes through all levels below root and includes hidden children, so pages not
    // currently showing are measured too. Other kinds of button, such as tool buttons, match none
    // of the casts and are passed over.
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QPushButton *>(button))
            checkButton(button, QStyle::SE_PushButtonContents, 0);
        else if (qobject_cast<QCheckBox *>(button))
            checkButton(button, QStyle::SE_CheckBoxContents, 0);
        else if (qobject_cast<QRadioButton *>(button))
            checkButton(button, QStyle::SE_RadioButtonContents, 0);
    }
    for (QComboBox *popup : root->findChildren<QComboBox *>()) {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        // Editable and frame both bear on the edit field's rectangle, so they are copied before
        // the style is asked.
        option.editable = popup->isEditable();
        option.frame = popup->hasFrame();
        option.currentText = popup->currentText();
        // The room depends on the control and not on the row, so it is measured once for all its
        // rows.
        const int room =
            popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup).width();
        // Any row may become the current one, so each is measured and not just the one selected
        // now.
        for (int row = 0; row < popup->count(); ++row) {
            const QString text = popup->itemText(row);
            // Separators and blank rows have no text to measure.
            if (text.isEmpty())
                continue;
            int needed = popup->fontMetrics().horizontalAdvance(text);
            if (!popup->itemIcon(row).isNull())
                needed += popup->iconSize().width() + 4;
            if (needed > room)
                out << misfit(popup, text, needed, room);
        }
    }
    return out;
}

// Shows a window as the user sees it (styled, placed) and answers what
// does not fit in it.
QStringList shownMisfits(QWidget *window)
{
    // The order matters: showing and polishing settle fonts and style, the event pass lets pending
    // layout work finish, and only then are widths meaningful.
    window->show();
    window->ensurePolished();
    // Showing a window does not polish children that stay hidden, yet they are measured as well,
    // so each is polished here.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->ensurePolished();
    QCoreApplication::processEvents();
    return misfits(window);
}

// Puts the language and the dialog script back after the test, since both are reached through
// static calls and would carry over into later tests.
class ControlTextFitTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        Languages::setLanguage(QString());
        KtMsgDialog::resetScript();
        // The base goes last, so the temporary home is still in place while the settings above are
        // undone.
        TempHomeTest::TearDown();
    }
};

} // namespace

TEST_F(ControlTextFitTest, EveryButtonAndPopupShowsItsWholeTextInEveryLanguage)
{
    ASSERT_TRUE(AppFolders::ensure());
    for (const char *language : {"FR", "EN", "DE"}) {
        SCOPED_TRACE(language);
        // Set before any window of this round is made, so that texts filled in during construction
        // are already in this language.
        Languages::setLanguage(QString::fromLatin1(language));
        KtMsgDialog::queueAnswers({});
        // Declared outside the inner block, so the findings outlive the windows and are judged
        // after these are gone.
        QStringList found;
        {
            // Made first and so destroyed last: the dialogs below are given its state, links and
            // tags, and must go before it.
            auto main = MainWindow::make();
            found << shownMisfits(main.get());

            WinPrefs prefs(main->state, main->prefs()->links());
            found << shownMisfits(&prefs);

            // Both pages of the export window: its choices, and the end.
            WinExport exporting;
            WinExport::Source source;
            source.company = main->Var_Company;
            source.reference = main->Var_Reference;
            source.category = main->Var_Category;
            exporting.Event_Open(source);
            found << shownMisfits(&exporting);

            // The context holds the addresses of db and fit, so both are declared ahead of the
            // print window and outlive it.
            Database db;
            bool fit = false;
            WinPrint::Context context;
            context.documentIds = {QStringLiteral("1")};
            context.db = &db;
            context.autoFitToPrint = &fit;
            context.appPath = home.path();
            context.printFolder = home.path();
            WinPrint printing(context);
            found << shownMisfits(&printing);

            PageSetupDialog pageSetup({QStringLiteral("Bureau")});
            found << shownMisfits(&pageSetup);

            WinSync sync;
            found << shownMisfits(&sync);
            WinDBPath dbPath;
            found << shownMisfits(&dbPath);
            // These three are reached through instance() and are not locals, so the end of the
            // block does not remove them; they are closed by hand below.
            found << shownMisfits(WinDBpathError::instance());
            found << shownMisfits(WinAddDB::instance());
            found << shownMisfits(WinSQL::instance());
            WinTags tags(main->tags());
            found << shownMisfits(&tags);
            WinAddFolder folder(main->tags());
            found << shownMisfits(&folder);
            WinAbout about;
            found << shownMisfits(&about);
            KtMsgInfo info(main.get());
            found << shownMisfits(&info);

            // The casts give the three pointers one common type, which the braced list needs for
            // the loop to compile.
            for (QWidget *w : {static_cast<QWidget *>(WinDBpathError::instance()),
                               static_cast<QWidget *>(WinAddDB::instance()), static_cast<QWidget *>(WinSQL::instance())})
                w->close();
            prefs.close();
        }
        // Deletions asked for with deleteLater are not carried out by processEvents outside a
        // running event loop. Delivering them here, for every receiver, keeps leftovers of one
        // language out of the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
    }
}
