#include "store/StoreText.h"

#include "app/KtModuleText.h"
#include "texts/Languages.h"

#include <QHash>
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
    // The system's short format, read once per thread; the texts of the
    // dates already shown are kept (a whole-table pass meets the same few
    // thousand dates again and again).
    struct Cache
    {
        QLocale locale = QLocale::system();
        QString format = locale.dateFormat(QLocale::ShortFormat);
        QString longYear = QString(format).replace(QStringLiteral("yyyy"), QStringLiteral("yy"))
                               .replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        QHash<qint64, QString> shown;
    };
    thread_local Cache cache;
    const qint64 day = date.toJulianDay();
    const auto found = cache.shown.constFind(day);
    if (found != cache.shown.constEnd())
        return found.value();
    QString text = cache.locale.toString(date, cache.format);
    if (cache.locale.toDate(text, cache.format) != date)
        text = cache.locale.toString(date, cache.longYear);
    if (cache.shown.size() > 100000)
        cache.shown.clear();
    cache.shown.insert(day, text);
    return text;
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
