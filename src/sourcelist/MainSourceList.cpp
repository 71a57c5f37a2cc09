// Main window methods of the source list: the Book table and book codes.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "sourcelist/BookTable.h"
#include "tags/NewBook.h"
#include "sourcelist/KtDragInfo.h"
#include "store/StoreUi.h"
#include "sourcelist/SourceListTexts.h"
#include "texts/SharedTexts.h"

namespace {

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

// Book codes are dictionary keys matched whatever their letter case: the
// key of an entry for the code, the code itself when there is none.
template <typename Map>
QString keyFor(const Map &map, const QString &code)
{
    if (map.contains(code))
        return code;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().compare(code, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return code;
}

} // namespace

void Main::SubDBCreateBook()
{
    if (!db.isOpen())
        return;
    QMap<QString, QString> names;
    for (const QString &code : BookTable::defaultCodes())
        names.insert(code, defaultBookName(code));
    QString message;
    if (!BookTable::createDefault(db, names, Var_Total, &message))
        storeUi()->error(QStringLiteral("Update Database error:"), message);
}

QString Main::SubFolderText(const QString &code)
{
    const QString key = keyFor(Var_Book, code);
    const auto found = Var_Book.constFind(key);
    if (found != Var_Book.constEnd() && !found.value().trimmed().isEmpty())
        return found.value();
    QString name = defaultBookName(code);
    if (name.isEmpty() && !code.trimmed().isEmpty()) {
        qsizetype n = 0;
        while (n < code.size() && code.at(n).isDigit())
            ++n;
        const int number = code.left(n).toInt();
        name = Languages::Cons_NewFolder() + QLatin1Char(' ') + QString::number(number).rightJustified(2, QLatin1Char('0'));
    }
    Var_Book.insert(key, name);
    return name;
}

bool Main::SubFolderOption(const QString &code) const
{
    return SubFolderValue(code) > 0;
}

int Main::SubFolderValue(const QString &code) const
{
    return Var_Option.value(keyFor(Var_Option, code), 0);
}

void Main::SubDBReadBook()
{
    // The books as stored; the source list and the book pop-up follow the signal.
    Var_Book.clear();
    Var_Option.clear();
    Var_Total.clear();
    if (db.isOpen()) {
        Statement st = db.prepare(QStringLiteral("SELECT Typ, Name, Option, Total FROM Book ORDER BY ID"));
        while (st.isValid() && st.next()) {
            Var_Book.insert(st.text(0), st.text(1));
            Var_Option.insert(st.text(0), st.integer(2));
            Var_Total.insert(st.text(0), st.boolean(3));
        }
    }
    emit booksChanged();
}

QColor Main::SubBookColor(int number)
{
    // One colour rule for the whole program: the add-book window's.
    const NewBook::Hsv c = NewBook::colorOf(number);
    return QColor::fromHsvF(float(c.hue), float(c.saturation), float(c.value));
}

KtDragInfo *Main::makeKtDragInfo1()
{
    // Hidden wholly outside the window until InfoText places it.
    return designed(new KtDragInfo);
}
