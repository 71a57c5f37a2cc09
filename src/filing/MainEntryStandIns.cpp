// Handlers of the entry form, the filing and the page list that the main
// window's design binds, with the answer an unhandled event gives, until
// those parts build them.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "texts/SharedTexts.h"

#include <QStackedWidget>

// ---- filing, the least the entry form needs until filing builds it

bool Main::SubCheckBeforeAdd()
{
    return true;
}

bool Main::SubAddToDB()
{
    return false;
}

bool Main::SubSaveToDB()
{
    return false;
}

void Main::SubClearInputFields(bool)
{
    DataNotSaved = false;
}

void Main::SubAddCancel()
{
    if (DataNotSaved && KtMsgDialog::Ask(Languages::Cons_CancelAdd(), Languages::Cons_CancelAddMsg()) != QLatin1String("no"))
        return;
    RecordGroup = false;
    DataNotSaved = false;
    if (KtCheckNoFile)
        KtCheckNoFile->setValue(false);
    MainPage->setCurrentIndex(0);
}
