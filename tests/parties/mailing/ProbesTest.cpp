/*
 * Checks two text helpers of the customer mailing, with no window or database set up:
 * RequeteDocuments, which turns a set of document criteria into the SQL that finds customer codes,
 * and CodePostalAccepte, which holds a postcode against a comma-separated list of beginnings. Both
 * tests run a table of cases through one loop and print the case name or its inputs on failure, so
 * a new rule needs only a new row.
 */
#include "parties/mailing/CriteresMailing.h"

#include <gtest/gtest.h>

using namespace mailing;

namespace {

// The box is set as ticked, so these cases say nothing of unticked criteria. Bounds left out are
// invalid QVariants, while a case may also pass blank text: both must mean "no bound".
CritereDocuments critere(const QString& etat, const QVariant& debut, const QVariant& fin, const QVariant& minimum = {},
                         const QVariant& maximum = {})
{
    CritereDocuments c;
    c.coche = true;
    c.etat = etat;
    c.debut = debut;
    c.fin = fin;
    c.minimum = minimum;
    c.maximum = maximum;
    return c;
}

} // namespace

TEST(ProbesTest, TextOfEachShapeOfCriteria)
{
    const QString devis = QStringLiteral("SELECT Code FROM Devis WHERE CodeClient = ");
    // Dates go in as day/month/year and come out month first, as Jet SQL reads its # literals:
    // "15/01/2001" gives #01/15/2001#. One bound gives >= or <=, two give BETWEEN.
    struct Case {
        const char* name;
        QString table;
        QString code;
        CritereDocuments critere;
        QString expected;
    } cases[] = {
        {"state and start date", "Devis", "C0001", critere("2", "15/01/2001", {}),
         devis + "'C0001' AND (Etat = 2) AND (Date >= #01/15/2001#)"},
        {"end date only", "Devis", "C0001", critere("T", {}, "31/12/2001"),
         devis + "'C0001' AND (Date <= #12/31/2001#)"},
        {"whole period", "Devis", "C0001", critere("", "01/01/2001", "31/12/2001"),
         devis + "'C0001' AND (Date BETWEEN #01/01/2001# AND #12/31/2001#)"},
        {"state T adds nothing", "Devis", "C1", critere("T", {}, {}), devis + "'C1'"},
        {"a state that is no digit adds nothing", "Devis", "C1", critere("2) OR (1=1", {}, {}), devis + "'C1'"},
        {"minimum keeps its decimals", "Devis", "C1", critere("T", {}, {}, "100.50"),
         devis + "'C1' AND (TotalHTNet >= 100.5)"},
        {"amounts typed the French way", "Devis", "C1", critere("T", {}, {}, "100,50", "2 000,25"),
         devis + "'C1' AND (TotalHTNet BETWEEN 100.5 AND 2000.25)"},
        {"maximum only", "Facture", "C1", critere("", {}, {}, {}, 99.99),
         "SELECT Code FROM Facture WHERE CodeClient = 'C1' AND (TotalHTNet <= 99.99)"},
        {"blank bounds add nothing", "Facture", "C1", critere("", " ", "", " ", ""),
         "SELECT Code FROM Facture WHERE CodeClient = 'C1'"},
        {"quote of a code doubled", "Facture", "L'EST", critere("", {}, {}),
         "SELECT Code FROM Facture WHERE CodeClient = 'L''EST'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequeteDocuments(c.table, c.code, c.critere), c.expected) << c.name;
}

TEST(ProbesTest, PostcodeBeginnings)
{
    // Spaces and letter case do not count. A blank list accepts even a blank postcode, but once
    // the list holds something, a blank postcode is refused.
    struct Case {
        const char* liste;
        const char* cp;
        bool accepte;
    } cases[] = {
        {"75,92", "92100", true},
        {"75,92", "75008", true},
        {"75,92", "", false},
        {"75,92", "   ", false},
        {"75,92", "93200", false},
        {" 75 , 92 ", " 92100 ", true},
        {"2a", "2A004", true},
        {"", "", true},
        {"  ", "13000", true},
        // A stray comma is no beginning every postcode meets.
        {"75,", "13000", false},
        {",", "13000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePostalAccepte(QString::fromUtf8(c.liste), QString::fromUtf8(c.cp)), c.accepte)
            << c.liste << " / " << c.cp;
}
