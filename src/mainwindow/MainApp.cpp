// What the main window holds of the shared services: its rename bubble.

#include "mainwindow/Main.h"

#include "app/KtRename.h"

KtRename *Main::makeKtRename1()
{
    auto *bubble = new KtRename(this);
    bubble->setObjectName(QStringLiteral("KtRename1"));
    bubble->setGeometry(144, 71, 260, 90);
    bubble->hide();
    return bubble;
}
