/*
 * Pins down what users may type into date, number and account fields: how ValideDate reads text
 * and day numbers, which refusal text MessageSaisieRefusee builds from a kind and a format, and
 * how VerifiePeriode orders two date fields. ValideDate runs partly through a table of
 * parameterised cases, the rest through direct calls. ValideSaisie takes kind and format from a
 * live control, so setEntryFormat has to come first.
 */
#include "core/format/Dates.h"
#include "core/format/Saisie.h"
#include "platform/ctl/StdSais.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

struct DateCas {
    const char* saisie;
    QDate attendue;
};

class ValideDateCas : public ::testing::TestWithParam<DateCas> {};

TEST_P(ValideDateCas, Table)
{
    const QVariant v = ValideDate(QString::fromUtf8(GetParam().saisie));
    // An invalid QDate in the table means the text must be refused, and a refusal is a null
    // variant.
    if (!GetParam().attendue.isValid())
        EXPECT_TRUE(v.isNull()) << GetParam().saisie;
    else
        EXPECT_EQ(v.toDate(), GetParam().attendue) << GetParam().saisie;
}

// Two-digit years turn at 30: 29 gives 2029 while 30 gives 1930. An impossible day such as
// 31/04/2026 is refused, not rolled over to 1 May.
INSTANTIATE_TEST_SUITE_P(Exemples, ValideDateCas, ::testing::Values(
    DateCas{"15/03/25", QDate(2025, 3, 15)},
    DateCas{"15/03/29", QDate(2029, 3, 15)},
    DateCas{"15/03/30", QDate(1930, 3, 15)},
    DateCas{"15/03/45", QDate(1945, 3, 15)},
    DateCas{"15/03/00", QDate(2000, 3, 15)},
    DateCas{"29/02/00", QDate(2000, 2, 29)},
    DateCas{"15/03/1985", QDate(1985, 3, 15)},
    DateCas{"15/03/1925", QDate(1925, 3, 15)}, // four digits: kept as typed
    DateCas{"15/03/2045", QDate(2045, 3, 15)},
    DateCas{"31/04/2026", QDate()},
    DateCas{"", QDate()},
    DateCas{"demain", QDate()}));

TEST(ValideDate, DatesAndDayNumbers)
{
    EXPECT_EQ(ValideDate(QDate(1925, 3, 15)).toDate(), QDate(1925, 3, 15));
    // Day 36526 is 1 January 2000, so 59 days more make 29 February.
    EXPECT_EQ(ValideDate(36585).toDate(), QDate(2000, 2, 29)); // its dd/mm/yy text is 29/02/00
    EXPECT_TRUE(ValideDate(36586).isNull());
    EXPECT_TRUE(ValideDate(QVariant()).isNull());
}

TEST(FormateDateCourte, Cases)
{
    EXPECT_EQ(FormateDateCourte(QDate(2026, 3, 5)), "05/03/26");
    EXPECT_EQ(FormateDateCourte(QVariant()), "");
}

TEST(MessageSaisieRefusee, NumberBounds)
{
    EXPECT_EQ(MessageSaisieRefusee(1, "2.2"), "!#Vous devez saisir une valeur@comprise entre -99,99 et 99,99");
    // Of >0 and >5 the message keeps 5, of <5000 and <700 it keeps 700; here the tighter bound is
    // also the later one.
    EXPECT_EQ(MessageSaisieRefusee(1, "8.2;>0;>5;<5000;<700"),
              "!#Vous devez saisir une valeur@comprise entre 5,00 et 700,00");
    EXPECT_EQ(MessageSaisieRefusee(1, "10"),
              "!#Vous devez saisir une valeur@comprise entre -100 000 000 000 000 et 100 000 000 000 000");
    // The third argument supplies the decimals for P: three digits before and three after give
    // 999,999.
    EXPECT_EQ(MessageSaisieRefusee(1, "3.P", 3), "!#Vous devez saisir une valeur@comprise entre -999,999 et 999,999");
}

TEST(MessageSaisieRefusee, DateAccountAndOthers)
{
    EXPECT_EQ(MessageSaisieRefusee(2, "JMA"), "!#La date saisie est invalide !");
    const QString base = QString::fromUtf8("!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@"
                                           "suivis de 7 caractères alphanumériques.");
    EXPECT_EQ(MessageSaisieRefusee(4, "R"), base);
    // R is not listed among the roots, and the last root is joined with "ou".
    EXPECT_EQ(MessageSaisieRefusee(4, "401;R;411;419"),
              base + QString::fromUtf8("@@Le compte attendu ici doit être de@racine 401, 411 ou 419."));
    EXPECT_EQ(MessageSaisieRefusee(4, "F;401"), base + QString::fromUtf8("@@Le compte attendu ici doit être de@racine 401."));
    EXPECT_EQ(MessageSaisieRefusee(0, "20"), "");
    EXPECT_EQ(MessageSaisieRefusee(3, "&Oui;&Non;#F"), "");
}

TEST(ValideSaisie, ReadsTheField)
{
    ctl::StdSais champ;
    champ.setEntryFormat("N8.2 AFF=0: Plg=0->99.99");
    EXPECT_TRUE(ValideSaisie(&champ).startsWith("!#Vous devez saisir une valeur@comprise entre "));
    QLabel autre;
    EXPECT_EQ(ValideSaisie(&autre), "");
}

TEST(VerifiePeriode, SwapsOnlyWhenReversed)
{
    ctl::StdSais debut, fin;
    debut.setEntryFormat("D");
    fin.setEntryFormat("D");
    debut.SetText("15/03/26");
    fin.SetText("01/03/26");
    VerifiePeriode(&debut, &fin);
    EXPECT_EQ(debut.Text(), "01/03/26");
    EXPECT_EQ(fin.Text(), "15/03/26");
    VerifiePeriode(&debut, &fin);
    EXPECT_EQ(debut.Text(), "01/03/26");
    // An empty end leaves nothing to compare, so the start must stay as it is.
    fin.SetText("");
    VerifiePeriode(&debut, &fin);
    EXPECT_EQ(debut.Text(), "01/03/26");
}

} // namespace
