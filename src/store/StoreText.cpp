#include "store/StoreText.h"

#include "app/KtDate.h"
#include "app/KtModuleText.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"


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
    return KtDate::AutoDate(date, false);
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
    const QString text = Languages::lookup(QStringLiteral("Store.Cons_BadName"),
                                           QStringLiteral("Le nom «\u00A0$$\u00A0» ne peut pas servir de nom de fichier."));
    return Languages::replaceFirst(text, QStringLiteral("$$"), name);
}
QString restoreSameFileText()
{
    return Languages::lookup(QStringLiteral("Store.Cons_RestoreSameFile"),
                             QStringLiteral("Le fichier choisi est la base de données ouverte."));
}
} // namespace StoreText
