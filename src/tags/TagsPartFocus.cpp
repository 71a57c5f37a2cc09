// The entry form's tag field as the form's other fields, the memos and
// the suggestions reach it: its value and tags, typing and focus, and a
// chosen tag and a key typed in the suggestion popup's list.

#include "tags/TagsPart.h"

#include "platform/ModeTimer.h"
#include "tags/KtTags.h"

void TagsPart::SubTagsClearFocus()
{
    if (KtTags1)
        KtTags1->ClearFocus();
}

QWidget *TagsPart::SubTagsWidget() const
{
    return KtTags1;
}

QString TagsPart::SubTagsValue() const
{
    return KtTags1 ? KtTags1->Value() : QString();
}

void TagsPart::SubTagsSetValue(const QString &tagText)
{
    if (KtTags1)
        KtTags1->setValue(tagText);
}

QStringList TagsPart::SubTagsItems() const
{
    return KtTags1 ? KtTags1->model().TagsItems : QStringList();
}

void TagsPart::SubTagsReplace(const QStringList &tags)
{
    if (!KtTags1)
        return;
    KtTags1->DeleteAllTag();
    for (const QString &tag : tags)
        KtTags1->AddTag(tag);
}

QString TagsPart::SubTagsTyped() const
{
    return KtTags1 ? KtTags1->model().newItem : QString();
}

void TagsPart::SubTagsFocus()
{
    if (KtTags1)
        KtTags1->SetFocus();
}
bool TagsPart::SubTagsAddTag(const QString &tag)
{
    return KtTags1 && KtTags1->AddTag(tag);
}

void TagsPart::SubTagsDeleteAll()
{
    if (KtTags1)
        KtTags1->DeleteAllTag();
}

void TagsPart::SubTagsAddKey(const QString &key)
{
    if (KtTags1)
        KtTags1->AddKey(key);
}

void TagsPart::openAddBookLater()
{
    if (TimerOpenWinAddFolder)
        TimerOpenWinAddFolder->setRunMode(ModeTimer::Single);
}

void TagsPart::SubTagsClear()
{
    if (KtTags1)
        KtTags1->DeleteAllTag();
}
