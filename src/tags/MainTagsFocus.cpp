// The entry form's tag field as the form's other fields, the memos and
// the suggestions reach it.

#include "mainwindow/Main.h"

#include "tags/KtTags.h"

void Main::SubTagsClearFocus()
{
    if (KtTags1)
        KtTags1->ClearFocus();
}

// Null while there is no tag field.
QWidget *Main::SubTagsWidget() const
{
    return KtTags1;
}

QString Main::SubTagsValue() const
{
    return KtTags1 ? KtTags1->Value() : QString();
}

void Main::SubTagsSetValue(const QString &tagText)
{
    if (KtTags1)
        KtTags1->setValue(tagText);
}

QStringList Main::SubTagsItems() const
{
    return KtTags1 ? KtTags1->model().TagsItems : QStringList();
}

void Main::SubTagsReplace(const QStringList &tags)
{
    if (!KtTags1)
        return;
    // The old tags have to go first: the loop adds, so without this call the new tags would join
    // the ones already shown.
    KtTags1->DeleteAllTag();
    for (const QString &tag : tags)
        KtTags1->AddTag(tag);
}

// The unfinished entry comes from the model, apart from the finished tags that SubTagsItems gives.
QString Main::SubTagsTyped() const
{
    return KtTags1 ? KtTags1->model().newItem : QString();
}

void Main::SubTagsFocus()
{
    if (KtTags1)
        KtTags1->SetFocus();
}
