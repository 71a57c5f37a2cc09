// The tag field as the suggestion popup reaches it: a chosen tag and a key
// typed in the popup's list.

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
