/*
 * Picks locales from a language code, swaps Qt's translation catalogue and sets the locale for
 * dates and numbers. In apply() the catalogue follows the language in use, while the default
 * locale and those of KtDate and KtFormat are set only when the system reports the C locale. At
 * most one translator is installed from here at a time, and installed() owns it.
 */
#include "app/InterfaceLanguage.h"

#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "texts/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace InterfaceLanguage {

namespace {

// The catalogue installed by the last call, owned here.
std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QLocale localeFor(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("DE"))
        return QLocale(QLocale::German, QLocale::Germany);
    if (c == QLatin1String("EN"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(QLocale::French, QLocale::France);
}

QLocale formatLocale(const QLocale &system, const QString &code)
{
    return system.language() == QLocale::C ? localeFor(code) : system;
}

bool installQtTranslations(const QString &code, const QString &folder)
{
    std::unique_ptr<QTranslator> &current = installed();
    // The old catalogue goes before the new one is looked for, so a failed load leaves none
    // installed instead of the previous language.
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // "qt_<language>" names the catalogues of every Qt module, which the
    // translator loads along with it.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(localeFor(code), QStringLiteral("qt"), QStringLiteral("_"), from))
        return false;
    // Qt keeps only the pointer, so the translator must live on in installed().
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

void apply()
{
    const QString code = Languages::currentLanguage();
    installQtTranslations(code);
    const QLocale system = QLocale::system();
    const QLocale format = formatLocale(system, code);
    // localeFor() never gives the C locale, so equal locales mean the system's own is in use.
    if (format == system)
        return;
    QLocale::setDefault(format);
    KtDate::setSystemLocale(format);
    KtFormat::setSystemLocale(format);
}

} // namespace InterfaceLanguage
