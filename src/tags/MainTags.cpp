// What the main window holds of the tags: the entry form's tag field.

#include "mainwindow/Main.h"

#include "tags/KtTags.h"

KtTags *Main::makeKtTags1()
{
    // Transparent, no background of its own; Tab is not typed into it.
    auto *tags = designed(new KtTags);
    tags->newItem.clear();
    tags->newRefresh = false;
    tags->WinHeight = 0;
    connect(tags, &KtTags::Resizing, this, [this, tags]() { KtTags1_Resizing(tags); });
    connect(tags, &KtTags::GotFocus, this, [this, tags]() { KtTags1_GotFocus(tags); });
    connect(tags, &KtTags::TextChange, this, [this, tags](const QString &text) { KtTags1_TextChange(tags, text); });
    tags->KeyDown = [this, tags](const QString &key) { return KtTags1_KeyDown(tags, key); };
    connect(tags, &KtTags::ContextualMenu, this, [this, tags]() { KtTags1_ContextualMenu(tags); });
    tags->ActiveColor = [this, tags](QColor &colour) { KtTags1_ActiveColor(tags, colour); };
    connect(tags, &KtTags::MouseClick, this, [this, tags](int x, int y) { KtTags1_MouseClick(tags, x, y); });
    connect(tags, &KtTags::LostFocus, this, [this, tags]() { KtTags1_LostFocus(tags); });
    return tags;
}
