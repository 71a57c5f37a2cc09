// What the main window holds of the shared services: its rename bubble.

#include "mainwindow/Main.h"

#include "app/KtRename.h"

KtRename *Main::makeKtRename1()
{
    // Hidden at its design place until its PopUp places it; it takes the
    // focus when shown, never by Tab.
    auto *bubble = designed(new KtRename);
    bubble->setFocusPolicy(Qt::ClickFocus);
    bubble->setAlphaValue(40);
    bubble->arrowPos = 0;
    bubble->myClose = false;
    bubble->myID = -1;
    bubble->newName.clear();
    return bubble;
}
