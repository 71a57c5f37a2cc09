// Stand-ins for what the document list needs of later parts of the window:
// the preview pane's refresh (the selection handler's stand-in is in
// MainList.cpp, beside the amounts it reads). The folder
// that builds one moves it into its own section and deletes the stand-in.

#include "mainwindow/Main.h"

#include "doclist/KtListBox.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QLabel>

// The preview pane shows no page yet.
void Main::SubReadPreview()
{
    if (TextPage)
        TextPage->setText(Languages::Cons_Page() + QStringLiteral(" 0/0"));
    if (TextPageView)
        TextPageView->setText(Languages::Cons_Page() + QStringLiteral(" 0/0"));
}
