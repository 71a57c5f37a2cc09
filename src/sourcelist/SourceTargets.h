#pragma once
// What a row of the source list does with documents dropped on it, and what
// a double click on it puts into the entry form: both decided from the
// row's cells (and its parent's) alone.

#include <QString>
#include <optional>

class SourceListModel;
struct SourceRow;

namespace SourceTargets {

// ---- drops of documents from the document list

enum class Operation {
    None,        // no target: the drop is refused
    MoveToBook,  // argument: the book code
    SetCategory, // argument: the category
    AddTag,      // argument: the tag
    MoveToTrash
};

struct Drop
{
    Operation operation = Operation::None;
    QString text;      // the drag label's plain part ("Déplacez la sélection vers: ")
    QString name;      // its bold part (the book, category or tag)
    QString argument;

    bool isTarget() const { return operation != Operation::None; }
};

// The first that applies: a book's sub-folder (the book takes them), a book,
// a category row, a tag row, the trash. Every other row, and a row index
// outside the list, is no target.
Drop dropOn(const SourceListModel &rows, int row);

// ---- a double click while the entry form is shown

struct EntryFill
{
    QString book;                           // the code the book pop-up chooses, when it has it
    std::optional<QString> company;         // then the category is emptied and the reference focused
    std::optional<QString> reference;
    std::optional<QString> category;
    std::optional<QString> tag;             // added to the tag field
    std::optional<bool> warranty;
    int contract = -1;                      // the contract pop-up's row, -1 unchanged
};

// folderValue: the grouping option of the row's kind as a book code (0 when
// it is none).
EntryFill entryFill(const SourceRow &row, int folderValue);

// ---- the count badge of a row

// Width W of the badge of a count whose text is textWidth wide (at least
// 24, else one and a half times the text, plus 2), and where the number
// starts in it.
int badgeWidth(double textWidth);
int badgeNumberOffset(double textWidth, int badgeWidth);

} // namespace SourceTargets
