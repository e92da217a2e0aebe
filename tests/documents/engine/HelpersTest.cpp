/*
 * Checks the small calculations behind a commercial document: line numbering, clamping of typed
 * values, spreading of rounding differences, due dates and finance codes. Most tests walk a table
 * of cases and print the failing case's input. The amounts helpers rewrite their arguments in
 * place, so those tests inspect the variables after the call. No test shares data with another, so
 * they can run in any order.
 */
#include "documents/engine/AjusteVentilation.h"
#include "core/format/BorneValeurSaisie.h"
#include "documents/engine/CalculeDateEcheance.h"
#include "documents/engine/FinanceSchedules.h"
#include "documents/engine/FinancialDocumentTypes.h"
#include "documents/engine/LigneDocument.h"
#include "documents/engine/NumerotationSuivante.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HelpersNumerotationSuivanteTest, FollowsTheLastNumberOrLetter)
{
    // A trailing number goes up by one and loses its leading zeros, so A07 gives A8. A sub-level
    // appends 1 after the separator already in use, hence 3-4-1, or after a dot when there is
    // none. An empty result means no successor, as after Z. The twenty nines exceed a 64-bit
    // integer, so the increment must not go through one.
    struct Cas {
        const char* before;
        bool subLevel;
        const char* apres;
    } cas[] = {
        {"", false, ""},      {"  ", true, ""},       {"12", false, "13"},   {"12", true, "12.1"},
        {"3-4", true, "3-4-1"}, {"1.9", false, "1.10"}, {"A07", false, "A8"}, {"a", false, "b"},
        {"A", false, "B"},    {"Z", false, ""},       {"z", false, ""},      {"1.b", false, ""},
        {" 7 ", false, "8"},  {"99999999999999999999", false, "100000000000000000000"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NumerotationSuivante(QString::fromLatin1(c.before), c.subLevel), QString::fromLatin1(c.apres))
            << c.before << " sub-level " << c.subLevel;
}

TEST(HelpersLigneValoriseeTest, NeedsAQuantityOrAPrice)
{
    // Only the label is set here, so this also relies on a new line starting with no quantity and
    // no price.
    LigneDocument texte;
    texte.Libelle = QStringLiteral("Texte seul");
    EXPECT_FALSE(LigneValorisee(texte));
    LigneDocument quantite;
    quantite.Qte = 3;
    EXPECT_TRUE(LigneValorisee(quantite));
    LigneDocument prixNet;
    prixNet.Prix.PvNet = 5; // the net price alone does not make a line priced
    EXPECT_FALSE(LigneValorisee(prixNet));
    LigneDocument cout;
    cout.Prix.Deb = 1;
    EXPECT_TRUE(LigneValorisee(cout));
}

TEST(HelpersBorneValeurSaisieTest, ClampsEachKindToItsRange)
{
    // Kinds 6 and 9 refuse negatives, while 8 and 25 accept them down to a lower bound. A bound
    // itself counts as unchanged, as 999.99 does for kind 25, and kind 7 lets 5000 through.
    struct Cas {
        int genre;
        double valeur;
        double attendu;
        bool change;
    } cas[] = {
        {6, -1, 0, true},          {6, 1000, 999.9999, true}, {6, 12.5, 12.5, false},
        {8, -1000, -999.9999, true}, {8, -20, -20, false},    {9, 1000, 999.999999, true},
        {9, -0.1, 0, true},        {25, -1000, -999.99, true}, {25, 999.99, 999.99, false},
        {7, 5000, 5000, false},
    };
    for (const Cas& c : cas) {
        // The value is clamped in place, and the return value tells only whether it changed, so
        // each case works on a copy.
        double v = c.valeur;
        EXPECT_EQ(BorneValeurSaisie(c.genre, v), c.change) << c.genre << " " << c.valeur;
        EXPECT_DOUBLE_EQ(v, c.attendu);
    }
}

TEST(HelpersAjusteVentilationTest, PutsTheDifferenceOnTheFirstAmounts)
{
    // The amounts total 99.99, and the missing cent goes to the first one.
    std::vector<double> tiers{33.33, 33.33, 33.33};
    AjusteVentilation(100.00, tiers, 2);
    EXPECT_NEAR(tiers[0], 33.34, 1e-9);
    EXPECT_NEAR(tiers[1], 33.33, 1e-9);
    EXPECT_NEAR(tiers[2], 33.33, 1e-9);

    // Three cents too many: the first non-zero amount gives up one and the other two. Zero amounts
    // stay exactly zero.
    std::vector<double> avecZero{0, 50, 0, 50};
    AjusteVentilation(99.97, avecZero, 2);
    EXPECT_EQ(avecZero[0], 0);
    EXPECT_EQ(avecZero[2], 0);
    EXPECT_NEAR(avecZero[1] + avecZero[3], 99.97, 1e-9);
    EXPECT_NEAR(avecZero[1], 49.99, 1e-9);
    EXPECT_NEAR(avecZero[3], 49.98, 1e-9);

    // With no non-zero amount to adjust, the first slot receives the whole total.
    std::vector<double> vide{0, 0, 0};
    AjusteVentilation(12.5, vide, 2);
    EXPECT_EQ(vide[0], 12.5);
}

TEST(HelpersAjusteVentilationTest, EndsWhenTheAmountsRunOutAndKeepsTheSum)
{
    // Two opposite amounts that step through zero together would make the
    // walk circle for ever; the leftover lands on the first non-zero amount.
    std::vector<double> opposes{0.01, -0.01};
    AjusteVentilation(0.05, opposes, 2);
    EXPECT_NEAR(opposes[0] + opposes[1], 0.05, 1e-9);

    // Five more negative cents are needed. The first amount takes just one, so the other two share
    // four.
    std::vector<double> negatifs{-10.00, -20.00, -30.00};
    AjusteVentilation(-60.05, negatifs, 2);
    EXPECT_NEAR(negatifs[0] + negatifs[1] + negatifs[2], -60.05, 1e-9);
    EXPECT_NEAR(negatifs[0], -10.01, 1e-9);

    // With no decimals the adjustment step is a whole unit, and the sum goes from 6 to 7.
    std::vector<double> unites{1, 2, 3};
    AjusteVentilation(7, unites, 0);
    EXPECT_EQ(unites[0] + unites[1] + unites[2], 7);
}

TEST(HelpersCalculeDateEcheanceTest, AppliesEachRule)
{
    // C ignores the days, N adds them, F goes to the month's end, L to the next given day and D to
    // the end of the ten-day period. M passes the month's end first: 10 March plus 30 days is 9
    // April, which gives 10 May, not 10 April. With moisEntier, 30 days count as one month, so 31
    // January plus 60 gives 31 March instead of 1 April. A rule that cannot apply returns a null
    // date.
    struct Cas {
        QDate reference;
        int jours;
        const char* type;
        int jour;
        bool moisEntier;
        QDate attendu;
    } cas[] = {
        {QDate(2025, 3, 12), 45, "C", 0, false, QDate(2025, 3, 12)},
        {QDate(2025, 3, 12), 45, "N", 0, false, QDate(2025, 4, 26)},
        {QDate(2025, 1, 15), 30, "F", 0, true, QDate(2025, 2, 28)},
        {QDate(2024, 1, 15), 30, "F", 0, true, QDate(2024, 2, 29)},
        {QDate(2025, 3, 12), 0, "L", 10, false, QDate(2025, 4, 10)},
        {QDate(2025, 3, 5), 0, "L", 10, false, QDate(2025, 3, 10)},
        {QDate(2025, 3, 25), 0, "D", 0, false, QDate(2025, 3, 31)},
        {QDate(2025, 3, 5), 0, "D", 0, false, QDate(2025, 3, 10)},
        {QDate(2025, 3, 15), 30, "D", 0, true, QDate(2025, 4, 20)},
        {QDate(2025, 4, 10), 0, "M", 31, false, QDate(2025, 4, 30)},
        {QDate(2025, 3, 10), 30, "M", 10, false, QDate(2025, 5, 10)},
        {QDate(2025, 1, 31), 30, "L", 0, true, QDate(2025, 2, 27)},
        {QDate(2025, 1, 31), 60, "N", 0, true, QDate(2025, 3, 31)},
        {QDate(2001, 1, 15), 30, "F", 0, true, QDate(2001, 2, 28)},
        {QDate(2001, 3, 5), 0, "D", 0, false, QDate(2001, 3, 10)},
        // Rules that cannot give a date.
        {QDate(2025, 3, 5), 0, "X", 0, false, QDate()},
        {QDate(2025, 3, 5), 0, "", 0, false, QDate()},
        {QDate(2025, 3, 5), -30, "N", 0, false, QDate()},
        {QDate(2025, 3, 5), 30, "M", 32, false, QDate()},
        {QDate(), 0, "C", 0, false, QDate()},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CalculeDateEcheance(c.reference, c.jours, QString::fromLatin1(c.type), c.jour, c.moisEntier),
                  c.attendu)
            << c.type << " " << c.jours << " from " << c.reference.toString(Qt::ISODate).toStdString();
}

TEST(HelpersTypeFinancierTest, GivesEachKindItsFinanceCodePartyAndLabel)
{
    // Unknown codes such as ZZ get empty finance and party codes but still the plain label
    // Facture. The spaces around the other labels are part of the expected text.
    struct Cas {
        const char* code;
        const char* financier;
        const char* tiers;
        const char* libelle;
        bool avoir;
    } cas[] = {
        {"DC", "D", "", "Facture", false},          {"CO", "C", "", "Facture", false},
        {"L", "B", "", "Facture", false},           {"BO", "B", "", "Facture", false},
        {"FC", "F", "C", " Facture ", false},       {"AC", "F", "C", " Avoir ", true},
        {"nC", "F", "C", " Avoir ", true},          {"FF", "F", "F", " Facture ", false},
        {"AF", "F", "F", " Avoir ", true},          {"FO", "F", "C", " Facture Comptoir ", false},
        {"AO", "F", "C", " Avoir Comptoir ", true}, {"RE", "R", "C", " Relevé ", false},
        {"RO", "R", "C", " Relevé Comptoir ", false}, {"RF", "", "", "Facture", false},
        {"ZZ", "", "", "Facture", false},
    };
    for (const Cas& c : cas) {
        const QString code = QString::fromLatin1(c.code);
        const TypeFinancier t = typeFinancier(code);
        EXPECT_EQ(t.codeFinancier, QString::fromLatin1(c.financier)) << c.code;
        EXPECT_EQ(t.tiers, QString::fromLatin1(c.tiers)) << c.code;
        // Relevé has an accent, so the labels are read as UTF-8, unlike the plain ASCII codes.
        EXPECT_EQ(LibelleDocumentFinancier(code), QString::fromUtf8(c.libelle)) << c.code;
        EXPECT_EQ(estAvoirFinancier(code), c.avoir) << c.code;
    }
    EXPECT_FALSE(transmisAuFinancier(QStringLiteral("RC")));
    // RE is sent to finance yet not deleted there, so the two questions need separate answers.
    EXPECT_TRUE(transmisAuFinancier(QStringLiteral("RE")));
    EXPECT_TRUE(supprimeDansFinancier(QStringLiteral("AO")));
    EXPECT_FALSE(supprimeDansFinancier(QStringLiteral("RE")));
    // Codes are case-sensitive: nC is known, NC is not.
    EXPECT_EQ(typeFinancier(QStringLiteral("NC")).codeFinancier, QString());
    EXPECT_EQ(TypeDocumentFinancier(QStringLiteral("F"), true), QStringLiteral("AF"));
}

TEST(HelpersRepartitMontantEcheancesTest, GivesTheRemainderToTheFirstLineAndLeavesTheRetention)
{
    // The three ordinary lines make up 100 percent. The retention line, marked by FlRG, stays
    // outside the split and keeps its own 60.
    DueDates e(4);
    e[0].Pourcentage = 30;
    e[1].Pourcentage = 30;
    e[2].Pourcentage = 40;
    e[3].Pourcentage = 5;
    e[3].FlRG = true;
    e[3].Montant = 60;
    RepartitMontantEcheances(100.00, e, 2);
    EXPECT_DOUBLE_EQ(e[0].Montant, 30.00);
    EXPECT_DOUBLE_EQ(e[2].Montant, 40.00);
    // Running again on filled lines recomputes them from the percentages. The shares round to
    // 30.00, 30.00 and 40.00, and the cent left over goes to the first line.
    RepartitMontantEcheances(100.01, e, 2);
    EXPECT_NEAR(e[0].Montant, 30.01, 1e-9);
    EXPECT_NEAR(e[1].Montant, 30.00, 1e-9);
    EXPECT_NEAR(e[2].Montant, 40.00, 1e-9);
    EXPECT_DOUBLE_EQ(e[3].Montant, 60);
}
