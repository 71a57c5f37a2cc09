// What the main window does with the suggestions: the company suggestion
// for the selected page, the filling of the form from a company's
// documents, and the popup of values filed before while the user types.
// The entry form's controls are reached through SuggestionForm.

#include "textindex/TextIndexPart.h"

#include "app/WindowState.h"

#include "app/DocumentId.h"
#include "app/KtModuleText.h"
#include "filing/EntryForm.h"
#include "doclist/ListReader.h"
#include "platform/ModeTimer.h"

#include <QStackedWidget>

#include <memory>
#include <optional>
#include "textindex/CompanyFill.h"
#include "textindex/CompanySuggester.h"
#include "textindex/KtExtractOCR.h"
#include "textindex/SuggestionForm.h"
#include "textindex/TypingSuggestions.h"

using Field = SuggestionForm::Field;

void TextIndexPart::SubArchiveChanged()
{
    if (m_companySuggester)
        m_companySuggester->invalidate();
}

CompanySuggester *TextIndexPart::companySuggester()
{
    if (!m_companySuggester) {
        m_companySuggester = std::make_shared<CompanySuggester>();
        m_companySuggester->wake = [this]() { SubSuggestionIndexReady(); };
    }
    return m_companySuggester.get();
}

void TextIndexPart::SubSuggestionIndexReady()
{
    if (!SuggestionWaiting)
        return;
    SuggestionWaiting = false;
    SubTextBusy(!KtExtractOCR1->queuedPaths().isEmpty());
    // What the user typed meanwhile wins over the late suggestion.
    if (m_state.DataNotSaved.isSet() || m_links.currentPage() != 2)
        return;
    TimerAutoComplete->setRunMode(ModeTimer::Single);
}

void TextIndexPart::TimerAutoComplete_Action()
{
    // Unsaved typing survives a run that left the form alone.
    if (SubAutoCompleteSupplier())
        m_state.DataNotSaved.set(false);
    TimerAutoComplete->setRunMode(ModeTimer::Off);
}

bool TextIndexPart::SubAutoCompleteSupplier()
{
    SuggestionForm *form = suggestionForm();
    const QString path = form->selectedPagePath();
    if (path.isEmpty() || m_state.RecordEdit || m_state.FileNameEdit || m_state.DataManuelChanged
        || m_links.typingWithoutPage())
        return false;
    form->clearInputFields();
    // The form emptied for this page takes no fill still asked for another.
    m_links.listReadCancel(ListReader::CompanyFill);

    // What was typed for this page before comes back first.
    if (form->restoreMemo(path)) {
        m_links.hideSuggestions();
        form->focus(form->text(Field::Reference).isEmpty() ? Field::Company : Field::Reference);
        return true;
    }
    if (form->selectedPageSource() == QLatin1String("CACHE") || !m_links.dataAnalysis())
        return true;
    if (m_links.lastAnalysedPage() == path)
        return true;
    // The indexes are built in the background after the archive changed:
    // the suggestion waits for them, with the form emptied, and runs again
    // when they are handed over.
    SuggestionWaiting = m_state.db.isOpen() && !companySuggester()->ready(m_state.db);
    if (SuggestionWaiting) {
        SubTextBusy(true);
        return true;
    }
    // The window never waits for a page's text (the PDF worker may take up
    // to its deadline for it): one not read yet is queued, and the
    // suggestion runs again when it comes (KtExtractOCR1_Finish).
    const QString text = m_state.DicScanPath.value(path);
    if (text.isEmpty() && !m_textsRead.contains(path)) {
        if (!m_state.DicScanPath.contains(path))
            m_state.DicScanPath.insert(path, QString());
        if (!KtExtractOCR1->queuedPaths().contains(path))
            KtExtractOCR1->AddFile(path);
        m_suggestionWaitsFor = path;
        SubTextBusy(true);
        return true;
    }
    m_links.setLastAnalysedPage(path);
    const CompanySuggestion::Outcome out = companySuggester()->suggest(m_state.db, text);

    // The candidates serve the company field: it is made the current field
    // before the popup shows, so its focus handler keeps the popup.
    auto showUnderCompany = [&](const QStringList &rows) {
        m_state.FieldType = FieldTypes::Company;
        const QRect field = form->geometry(Field::Company);
        m_links.showCandidatesUnder(field, rows);
    };
    switch (out.kind) {
    case CompanySuggestion::Outcome::Kind::Popup:
        if (out.popup.isEmpty())
            m_links.hideSuggestions();
        else
            showUnderCompany(out.popup);
        break;
    case CompanySuggestion::Outcome::Kind::FallbackPopup:
        showUnderCompany(out.popup);
        form->focus(Field::Company);
        break;
    case CompanySuggestion::Outcome::Kind::Company:
        form->setText(Field::Company, out.company);
        m_state.DataManuelChanged = false;
        SubAutoCompleteCategory(out.documentId > 0 ? QString::number(out.documentId) : QString());
        m_links.hideSuggestions();
        form->focus(Field::Reference);
        break;
    case CompanySuggestion::Outcome::Kind::Nothing:
        form->setText(Field::Category, QString());
        form->focus(Field::Company);
        break;
    }
    m_state.DataManuelChanged = false;
    return true;
}

namespace {

// The fields the company's documents fill, as the form holds them.
struct FilledFields
{
    QString reference, book, category, warrantyMonths;
    QStringList tags;
    bool warranty = false;

    bool operator==(const FilledFields &) const = default;
    static FilledFields of(const SuggestionForm &form)
    {
        return {form.text(Field::Reference), form.book(),         form.text(Field::Category),
                form.text(Field::Warranty),  form.tags(),         form.warranty()};
    }
};

// Writes what the company's documents give into the form: the reference
// only when none was typed (referenceTyped). For an answer that comes
// late, asked holds the fields as they were when it was asked: a field
// changed since (typed by the user) keeps what it holds now.
void fillFromLatest(SuggestionForm &form, const CompanyFill::Latest &latest, bool referenceTyped,
                    const FilledFields *asked)
{
    const FilledFields now = FilledFields::of(form);
    auto untouched = [&](auto member) { return !asked || now.*member == asked->*member; };
    if (!referenceTyped && untouched(&FilledFields::reference))
        form.setText(Field::Reference, latest.reference);
    if (!latest.book.isEmpty() && untouched(&FilledFields::book))
        form.selectBook(latest.book);
    if (const auto &group = latest.group) {
        if (!group->tags.isEmpty() && untouched(&FilledFields::tags))
            form.setTags(group->tags);
        if (untouched(&FilledFields::category))
            form.setText(Field::Category, group->category);
        if (untouched(&FilledFields::warranty))
            form.setWarranty(group->warranty);
        if (untouched(&FilledFields::warrantyMonths))
            form.setText(Field::Warranty, QString::number(group->warrantyMonths));
    }
}

// The fill from the company's documents on the list's reader: they are
// found along the save date, which passes over every document of a
// company not filed lately, so on a large archive the reader looks while
// the window goes on. The fields are filled when the answer comes, unless
// the company changed meanwhile (a newer fill replaces this one on the
// reader); a field changed meanwhile keeps what it holds. False (nothing
// asked) where the window reads them itself.
bool fillFromCompanyBehind(TextIndexPart &m)
{
    SuggestionForm *form = m.suggestionForm();
    const QString company = form->text(Field::Company).trimmed();
    const QString reference = form->text(Field::Reference).trimmed();
    const FilledFields asked = FilledFields::of(*form);
    auto latest = std::make_shared<CompanyFill::Latest>();
    return m.links().listReadBehind(
        ListReader::CompanyFill,
        [latest, company, reference](Database &reader) {
            *latest = CompanyFill::latest(reader, company, reference);
            return true;
        },
        [&m, latest, company, reference, asked, path = m.state().db.path()](bool ok) {
            SuggestionForm *form = m.suggestionForm();
            if (!m.state().db.isOpen() || m.state().db.path() != path || m.state().AutoCompleteInUse
                || form->text(Field::Company).trimmed() != company)
                return;
            if (!ok)
                *latest = CompanyFill::latest(m.state().db, company, reference);
            // Written as the fill written at once is: no change by hand, and
            // the form no more unsaved than before. Where the user changed
            // a field it fills meanwhile, those changes keep their marks.
            const bool notSaved = m.state().DataNotSaved.isSet(), changed = m.state().DataManuelChanged, typedOnly = m.state().DataManuelTypedOnly;
            const bool typedMeanwhile = !(FilledFields::of(*form) == asked);
            m.state().AutoCompleteInUse = true;
            fillFromLatest(*form, *latest, !reference.isEmpty(), &asked);
            form->storeMemo();
            m.state().AutoCompleteInUse = false;
            m.state().DataNotSaved.set(notSaved);
            if (typedMeanwhile) {
                m.state().DataManuelChanged = changed;
                m.state().DataManuelTypedOnly = typedOnly;
            }
            // The reference written now is selected, as when the field
            // takes the focus with it.
            if (m.links().fieldHasFocus(EntryForm::Field::Reference) && asked.reference != latest->reference
                && form->text(Field::Reference) == latest->reference)
                m.links().focusField(EntryForm::Field::Reference, true);
        });
}

} // namespace

void TextIndexPart::SubAutoCompleteCategory(const QString &id)
{
    SuggestionForm *form = suggestionForm();
    // A fill asked before and not yet answered is older than this one.
    m_links.listReadCancel(ListReader::CompanyFill);
    const bool fill = m_state.db.isOpen() && !m_state.AutoCompleteInUse && !form->text(Field::Company).isEmpty();
    if (fill) {
        m_state.AutoCompleteInUse = true;
        std::optional<CompanyFill::Document> doc;
        if (const std::optional<qint64> number = DocumentId::read(id))
            doc = CompanyFill::document(m_state.db, *number);
        if (doc) {
            form->setText(Field::Reference, doc->reference);
            form->selectBook(doc->book);
            if (!doc->tags.isEmpty())
                form->setTags(doc->tags);
            form->setText(Field::Category, doc->category);
            form->setWarranty(doc->warranty);
            form->setText(Field::Warranty, QString::number(doc->warrantyMonths));
        } else if (!fillFromCompanyBehind(*this)) {
            const QString company = form->text(Field::Company).trimmed();
            const QString reference = form->text(Field::Reference).trimmed();
            fillFromLatest(*form, CompanyFill::latest(m_state.db, company, reference), !reference.isEmpty(), nullptr);
        }
    }
    form->storeMemo();
    // Only the call that raised the flag lowers it.
    if (fill)
        m_state.AutoCompleteInUse = false;
}

namespace {

// The rows the popup offers, as they are placed: nullptr keeps those it
// shows.
void offerRows(TextIndexPart &m, const QStringList *rows, bool show)
{
    SuggestionForm *form = m.suggestionForm();
    const TextIndexPart::Links &popup = m.links();
    // Under the tag field the popup is as high as its tags and never an
    // empty box: a tag nobody used yet is simply typed.
    const bool tags = m.state().FieldType == FieldTypes::Tags;
    popup.fitSuggestionsToRows(tags);
    if (rows)
        popup.setSuggestionRows(*rows);

    const QStringList offered = popup.suggestions();
    if (offered.isEmpty() && (tags || !show)) {
        popup.hideSuggestions();
        return;
    }
    auto placeUnder = [&](Field field) {
        // The popup keeps its left edge and width; its top follows the field.
        popup.hangSuggestionsUnder(form->geometry(field));
    };
    if (m.state().FieldType == FieldTypes::Tags) {
        placeUnder(Field::Tags);
        return;
    }
    const Field field = m.state().FieldType == FieldTypes::Company     ? Field::Company
                        : m.state().FieldType == FieldTypes::Reference ? Field::Reference
                        : m.state().FieldType == FieldTypes::Category  ? Field::Category
                                                    : Field::Tags;
    if (field == Field::Tags) {
        popup.showSuggestions();
        return;
    }
    // Nothing left to offer once the only entry is what the field holds.
    if (offered.size() == 1 && offered.constFirst().compare(form->text(field).trimmed(), Qt::CaseInsensitive) == 0) {
        popup.hideSuggestions();
        return;
    }
    placeUnder(field);
}

// The statement of the archive's values for the text typed in the field
// the type names (the texts taken now); none for a field that offers no
// stored values.
std::optional<TypingSuggestions::Query> storedValuesQuery(const QString &type, SuggestionForm *form)
{
    if (type == FieldTypes::Category)
        return TypingSuggestions::categoriesQuery(form->text(Field::Category));
    if (type == FieldTypes::Company)
        return TypingSuggestions::companiesQuery(form->text(Field::Company));
    if (type == FieldTypes::Reference)
        return TypingSuggestions::referencesQuery(form->text(Field::Company), form->text(Field::Reference));
    return std::nullopt;
}

} // namespace

void TextIndexPart::SubSearchField(bool show)
{
    SuggestionForm *form = suggestionForm();
    if (show && m_links.suggestionsShown() && m_state.FieldType != FieldTypes::Tags) {
        offerRows(*this, nullptr, show);
        return;
    }
    QStringList rows;
    if (m_state.db.isOpen()) {
        if (m_state.FieldType == FieldTypes::Tags) {
            rows = TypingSuggestions::tags(form->knownTags(), form->tags(), form->text(Field::Tags));
        } else if (const auto query = storedValuesQuery(m_state.FieldType, form)) {
            // A pass over every document: on a large archive the list's
            // reader reads the values while the window takes the next key.
            // They are offered when they come, unless a newer key asked
            // again (the reader drops the older answer), the popup was
            // closed or another field took it meanwhile.
            auto found = std::make_shared<QStringList>();
            const QString type = m_state.FieldType;
            if (m_links.listReadBehind(
                    ListReader::Suggestions,
                    [q = *query, found](Database &reader) {
                        *found = TypingSuggestions::run(reader, q);
                        return true;
                    },
                    [this, q = *query, found, type, show](bool ok) {
                        if (m_state.FieldType != type || !m_state.db.isOpen())
                            return;
                        if (!ok)
                            *found = TypingSuggestions::run(m_state.db, q);
                        offerRows(*this, found.get(), show);
                    }))
                return;
            rows = TypingSuggestions::run(m_state.db, *query);
        }
    }
    // An answer the reader still owes is older than these rows.
    m_links.listReadCancel(ListReader::Suggestions);
    offerRows(*this, &rows, show);
}
