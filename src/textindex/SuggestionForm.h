#pragma once
// What the suggestions need of the entry form: the page list's selected
// row, the fields they read and fill, the page memos and the tags. The main
// window answers it with its own controls; tests put a recording one in
// place. This plain one answers "no page selected", reads empty fields and
// changes nothing.

#include <QRect>
#include <QString>
#include <QStringList>

class SuggestionForm
{
public:
    enum class Field {
        Company,   // FieldCompany
        Reference, // FieldReference
        Category,  // FieldCategory
        Warranty,  // FieldWarranty (months)
        Tags       // KtTags1: its text is the tag being typed
    };

    virtual ~SuggestionForm() = default;

    // The page list's selected row: column 1 (the file's path, "" when no
    // row is selected) and column 2 ("SCAN", "DRAG" or "CACHE").
    virtual QString selectedPagePath() const { return QString(); }
    virtual QString selectedPageSource() const { return QString(); }

    // SubClearInputFields(false).
    virtual void clearInputFields() {}
    // Writes the memo of the page file into the form (book, category, tags,
    // company, reference, dates, amount, currency, warranty, contract,
    // detail, in that order); false, changing nothing, when it has none.
    virtual bool restoreMemo(const QString &path)
    {
        Q_UNUSED(path);
        return false;
    }
    // SubUpdateFieldMemo: the form's values become the selected page's memo.
    virtual void storeMemo() {}

    virtual QString text(Field field) const
    {
        Q_UNUSED(field);
        return QString();
    }
    virtual void setText(Field field, const QString &text)
    {
        Q_UNUSED(field);
        Q_UNUSED(text);
    }
    // Gives the field the focus and selects all its text.
    virtual void focus(Field field) { Q_UNUSED(field); }
    // The field's frame in the coordinates of the suggestion popup's parent.
    virtual QRect geometry(Field field) const
    {
        Q_UNUSED(field);
        return QRect();
    }

    // Selects the book popup's row for the book code (row tag "SelFolder|"
    // + code); without such a row the selection stays.
    virtual void selectBook(const QString &code) { Q_UNUSED(code); }
    // The book code of the selected row ("" without one).
    virtual QString book() const { return QString(); }
    // The tags in the tag field; replacing them removes all, then adds
    // each in order.
    virtual QStringList tags() const { return QStringList(); }
    virtual void setTags(const QStringList &tags) { Q_UNUSED(tags); }
    virtual void setWarranty(bool on) { Q_UNUSED(on); }
    virtual bool warranty() const { return false; }
    // The tags used in the archive (the keys of Var_Tags), in their order.
    virtual QStringList knownTags() const { return QStringList(); }
};
