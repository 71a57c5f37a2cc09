// The tag field as the suggestion popup reaches it: a chosen tag, a key
// typed in the popup's list, and the focus given back to the field.

#include "mainwindow/Main.h"

#include "tags/KtTags.h"

bool Main::SubTagsAddTag(const QString &tag)
{
    return KtTags1 && KtTags1->AddTag(tag);
}

void Main::SubTagsAddKey(const QString &key)
{
    if (KtTags1)
        KtTags1->AddKey(key);
}

void Main::SubTagsSetFocus()
{
    if (KtTags1)
        KtTags1->SetFocus();
}
