// Qt's own dialogs and buttons in the interface language, and the locale
// dates and numbers follow where the system names none.

#include "app/InterfaceLanguage.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a user sees of Qt's own widgets: the file dialog's "Look in" caption
// and the standard Cancel button.
struct QtTexts
{
    QString lookIn;
    QString cancel;
};

QtTexts shownQtTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return {label ? label->text() : QString(), buttons.button(QDialogButtonBox::Cancel)->text()};
}

class InterfaceLanguageTest : public ::testing::Test
{
protected:
    void TearDown() override { InterfaceLanguage::installQtTranslations(QStringLiteral("EN")); }
};

} // namespace

TEST_F(InterfaceLanguageTest, QtsOwnDialogsSpeakTheChosenLanguage)
{
    const struct {
        const char *code;
        QtTexts shown;
    } cases[] = {
        {"FR", {QStringLiteral("Voir dans :"), QStringLiteral("Annuler")}},
        {"DE", {QStringLiteral("Suchen in:"), QStringLiteral("Abbrechen")}},
        {"EN", {QStringLiteral("Look in:"), QStringLiteral("Cancel")}},
        // Back from English: the translations of before are gone.
        {"FR", {QStringLiteral("Voir dans :"), QStringLiteral("Annuler")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(InterfaceLanguage::installQtTranslations(QLatin1String(c.code)))
            << "Qt's translations are missing from "
            << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
            << " (Debian package qt6-translations-l10n, installed by scripts/deps.sh)";
        const QtTexts shown = shownQtTexts();
        EXPECT_EQ(shown.lookIn.toStdString(), c.shown.lookIn.toStdString());
        EXPECT_EQ(shown.cancel.toStdString(), c.shown.cancel.toStdString());
    }

    // A folder without catalogues leaves Qt's texts English.
    QTemporaryDir empty;
    EXPECT_FALSE(InterfaceLanguage::installQtTranslations(QStringLiteral("DE"), empty.path()));
    EXPECT_EQ(shownQtTexts().cancel, QStringLiteral("Cancel"));
}

TEST_F(InterfaceLanguageTest, WithoutASystemLocaleDatesAndNumbersFollowTheInterfaceLanguage)
{
    const QDate march(2024, 3, 5);
    const struct {
        QLocale system;
        const char *code;
        QString month;
        QString date;
        QString decimalPoint;
    } cases[] = {
        {QLocale::c(), "FR", QStringLiteral("mars"), QStringLiteral("05/03/2024"), QStringLiteral(",")},
        {QLocale::c(), "DE", QStringLiteral("M\u00e4rz"), QStringLiteral("05.03.24"), QStringLiteral(",")},
        {QLocale::c(), "EN", QStringLiteral("March"), QStringLiteral("3/5/24"), QStringLiteral(".")},
        {QLocale::c(), "XX", QStringLiteral("mars"), QStringLiteral("05/03/2024"), QStringLiteral(",")},
        // A system locale of its own is kept, whatever the interface language.
        {QLocale(QLocale::German, QLocale::Switzerland), "FR", QStringLiteral("M\u00e4rz"),
         QStringLiteral("05.03.24"), QStringLiteral(".")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "DE", QStringLiteral("March"),
         QStringLiteral("05/03/2024"), QStringLiteral(".")},
    };
    for (const auto &c : cases) {
        const QLocale l = InterfaceLanguage::formatLocale(c.system, QLatin1String(c.code));
        SCOPED_TRACE(c.code + std::string(" ") + l.name().toStdString());
        EXPECT_EQ(l.monthName(3).toStdString(), c.month.toStdString());
        EXPECT_EQ(l.toString(march, QLocale::ShortFormat).toStdString(), c.date.toStdString());
        EXPECT_EQ(l.decimalPoint().toStdString(), c.decimalPoint.toStdString());
    }
}
