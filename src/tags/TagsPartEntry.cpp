// The entry form's tag field: the suggestion popup
// under it (which keys it takes, following the field as it grows), its
// menu to paste or remove tags, its accent colour, and the form's marks of
// a change by hand.

#include "tags/TagsPart.h"

#include "controls/KeyCodes.h"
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

} // namespace

void TagsPart::KtTags1_GotFocus(KtTags *tags)
{
    if (m_links.fieldType() != kTags) {
        m_links.setFieldType(kTags);
        m_links.placePopup(tags);
    }
    m_links.searchField(true);
}

void TagsPart::KtTags1_Resizing(KtTags *tags)
{
    m_links.resizeForm();
    // The popup hangs one pixel under the growing field.
    if (m_links.fieldType() == kTags)
        m_links.hangPopupUnder(tags);
}

int TagsPart::tagFieldTop() const
{
    return KtTags1 ? KtTags1->y() : 0;
}

int TagsPart::tagFieldHeight() const
{
    return KtTags1 ? KtTags1->height() : 29;
}

bool TagsPart::KtTags1_KeyDown(KtTags *tags, const QString &key)
{
    if (key.isEmpty())
        return false;
    const ushort code = key.at(0).unicode();
    TagEntryModel &m = tags->model();
    if (!m_links.suggestionsShown()) {
        // Escape on an empty entry leaves the field for the company.
        if (code == Keys::Escape && m.newItem.isEmpty()) {
            tags->ClearFocus();
            m_links.focusCompany(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }

    switch (code) {
    case Keys::Up:
    case Keys::Down: {
        m_links.stepSuggestion(code);
        return true;
    }
    case Keys::Return:
    case Keys::Enter: {
        const QString before = tags->Value();
        if (const std::optional<QString> chosen = m_links.chosenSuggestion()) {
            tags->AddTag(*chosen);
            tags->setNewItem(QString());
            m_links.searchField(false);
        } else {
            // A suggestion equal but for its letter case gives its case.
            const QString typed = SuggestionKeys::adoptCase(m.newItem, m_links.suggestions());
            const bool added = tags->AddTag(typed);
            tags->setNewItem(QString());
            if (added)
                m_links.searchField(false);
        }
        if (tags->Value() != before)
            KtTags1_ValueChange(tags);
        return true;
    }
    case Keys::Tab: {
        if (m_links.shiftHeld())
            return false;
        const QString chosen = m_links.chosenSuggestion().value_or(QString());
        m_links.hideSuggestions();
        tags->setNewItem(QString());
        if (!chosen.isEmpty()) {
            const QString before = tags->Value();
            tags->AddTag(chosen);
            if (tags->Value() != before)
                KtTags1_ValueChange(tags);
        }
        m_links.focusCompany(Qt::TabFocusReason);
        return true;
    }
    case Keys::Escape:
        if (!m.newItem.isEmpty())
            return false;
        m_links.hideSuggestions();
        return true;
    default:
        return false;
    }
}

void TagsPart::KtTags1_ContextualMenu(KtTags *tags)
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
        m_links.changedByHand(tags);
    } else if (tag == QLatin1String("Del")) {
        for (int i = tags->model().count() - 1; i >= 0; --i) {
            if (tags->model().TagsSelected.value(i))
                tags->RemoveTag(i);
        }
        KtTags1_ValueChange(tags);
    }
    tags->repaint();
}

void TagsPart::KtTags1_TextChange(KtTags *tags, const QString &)
{
    m_links.searchField(false);
    m_links.changedByHand(tags);
}

void TagsPart::KtTags1_ValueChange(KtTags *tags)
{
    // Tags chosen, pasted into a tag, removed or typed count as a hand
    // change, so that a later suggestion leaves them alone.
    m_links.changedByHand(tags);
}

void TagsPart::KtTags1_ActiveColor(KtTags *, QColor &colour)
{
    const QColor accent = m_links.accentColor();
    if (accent.isValid())
        colour = accent;
}

void TagsPart::KtTags1_MouseClick(KtTags *tags, int, int)
{
    tags->SetFocus();
    m_links.searchField(true);
}

void TagsPart::KtTags1_LostFocus(KtTags *tags)
{
    // Into the popup's list, the typed text and edit mode stay.
    if (!m_links.suggestionsShown())
        tags->ClearFocus();
}
