// Main window methods of the source list: the Book table and book codes,
// the rebuild of the list from the books, and the books written back,
// coloured and deleted. The rows come from sourcelist/SourceNodes, the
// table work from sourcelist/BookStore; these methods hold the window's
// dictionaries and controls.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "doclist/ListPaintCache.h"
#include "sourcelist/BookIcons.h"
#include "sourcelist/BookStore.h"
#include "sourcelist/BookTable.h"
#include "sourcelist/KtDragInfo.h"
#include "sourcelist/SourceListTexts.h"
#include "sourcelist/SourceListView.h"
#include "sourcelist/SourceMarks.h"
#include "sourcelist/SourceNodes.h"
#include "store/StoreUi.h"
#include "tags/BookColorMenu.h"
#include "texts/SharedTexts.h"

#include <QStackedWidget>

namespace {

// The built-in name of a default code in the interface language, whatever the case of the code.
// Any other code gives a null string, which SubFolderText takes as the sign to make up a numbered
// name.
QString defaultBookName(const QString &anyCase)
{
    const QString code = anyCase.toUpper();
    if (code == QLatin1String("IN"))
        return Languages::Cons_Invoices();
    if (code == QLatin1String("RE"))
        return Languages::Cons_Receipts();
    if (code == QLatin1String("WA"))
        return Languages::Cons_Warranty();
    if (code == QLatin1String("DO"))
        return Languages::Cons_Documents();
    if (code == QLatin1String("US"))
        return Languages::Cons_Option();
    return QString();
}

} // namespace

void Main::SubDBCreateBook()
{
    if (!db.isOpen())
        return;
    QMap<QString, QString> names;
    QMap<QString, bool> totals;
    for (const QString &code : BookTable::defaultCodes()) {
        names.insert(code, defaultBookName(code));
        // Only flags that Var_Total really holds are handed on; passing false for an unknown code
        // would override that book's default. The flags must therefore still be in Var_Total at
        // this point, as SubDBReadBook clears it.
        if (Var_Total.contains(code))
            totals.insert(code, Var_Total.value(code));
    }
    QString message;
    if (!BookTable::createDefault(db, names, totals, &message))
        storeUi()->error(QStringLiteral("Update Database error:"), message);
}

// Takes the stored name unless it is blank, then the built-in one, then a numbered "new folder"
// name. A blank code ends with an empty name.
QString Main::SubFolderText(const QString &code)
{
    if (Var_Book.contains(code) && !Var_Book.value(code).trimmed().isEmpty())
        return Var_Book.value(code);
    QString name = defaultBookName(code);
    if (name.isEmpty() && !code.trimmed().isEmpty()) {
        qsizetype n = 0;
        // The number comes from the leading digits of the code: "7A" gives 7, shown as "07", and
        // "12" stays "12". A code that starts with no digit gives "00", since an empty string
        // converts to 0.
        while (n < code.size() && code.at(n).isDigit())
            ++n;
        const int number = code.left(n).toInt();
        name = Languages::Cons_NewFolder() + QLatin1Char(' ') + QString::number(number).rightJustified(2, QLatin1Char('0'));
    }
    // The name is kept in Var_Book, so a later SubDBSaveBook also writes it to a Book row whose
    // name was blank.
    Var_Book.insert(code, name);
    return name;
}

bool Main::SubFolderOption(const QString &code) const
{
    // Any grouping makes the book a folder that can be expanded; only a flat one gives false.
    return SubFolderValue(code) > 0;
}

int Main::SubFolderValue(const QString &code) const
{
    // An unknown code counts as flat.
    return Var_Option.value(code, 0);
}

// ---------------------------------------------------------------- rebuild

void Main::SubDBReadBook()
{
    // Cleared before the database is looked at, so that a closed one leaves no books of an earlier
    // archive behind.
    Var_Book.clear();
    Var_Option.clear();
    Var_Total.clear();
    Var_Color.clear();
    Var_Icon.clear();
    Var_IconDark.clear();
    if (db.isOpen()) {
        for (const BookStore::Book &b : BookStore::read(db)) {
            // When rows share a code, the later row replaces the earlier one in the dictionaries.
            Var_Book.insert(b.code, b.name);
            Var_Option.insert(b.code, b.option);
            Var_Total.insert(b.code, b.total);
            const QColor colour = BookColorMenu::colour(b.color);
            Var_Color.insert(b.code, colour);
            const BookIcons::Pair folder = BookIcons::folder(colour);
            Var_Icon.insert(b.code, folder.light);
            Var_IconDark.insert(b.code, folder.dark);
            // The document list may not be made yet. Its sheet icons go by the same codes as the
            // folder icons.
            if (KtListItems) {
                const BookIcons::Pair sheet = BookIcons::sheet(colour);
                KtListItems->dicIcon.insert(b.code, sheet.light);
                KtListItems->dicIconDark.insert(b.code, sheet.dark);
            }
        }
    }
    // The dictionaries are filled even without a list; only the rows need one.
    if (!ListDBRows)
        return;

    // The filter survives by its kind or book code.
    const int marked = SourceMarks::firstMarked(*ListDBRows, SourceMarks::Filter);
    // Read before the list is cleared, as the mark goes with the rows.
    const QString noted = marked == -1 ? QString() : ListDBRows->Cell(marked, SourceRow::NodeKind);

    QList<SourceNodes::BookRow> books;
    // The keys are copied first because SubFolderText may insert into Var_Book while the loop
    // runs.
    const QStringList codes = Var_Book.keys();
    for (const QString &code : codes)
        books.append({code, SubFolderText(code), SubFolderOption(code)});
    ListDBRows->clear();
    for (const SourceNodes::TopRow &top : SourceNodes::topRows(books, Today()))
        ListDBRows->appendRow(top.row, QModelIndex(), top.folder);
    // The filter is marked again before booksChanged goes out, so listeners find the new rows and
    // their filter in place.
    ListDB_SetListIndex(SourceMarks::markAgain(*ListDBRows, noted));
    emit booksChanged();
    SubReadItem();
}

// ---------------------------------------------------------------- writing the books back

bool Main::SubDBSaveBook()
{
    if (!db.isOpen())
        return false;
    QString error;
    // Colours are not part of this; SubUpdateBookColor writes them one at a time.
    if (BookStore::save(db, Var_Book, Var_Option, Var_Total, &error))
        return true;
    KtMsgDialog::Error(Languages::Cons_Error(), error);
    return false;
}

bool Main::SubUpdateBookColor(const QString &code, int colour)
{
    if (!db.isOpen())
        return false;
    QString error;
    // A code without a Book row counts as success and shows no dialog. Only the database changes
    // here: Var_Color and the icons follow with the next SubDBReadBook.
    if (BookStore::setColour(db, code, colour, &error) != BookStore::Written::Failed)
        return true;
    KtMsgDialog::Error(Languages::Cons_Error(), error);
    return false;
}

void Main::SubDeleteBook(const QString &code)
{
    if (!db.isOpen())
        return;
    // Counted afresh: the count the list shows may leave out documents that
    // the search words do not find.
    const qint64 live = BookStore::liveCount(db, code);
    // A failed count must not pass for an empty book, so it ends the deletion before the user is
    // asked.
    if (live < 0) {
        KtMsgDialog::Error(Languages::Cons_Error(), db.errorMessage());
        return;
    }
    // A book with documents outside the trash is refused. Those in the trash do not hinder the
    // deletion and lose their book code in BookStore::remove.
    if (live > 0) {
        KtMsgDialog::Info(Languages::Cons_NoDelFolder(), Languages::Cons_NoDelFolderMsg());
        return;
    }
    // Any answer other than "yes" leaves the book as it is.
    if (KtMsgDialog::Delete(Languages::Cons_ConfirmDelFolder(), Languages::Cons_ConfirmDelFolderMsg())
        != QLatin1String("yes"))
        return;
    QString error;
    if (!BookStore::remove(db, code, &error)) {
        KtMsgDialog::Error(Languages::Cons_Error(), error);
        return;
    }
    // Reading everything again drops the book from the dictionaries, the icons and the rows
    // together.
    SubDBReadBook();
    if (MainPage->currentIndex() == 2)
        SubPopupType();
}

void Main::SubRefresh()
{
    // A scroll area shows its contents on the viewport, so the repaint is asked of that. Both
    // updates are only scheduled, and repeated calls are merged into one paint.
    if (ListDB)
        ListDB->viewport()->update();
    update();
}

// ---------------------------------------------------------------- controls

KtDragInfo *Main::makeKtDragInfo1()
{
    // Hidden wholly outside the window until InfoText places it.
    return designed(new KtDragInfo);
}
