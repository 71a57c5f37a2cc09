#include "store/StoreText.h"

#include "app/KtModuleText.h"
#include "texts/Languages.h"

#include <QLocale>

// The shared normal form and keyword list of the application module.

namespace StoreText {

QString clear(const QString &input, bool strict)
{
    return KtModule::SubClearString(input, strict);
}

QString keyWords(const QString &text)
{
    return KtModule::SubKeyWordList(text);
}

QString displayDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QString shown = locale.toString(date, format);
    if (locale.toDate(shown, format) == date)
        return shown;
    return locale.toString(date, QString(format).replace(QStringLiteral("yy"), QStringLiteral("yyyy")));
}

} // namespace StoreText

namespace StoreText {
QString errorText()
{
    return Languages::Cons_Error();
}
} // namespace StoreText

namespace StoreText {
QString badNameText(const QString &name)
{
    return QStringLiteral("Le nom « %1 » ne peut pas servir de nom de fichier.").arg(name);
}
QString restoreSameFileText()
{
    return QStringLiteral("Le fichier choisi est la base de données ouverte.");
}
} // namespace StoreText
