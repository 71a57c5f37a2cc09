// Handlers of the entry form, the filing and the page list that the main
// window's design binds, with the answer an unhandled event gives, until
// those parts build them.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "texts/SharedTexts.h"

#include <QStackedWidget>

// ---- the form

void Main::KtSearchResult1_ItemSelected(KtSearchResult *, const QString &, bool)
{
}

void Main::KtSearchResult1_Tab(KtSearchResult *)
{
}

void Main::KtSearchResult1_LostFocus(KtSearchResult *)
{
}

bool Main::KtSearchResult1_KeyDown(KtSearchResult *, const QString &)
{
    return false;
}


// ---- the import area

void Main::SwitchDataAnalysis_ActiveColor(KtSwitch *, QColor &)
{
}
