// Main window methods of the source list: the Book table and book codes.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "sourcelist/BookTable.h"
#include "store/StoreUi.h"
#include "texts/Languages.h"

namespace {

QString defaultBookName(const QString &code)
{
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
    for (const QString &code : BookTable::defaultCodes())
        names.insert(code, defaultBookName(code));
    QString message;
    if (!BookTable::createDefault(db, names, Var_Total, &message))
        storeUi()->error(QStringLiteral("Update Database error:"), message);
}

QString Main::SubFolderText(const QString &code)
{
    const auto found = Var_Book.constFind(code);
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
    Var_Book.insert(code, name);
    return name;
}

bool Main::SubFolderOption(const QString &code) const
{
    return SubFolderValue(code) > 0;
}

int Main::SubFolderValue(const QString &code) const
{
    return Var_Option.value(code, 0);
}
