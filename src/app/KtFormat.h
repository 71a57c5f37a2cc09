// Document amounts as text and typed amounts read back, under the user's
// number-format choice: 0 follows the system's number settings, 1 to 8 pick
// one of eight fixed pairs of group and decimal separator.

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <compare>

// A signed fixed-point currency value with four decimal places (a count of
// ten-thousandths), as amounts are held by the program.
class KtAmount {
public:
    constexpr KtAmount() = default;
    static constexpr KtAmount fromUnits(qint64 tenThousandths) { return KtAmount(tenThousandths); }
    static constexpr KtAmount fromCents(qint64 cents) { return KtAmount(cents * 100); }
    // Rounded to the nearest ten-thousandth (0.29 stays 0.2900).
    static KtAmount fromDouble(double value);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / 10000.0; }

    constexpr auto operator<=>(const KtAmount &) const = default;
    constexpr KtAmount operator+(KtAmount o) const { return KtAmount(m_units + o.m_units); }
    constexpr KtAmount operator-(KtAmount o) const { return KtAmount(m_units - o.m_units); }
    KtAmount &operator+=(KtAmount o) { m_units += o.m_units; return *this; }

private:
    constexpr explicit KtAmount(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// One number-format choice with the locale that stands for the system's
// settings. A plain value: safe to copy and use on any thread.
class KtNumberFormat {
public:
    explicit KtNumberFormat(int choice = 0, const QLocale &system = QLocale::system());

    // Clamps into 0..8; 1 to 8 also set both separators, 0 keeps them.
    void setChoice(int choice);
    int choice() const { return m_choice; }
    bool useSystemFormat() const { return m_choice == 0; }
    QString groupSep() const { return m_groupSep; }
    QString decimalSep() const { return m_decimalSep; }
    const QLocale &systemLocale() const { return m_system; }
    void setSystemLocale(const QLocale &system);

    // Two decimals: truncated under choices 1 to 8, rounded under choice 0
    // (which also writes no "0" before the decimal separator, ".50").
    QString format(KtAmount amount, bool noGroup) const;
    // Whole cents under choices 1 to 8; a text without a number gives 0.
    KtAmount parse(const QString &text) const;

    // The amount written with fixed separators (choices 1 to 8).
    static QString formatFixed(KtAmount amount, bool noGroup, const QString &groupSep,
                               const QString &decimalSep);
    // The separators of choice 1 to 8.
    static QString groupSepOf(int choice);
    static QString decimalSepOf(int choice);

private:
    QString formatSystem(KtAmount amount) const;
    KtAmount parseSystem(const QString &text) const;
    KtAmount parseFixed(const QString &text) const;

    QLocale m_system;
    int m_choice = 0;
    QString m_groupSep = QStringLiteral("'");
    QString m_decimalSep = QStringLiteral(".");
};

// The process-wide choice, read from the settings at start-up.
namespace KtFormat {

QString KtFormat(KtAmount amount, bool noGroup);
KtAmount KtFormat(const QString &text);

int Settings();
void setSettings(int choice);
bool UseSystemFormat();
QString GroupSep();
QString DecimalSep();

// The eight example texts of choices 1 to 8 ("1234560.75" ... "1.234.560,75").
QStringList PopupValues();

// Test seam: the locale taken as the system's number settings.
void setSystemLocale(const QLocale &locale);

} // namespace KtFormat
