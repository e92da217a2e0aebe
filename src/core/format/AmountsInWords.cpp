/*
 * Writes numbers and money amounts in French words. MontantEnLettres splits an amount into whole
 * units and hundredths and sends each through NombreEnLettres, which cuts the digits into groups
 * of three and adds a scale word to each group. The helpers below spell one group, and their
 * `final` flag decides whether "cent" and "quatre-vingt" may take their plural "s".
 */
#include "core/format/AmountsInWords.h"

#include "core/format/Arrondit.h"
#include "platform/runtime/Conversions.h"

#include <QStringList>

#include <cmath>

namespace {

const char* const kUnits[] = {"",         "un",       "deux",    "trois",    "quatre", "cinq",  "six",
                              "sept",     "huit",     "neuf",    "dix",      "onze",   "douze", "treize",
                              "quatorze", "quinze",   "seize",   "dix-sept", "dix-huit", "dix-neuf"};
const char* const kTens[] = {"", "", "vingt", "trente", "quarante", "cinquante", "soixante"};

// 1 to 99; `final`: nothing but a scale that may take the plural follows.
QString belowHundred(int n, bool final)
{
    if (n < 20)
        return QString::fromLatin1(kUnits[n]);
    const int tens = n / 10;
    const int units = n % 10;
    if (tens >= 8) {
        // French counts on from eighty up to 99, so the rest runs to 19: 91 gives 11,
        // "quatre-vingt-onze". Unlike 21 or 71, 81 takes no "et".
        const int rest = n - 80;
        if (rest == 0)
            return final ? QStringLiteral("quatre-vingts") : QStringLiteral("quatre-vingt");
        return QStringLiteral("quatre-vingt-") + QString::fromLatin1(kUnits[rest]);
    }
    if (tens == 7) {
        // Seventy counts on from sixty: 75 gives 15, "soixante-quinze". This is why kTens can stop
        // at "soixante".
        const int rest = n - 60;
        return rest == 11 ? QStringLiteral("soixante et onze")
                          : QStringLiteral("soixante-") + QString::fromLatin1(kUnits[rest]);
    }
    const QString word = QString::fromLatin1(kTens[tens]);
    if (units == 0)
        return word;
    if (units == 1)
        return word + QStringLiteral(" et un");
    return word + QLatin1Char('-') + QString::fromLatin1(kUnits[units]);
}

// 1 to 999.
QString belowThousand(int n, bool final)
{
    const int hundreds = n / 100;
    const int rest = n % 100;
    QString words;
    if (hundreds > 0) {
        if (hundreds > 1)
            words = QString::fromLatin1(kUnits[hundreds]) + QLatin1Char(' ');
        words += QStringLiteral("cent");
        // "cent" takes an "s" only when multiplied and last: 200 is "deux cents", 201 "deux cent
        // un", and 200000 "deux cent mille".
        if (hundreds > 1 && rest == 0 && final)
            words += QLatin1Char('s');
    }
    if (rest > 0) {
        if (!words.isEmpty())
            words += QLatin1Char(' ');
        words += belowHundred(rest, final);
    }
    return words;
}

void append(QString& words, const QString& word)
{
    if (word.isEmpty())
        return;
    if (!words.isEmpty())
        words += QLatin1Char(' ');
    words += word;
}

} // namespace

// Adds the words to what `mots` already holds, after a space. The text must hold digits only,
// without sign or separator; zero or an empty text adds nothing.
void NombreEnLettres(const QString& chiffres, QString& mots)
{
    QString digits = chiffres.trimmed();
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return;
    // Full groups of three let the loop cut from the left: "1234" becomes "001234", read as 1 and
    // 234, "mille deux cent trente-quatre".
    while (digits.size() % 3 != 0)
        digits.prepend(QLatin1Char('0'));
    // Scales from the units group up; past the last, "mille" of the one below.
    static const char* const kScales[] = {"", "mille", "million", "milliard", "billion"};
    const int groups = int(digits.size() / 3);
    for (int g = 0; g < groups; ++g) {
        const int value = digits.mid(g * 3, 3).toInt();
        const int scale = groups - 1 - g;
        // An empty group must not leave its scale word behind: 1000005 is "un million cinq".
        if (value == 0)
            continue;
        if (scale == 1) {
            // One thousand is "mille", never "un mille". `final` is false since "mille" is
            // invariable and blocks the plural before it: "quatre-vingt mille".
            if (value > 1)
                append(mots, belowThousand(value, false));
            append(mots, QStringLiteral("mille"));
            continue;
        }
        // "million" and the scales above are nouns, so the plural stays before them: "deux cents
        // millions".
        append(mots, belowThousand(value, true));
        if (scale == 0)
            continue;
        QString name = scale < 5 ? QString::fromLatin1(kScales[scale]) : QStringLiteral("milliard");
        if (value > 1)
            name += QLatin1Char('s');
        append(mots, name);
    }
}

QString MontantEnLettres(const QVariant& montant, bool euro)
{
    const double amount = runtime::IsNumeric(montant) ? runtime::CDbl(montant) : 0.0;
    // Above this limit a single space is returned, not an empty text. The limit itself is still
    // spelled: "un billion d'euros".
    if (std::fabs(amount) > 1e12)
        return QStringLiteral(" ");
    // Working in whole hundredths avoids binary residue: 0.29 * 100 is slightly under 29 and would
    // be cut to 28 without the rounding.
    const qint64 cents = std::llround(Arrondit(std::fabs(amount), 2) * 100.0);
    const qint64 whole = cents / 100;
    const int decimals = int(cents % 100);

    QString words;
    NombreEnLettres(QString::number(whole), words);
    if (!words.isEmpty()) {
        static const QStringList kTakeDe = {QStringLiteral("million"), QStringLiteral("millions"),
                                            QStringLiteral("milliard"), QStringLiteral("milliards"),
                                            QStringLiteral("billion"), QStringLiteral("billions")};
        // "de" before the currency after a scale noun, elided before "euro".
        const bool de = kTakeDe.contains(words.section(QLatin1Char(' '), -1));
        if (euro)
            words += de ? QStringLiteral(" d'euro") : QStringLiteral(" euro");
        else
            words += de ? QStringLiteral(" de franc") : QStringLiteral(" franc");
        if (whole > 1)
            words += QLatin1Char('s');
    }
    if (decimals > 0) {
        // No space after "et", since NombreEnLettres puts one before its first word: 12.05 gives
        // "douze euros et cinq cents". Below one unit there is no "et": 0.50 gives "cinquante
        // cents".
        if (!words.isEmpty())
            words += QStringLiteral(" et");
        NombreEnLettres(QString::number(decimals), words);
        words += euro ? QStringLiteral(" cent") : QStringLiteral(" centime");
        if (decimals > 1)
            words += QLatin1Char('s');
    }
    // An amount that rounds to zero has no words, so -0.001 gives an empty text and not a lone
    // "moins".
    if (amount < 0 && !words.isEmpty())
        words.prepend(QStringLiteral("moins "));
    return words;
}
