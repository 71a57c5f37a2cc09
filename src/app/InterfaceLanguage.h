#pragma once
// The interface language beyond our own texts: Qt's own dialogs and buttons
// (the file, colour and print dialogs, "OK", "Cancel", the context menus of
// text fields) speak the language the program chose, and where the system
// names no locale of its own (the C locale of a system without any locale
// installed) dates, times, month names and numbers follow that language
// instead of falling back to English.

#include <QLocale>
#include <QString>

namespace InterfaceLanguage {

// The locale that stands for a language code: "FR" French (France), "DE"
// German (Germany), "EN" English (United States); French for any other code.
QLocale localeFor(const QString &code);

// The locale dates and numbers are written in: the system's, or when the
// system's is the C locale (no locale set or installed) the locale of the
// interface language.
QLocale formatLocale(const QLocale &system, const QString &code);

// Loads Qt's own translations for the language from the folder (empty: the
// one Qt was installed with) and installs them in the running application,
// in place of those installed by an earlier call. False when the folder
// holds no catalogue for the language: Qt's texts then stay English.
bool installQtTranslations(const QString &code, const QString &folder = QString());

// Both for the language in use: the program calls this once, before any
// window is made.
void apply();

} // namespace InterfaceLanguage
