/*
 * Builds the document list's menus as plain entries and the text for copying several rows. rowMenu
 * looks at the current row and hands over to trashMenu or documentMenu, which put their entries
 * together from the small item, separator and submenu builders and share copyFieldMenu. The tag is
 * what ties an entry to its command later: copiedColumn reads the copy tags back through the same
 * table that copyFieldMenu wrote them from. Nothing is kept between calls except that constant
 * table.
 */
#include "commands/ListMenus.h"

#include "texts/Languages.h"
#include "texts/SharedTexts.h"


namespace ListMenus {

namespace {

Entry item(const QString &caption, const QString &tag)
{
    Entry e;
    e.caption = caption;
    e.tag = tag;
    return e;
}

// The flag is what makes a separator; a document text that happens to be "-" stays an ordinary
// item.
Entry separator()
{
    Entry e;
    e.caption = QStringLiteral("-");
    e.separator = true;
    return e;
}

Entry submenu(const QString &caption)
{
    Entry e;
    e.caption = caption;
    e.submenu = true;
    return e;
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The copy-field tags by column 1 to 6.
const QStringList &copyTags()
{
    // The position is the meaning: index 0 is column 1, so reordering the list would make entries
    // copy the wrong column.
    static const QStringList tags = {QStringLiteral("CopyComp"), QStringLiteral("CopyRef"),
                                     QStringLiteral("CopyCat"),  QStringLiteral("CopyDate"),
                                     QStringLiteral("CopyDate2"), QStringLiteral("CopyAmount")};
    return tags;
}

// The values of the current row, each under its own caption; the company
// and the reference always, the others when they hold more than blanks.
Entry copyFieldMenu(const QStringList &current)
{
    Entry menu = submenu(Languages::Cons_CopyField());
    for (int column = 1; column <= 6; ++column) {
        // A row with too few cells gives empty texts here, so columns 1 and 2 still get an entry,
        // with an empty caption.
        const QString value = current.value(column);
        if (column >= 3 && value.trimmed().isEmpty())
            continue;
        // The tag follows the column and not the place in the menu: with column 3 blank, the third
        // entry is column 4 and still carries "CopyDate".
        menu.children << item(value, copyTags().at(column - 1));
    }
    return menu;
}

QList<Entry> trashMenu(const RowMenuInput &in)
{
    QList<Entry> menu;
    menu << item(Languages::Cons_RecoverTrash(), QStringLiteral("Recover")) << separator()
         << item(Languages::Cons_DelFromTrash(), QStringLiteral("DelFromTrash"));
    // Copying a field needs one definite document, so the submenu is left out for a multiple
    // selection while the other trash commands stay.
    if (in.selCount == 1)
        menu << copyFieldMenu(in.current);
    menu << separator() << item(Languages::Cons_EmptyTrash(), QStringLiteral("EmptyTrash"));
    return menu;
}

QList<Entry> documentMenu(const RowMenuInput &in)
{
    const bool one = in.selCount == 1;
    QList<Entry> menu;
    if (one)
        menu << item(Languages::Cons_Display(), QStringLiteral("Display"))
             << item(Languages::Cons_Edit(), QStringLiteral("Edit"));
    menu << item(Languages::Cons_Print(), QStringLiteral("Print"));
    if (one)
        menu << item(Languages::Cons_OpenInPreview(), QStringLiteral("Open"));
    menu << item(Languages::Cons_CopySelectedData(), QStringLiteral("CopyMeta"));
    if (one)
        menu << copyFieldMenu(in.current);
    menu << separator();

    Entry books = submenu(Languages::Cons_TypeDoc());
    for (const auto &[code, name] : in.books) {
        // The code travels in the tag after the "|", as the caption holds only the book's name;
        // code "WA" gives "DocTyp|WA".
        Entry e = item(name, QStringLiteral("DocTyp|") + code);
        e.icon = Icon::Book;
        e.book = code;
        // A check mark tells the book of one document; with several selected, which may differ, no
        // book is marked.
        e.checked = one && sameText(code, in.clickedBook);
        books.children << e;
    }
    menu << books;

    // With no category in use the entry that removes a category goes too, since it sits inside
    // this submenu.
    if (!in.categories.isEmpty()) {
        Entry categories = submenu(in.categoryCaption);
        for (const QString &category : in.categories) {
            Entry e = item(category, QStringLiteral("CAT"));
            e.icon = Icon::Bookmark;
            e.checked = one && sameText(category, in.clickedCategory);
            categories.children << e;
        }
        categories.children << separator() << item(Languages::Cons_DelCategory(), QStringLiteral("DELCAT"));
        menu << categories;
    }

    menu << item(Languages::Cons_Tags() + QStringLiteral("..."), QStringLiteral("TAG")) << separator()
         << item(Languages::Cons_Export(), QStringLiteral("Export"));

    if (!in.targets.isEmpty()) {
        Entry copyTo = submenu(Languages::Cons_CopyTo());
        for (const CopyTarget &t : in.targets) {
            // All targets share one tag, so the file name set below is what tells them apart.
            Entry e = item(t.caption, QStringLiteral("CopyTo"));
            e.icon = Icon::Database;
            e.fileName = t.fileName;
            copyTo.children << e;
        }
        menu << copyTo;
    }
    menu << separator();
    // 23 selected documents still get this entry, 24 do not, and neither does a single one. Its
    // separator comes and goes with it, so two never stand in a row.
    if (in.selCount != 1 && in.selCount < 24)
        menu << item(Languages::Cons_Group(), QStringLiteral("Group")) << separator();
    menu << item(Languages::Cons_Delete(), QStringLiteral("Remove"));
    return menu;
}

} // namespace

QList<Entry> rowMenu(const RowMenuInput &input)
{
    // Judged by the current row, not the clicked one; a row without a cell 13 counts as outside
    // the trash.
    if (sameText(input.current.value(13), QStringLiteral("X")))
        return trashMenu(input);
    return documentMenu(input);
}

QList<Entry> headerMenu(const QString &categoryCaption, const QString &date2Caption,
                        const std::array<bool, 13> &hidden)
{
    const QString hide = Languages::Cons_HideColumn();
    auto hideEntry = [&](int column, const QString &caption) {
        // Column 3 gives the tag "Hide3", which ListCommandRules::hiddenColumnOfTag turns back
        // into 3; a further column has to be added in both places.
        Entry e = item(Languages::replaceFirst(hide, QStringLiteral("$$"), caption),
                       QStringLiteral("Hide") + QString::number(column));
        e.checked = hidden[size_t(column)];
        return e;
    };
    return {item(Languages::Cons_RenameField(), QStringLiteral("Rename")),
            separator(),
            hideEntry(3, categoryCaption),
            hideEntry(5, date2Caption),
            hideEntry(7, Languages::Cons_WarrantyEnd()),
            hideEntry(8, Languages::Cons_Contracts())};
}

int copiedColumn(const QString &word)
{
    for (qsizetype i = 0; i < copyTags().size(); ++i) {
        // "CopyRef" is at index 1 and gives 2. Columns start at 1, which leaves 0 free for words
        // that are no copy tag.
        if (sameText(word, copyTags().at(i)))
            return int(i) + 1;
    }
    return 0;
}

QString selectedDataText(const QStringList &headings, const QList<QStringList> &rows)
{
    // Eight fields a line, whatever the lists hold.
    auto line = [](const QStringList &fields) {
        // Reads indexes 0 to 7, so index 0 is the first field of the line. A shorter list is
        // filled up with empty fields and a longer one is cut, so the seven separators keep the
        // columns aligned.
        QString out;
        for (int i = 0; i < 8; ++i) {
            if (i > 0)
                out += QChar(9);
            out += fields.value(i);
        }
        return out;
    };
    QString text = line(headings);
    // The line feed goes before each row, so the text does not end with one, and without rows it
    // is the headings alone.
    for (const QStringList &row : rows)
        text += QLatin1Char('\n') + line(row);
    return text;
}

} // namespace ListMenus
