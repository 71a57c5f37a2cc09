// The tag field's text as other folders of the main window read it.

#include "mainwindow/Main.h"

#include "tags/KtTags.h"

QString Main::SubTagsValue() const
{
    return KtTags1 ? KtTags1->Value() : QString();
}
