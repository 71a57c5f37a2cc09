// Main window methods of the entry form's tag field: the suggestion popup
// under it (which keys it takes, following the field as it grows), its
// menu to paste or remove tags, its accent colour, and the form's marks of
// a change by hand.

#include "mainwindow/Main.h"

#include "controls/KeyCodes.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "controls/SuggestionKeys.h"
#include "tags/KtTags.h"
#include "texts/SharedTexts.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {

const QString kTags = QStringLiteral("Tags");

QStringList rowsOf(const KtSearchResult *popup)
{
    QStringList rows;
    for (int i = 0; i < popup->ListCount(); ++i)
        rows << popup->List(i);
    return rows;
}

} // namespace

void Main::KtTags1_GotFocus(KtTags *tags)
{
    if (FieldType != kTags) {
        FieldType = kTags;
        SubPlacePopup(tags);
    }
    SubSearchField(true);
}

void Main::KtTags1_Resizing(KtTags *tags)
{
    SubResize();
    // The popup hangs one pixel under the growing field.
    QWidget *frame = KtSearchResult1->parentWidget();
    if (FieldType == kTags && frame) {
        const QPoint under = frame->mapFromGlobal(tags->mapToGlobal(QPoint(0, tags->height() + 1)));
        KtSearchResult1->move(KtSearchResult1->x(), under.y());
    }
}

bool Main::KtTags1_KeyDown(KtTags *tags, const QString &key)
{
    if (key.isEmpty())
        return false;
    const ushort code = key.at(0).unicode();
    TagEntryModel &m = tags->model();
    KtSearchResult *popup = KtSearchResult1;

    if (popup->isHidden()) {
        // Escape on an empty entry leaves the field for the company.
        if (code == Keys::Escape && m.newItem.isEmpty()) {
            tags->ClearFocus();
            FieldCompany->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }

    switch (code) {
    case Keys::Up:
    case Keys::Down: {
        const SuggestionKeys::PopupKey k =
            SuggestionKeys::popupKey(code, false, popup->ListCount(), popup->ListIndex());
        popup->setListIndex(k.listIndex);
        return true;
    }
    case Keys::Return:
    case Keys::Enter: {
        const QString before = tags->Value();
        if (popup->ListIndex() >= 0) {
            tags->AddTag(popup->List(popup->ListIndex()));
            tags->setNewItem(QString());
            SubSearchField(false);
        } else {
            // A suggestion equal but for its letter case gives its case.
            const QString typed = SuggestionKeys::adoptCase(m.newItem, rowsOf(popup));
            const bool added = tags->AddTag(typed);
            tags->setNewItem(QString());
            if (added)
                SubSearchField(false);
        }
        if (tags->Value() != before)
            KtTags1_ValueChange(tags);
        return true;
    }
    case Keys::Tab: {
        if (SubShiftHeld())
            return false;
        const QString chosen = popup->ListIndex() >= 0 ? popup->List(popup->ListIndex()) : QString();
        popup->Hide();
        tags->setNewItem(QString());
        if (!chosen.isEmpty()) {
            const QString before = tags->Value();
            tags->AddTag(chosen);
            if (tags->Value() != before)
                KtTags1_ValueChange(tags);
        }
        FieldCompany->setFocus(Qt::TabFocusReason);
        return true;
    }
    case Keys::Escape:
        if (!m.newItem.isEmpty())
            return false;
        popup->Hide();
        return true;
    default:
        return false;
    }
}

void Main::KtTags1_ContextualMenu(KtTags *tags)
{
    QMenu menu;
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    if (clip && clip->hasText())
        menu.addAction(Languages::Cons_Paste())->setData(QStringLiteral("Paste"));
    const TagEntryModel &m = tags->model();
    if (std::any_of(m.TagsSelected.cbegin(), m.TagsSelected.cend(), [](bool on) { return on; }))
        menu.addAction(Languages::Cons_Delete())->setData(QStringLiteral("Del"));
    QAction *chosen = TagsMenuChooser ? TagsMenuChooser(&menu) : menu.exec(QCursor::pos());
    const QString tag = chosen ? chosen->data().toString() : QString();
    if (tag == QLatin1String("Paste")) {
        // The clipboard's text takes the place of what was typed.
        tags->setNewItem(KtTags::CleanField(QGuiApplication::clipboard()->text()));
        SubChangedByHand(tags);
    } else if (tag == QLatin1String("Del")) {
        for (int i = tags->model().count() - 1; i >= 0; --i) {
            if (tags->model().TagsSelected.value(i))
                tags->RemoveTag(i);
        }
        KtTags1_ValueChange(tags);
    }
    tags->repaint();
}

void Main::KtTags1_TextChange(KtTags *tags, const QString &)
{
    SubSearchField(false);
    SubChangedByHand(tags);
}

void Main::KtTags1_ValueChange(KtTags *tags)
{
    // Tags chosen, pasted into a tag, removed or typed count as a hand
    // change, so that a later suggestion leaves them alone.
    SubChangedByHand(tags);
}

void Main::KtTags1_ActiveColor(KtTags *, QColor &colour)
{
    if (myAccentColor.isValid())
        colour = myAccentColor;
}

void Main::KtTags1_MouseClick(KtTags *tags, int, int)
{
    tags->SetFocus();
    SubSearchField(true);
}

void Main::KtTags1_LostFocus(KtTags *tags)
{
    // Into the popup's list, the typed text and edit mode stay.
    if (KtSearchResult1->isHidden())
        tags->ClearFocus();
}
