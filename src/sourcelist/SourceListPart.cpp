// The source list's books: the Book table and book codes, the rebuild of
// the list from the books, and the books written back, coloured and
// deleted. The rows come from sourcelist/SourceNodes, the table work from
// sourcelist/BookStore; the part holds the dictionaries and the controls.

#include "sourcelist/SourceListPart.h"

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "controls/SourceListModel.h"
#include "sourcelist/BookIcons.h"
#include "sourcelist/BookStore.h"
#include "sourcelist/BookTable.h"
#include "sourcelist/KtDragInfo.h"
#include "sourcelist/SourceListTexts.h"
#include "sourcelist/SourceListView.h"
#include "sourcelist/SourceMarks.h"
#include "sourcelist/SourceNodes.h"
#include "tags/BookColorMenu.h"
#include "texts/SharedTexts.h"

namespace {

// Gives the name in the program's language for a built-in code in any case. An empty result means
// the code is not built in; SubFolderText relies on that to make up a numbered name.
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

// The state is kept by reference and must outlive the part. The links are called without a check,
// so those used must be set.
SourceListPart::SourceListPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

void SourceListPart::SubDBCreateBook()
{
    if (!m_state.db.isOpen())
        return;
    // Both maps are keyed by the default codes. A code that Var_Total does not know gets no entry
    // in totals, so createDefault can tell it from one set to false.
    QMap<QString, QString> names;
    QMap<QString, bool> totals;
    for (const QString &code : BookTable::defaultCodes()) {
        names.insert(code, defaultBookName(code));
        if (Var_Total.contains(code))
            totals.insert(code, Var_Total.value(code));
    }
    QString message;
    if (!BookTable::createDefault(m_state.db, names, totals, &message))
        m_links.writeFailed(QStringLiteral("Update Database error:"), message);
}

QList<std::pair<QString, QString>> SourceListPart::bookNames() const
{
    QList<std::pair<QString, QString>> names;
    for (auto it = Var_Book.constBegin(); it != Var_Book.constEnd(); ++it)
        names.append({it.key(), it.value()});
    return names;
}

std::optional<QColor> SourceListPart::bookColour(const QString &code) const
{
    // The test keeps an unknown code apart from a known book whose colour is invalid.
    if (!Var_Color.contains(code))
        return std::nullopt;
    return Var_Color.value(code);
}

QImage SourceListPart::bookIcon(const QString &code, bool dark) const
{
    return (dark ? Var_IconDark : Var_Icon).value(code);
}

// Finds a book's name, or makes one and keeps it in Var_Book, so later calls and SubDBSaveBook see
// it. A blank stored name counts as missing. An unknown code is therefore added to the map by
// asking for it.
QString SourceListPart::SubFolderText(const QString &code)
{
    if (Var_Book.contains(code) && !Var_Book.value(code).trimmed().isEmpty())
        return Var_Book.value(code);
    QString name = defaultBookName(code);
    if (name.isEmpty() && !code.trimmed().isEmpty()) {
        // The number is the code's leading digits, padded to two: "7AB" gives 07, "123" stays 123,
        // and a code with no leading digit gives 00.
        qsizetype n = 0;
        while (n < code.size() && code.at(n).isDigit())
            ++n;
        const int number = code.left(n).toInt();
        name = Languages::Cons_NewFolder() + QLatin1Char(' ') + QString::number(number).rightJustified(2, QLatin1Char('0'));
    }
    Var_Book.insert(code, name);
    return name;
}

bool SourceListPart::SubFolderOption(const QString &code) const
{
    // True for any grouping (1 to 3); an unknown code counts as 0, none.
    return SubFolderValue(code) > 0;
}

int SourceListPart::SubFolderValue(const QString &code) const
{
    return Var_Option.value(code, 0);
}

// ---------------------------------------------------------------- rebuild

void SourceListPart::SubDBReadBook()
{
    // All six dictionaries are emptied and refilled together, so a code has either an entry in
    // each or in none. With the archive closed they stay empty.
    Var_Book.clear();
    Var_Option.clear();
    Var_Total.clear();
    Var_Color.clear();
    Var_Icon.clear();
    Var_IconDark.clear();
    if (m_state.db.isOpen()) {
        for (const BookStore::Book &b : BookStore::read(m_state.db)) {
            Var_Book.insert(b.code, b.name);
            Var_Option.insert(b.code, b.option);
            Var_Total.insert(b.code, b.total);
            const QColor colour = BookColorMenu::colour(b.color);
            Var_Color.insert(b.code, colour);
            // Two sets of pictures come from one colour: folders stay here for the source list,
            // sheets go to the document list.
            const BookIcons::Pair folder = BookIcons::folder(colour);
            Var_Icon.insert(b.code, folder.light);
            Var_IconDark.insert(b.code, folder.dark);
            const BookIcons::Pair sheet = BookIcons::sheet(colour);
            m_links.setListBookIcons(b.code, sheet.light, sheet.dark);
        }
    }
    // Before the list is made the dictionaries are still read, but no signal is sent and no
    // documents are loaded.
    if (!ListDBRows)
        return;

    // The filter survives by its kind or book code.
    const int marked = SourceMarks::firstMarked(*ListDBRows, SourceMarks::Filter);
    // Has to be taken before the rows are cleared below, as the mark lives in them.
    const QString noted = marked == -1 ? QString() : ListDBRows->Cell(marked, SourceRow::NodeKind);

    QList<SourceNodes::BookRow> books;
    // A copy of the keys is walked because SubFolderText inserts into Var_Book during the loop.
    const QStringList codes = Var_Book.keys();
    for (const QString &code : codes)
        books.append({code, SubFolderText(code), SubFolderOption(code)});
    ListDBRows->clear();
    for (const SourceNodes::TopRow &top : SourceNodes::topRows(books, Today()))
        ListDBRows->appendRow(top.row, QModelIndex(), top.folder);
    // markAgain sets the marks on the new rows and returns the row to select.
    ListDB_SetListIndex(SourceMarks::markAgain(*ListDBRows, noted));
    emit booksChanged();
    // Comes last because the documents are read for the marked row, which exists again only now.
    m_links.readDocuments();
}

// ---------------------------------------------------------------- writing the books back

bool SourceListPart::SubDBSaveBook()
{
    // A closed archive gives false without a message; a failed write gives false after one.
    if (!m_state.db.isOpen())
        return false;
    QString error;
    if (BookStore::save(m_state.db, Var_Book, Var_Option, Var_Total, &error))
        return true;
    KtMsgDialog::Error(Languages::Cons_Error(), error);
    return false;
}

bool SourceListPart::SubUpdateBookColor(const QString &code, int colour)
{
    if (!m_state.db.isOpen())
        return false;
    QString error;
    // Any outcome but Failed counts as done. Var_Color and the icons keep the old colour until
    // SubDBReadBook runs.
    if (BookStore::setColour(m_state.db, code, colour, &error) != BookStore::Written::Failed)
        return true;
    KtMsgDialog::Error(Languages::Cons_Error(), error);
    return false;
}

void SourceListPart::SubDeleteBook(const QString &code)
{
    if (!m_state.db.isOpen())
        return;
    // Counted afresh: the count the list shows may leave out documents that
    // the search words do not find.
    const qint64 live = BookStore::liveCount(m_state.db, code);
    // A negative count means the query failed. Without this test it would pass the check for live
    // documents and go on to the delete question.
    if (live < 0) {
        KtMsgDialog::Error(Languages::Cons_Error(), m_state.db.errorMessage());
        return;
    }
    if (live > 0) {
        KtMsgDialog::Info(Languages::Cons_NoDelFolder(), Languages::Cons_NoDelFolderMsg());
        return;
    }
    if (KtMsgDialog::Delete(Languages::Cons_ConfirmDelFolder(), Languages::Cons_ConfirmDelFolderMsg())
        != QLatin1String("yes"))
        return;
    QString error;
    if (!BookStore::remove(m_state.db, code, &error)) {
        KtMsgDialog::Error(Languages::Cons_Error(), error);
        return;
    }
    // The rebuild drops the book from the dictionaries and the rows; the entry page's pop-up is
    // filled afterwards, from the new state.
    SubDBReadBook();
    if (m_links.page() == 2)
        m_links.refreshBookPopup();
}

void SourceListPart::SubRefresh()
{
    // The list may not be made yet. Both updates are queued by Qt, so several calls in a row cost
    // one repaint.
    if (ListDB)
        ListDB->viewport()->update();
    m_links.window->update();
}

// ---------------------------------------------------------------- controls

KtDragInfo *SourceListPart::makeKtDragInfo1()
{
    // Hidden wholly outside the window until InfoText places it.
    KtDragInfo1 = new KtDragInfo;
    // The label is made without a parent; the part keeps the pointer and the caller gets the same
    // one.
    return KtDragInfo1;
}
