#include "ExampleFixture.h"

#include "core/format/Arrondit.h"

#include <QSet>

#include <cmath>

// What a new user looks for in the estimates: every state, sections and
// sub-sections, works with their components, options, a footer discount,
// a deposit and a total typed by hand.
using DocumentsTest = ExampleTest;

TEST_F(DocumentsTest, EstimatesShowWhatTheBodyAndFooterCanHold)
{
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Devis")), 12);
    QSet<QString> etats;
    auto devis = rows(QStringLiteral("SELECT * FROM Devis"));
    for (; !devis->Eof(); devis->MoveNext()) {
        etats.insert(text(*devis, "Etat"));
        EXPECT_GT(num(*devis, "TotalTTC"), num(*devis, "TotalHTNet")) << text(*devis, "Code").toStdString();
    }
    EXPECT_EQ(etats, (QSet<QString>{"0", "1", "2", "3", "4", "5"}));

    const struct {
        const char* what;
        const char* sql;
        long long low;
    } cases[] = {
        {"every estimate has sections", "SELECT Count(*) FROM Devis WHERE Code NOT IN "
                                        "(SELECT Code FROM DevisLigne WHERE Type = 'T')", 0},
        {"sub-sections", "SELECT Count(*) FROM DevisLigne WHERE Type = 'T' AND NivTr = 2", 4},
        {"works", "SELECT Count(*) FROM DevisLigne WHERE Type = 'O'", 40},
        {"their components", "SELECT Count(*) FROM DevisLigne WHERE NivOuv = 1 AND Type <> 'O'", 100},
        {"sub-works", "SELECT Count(*) FROM DevisLigne WHERE Type = 'o'", 3},
        {"free lines with a price", "SELECT Count(*) FROM DevisLigne WHERE (Type = '' OR Type = ' ') AND PvNet > 0", 3},
        {"options", "SELECT Count(*) FROM Devis WHERE Code IN (SELECT Code FROM DevisLigne WHERE Variante = True)", 3},
        {"option totals", "SELECT Count(*) FROM Devis WHERE Variante > 0", 3},
        {"footer discounts", "SELECT Count(*) FROM DevisPoste WHERE ChoixPC = True AND Montant < 0", 2},
        {"a deposit", "SELECT Count(*) FROM Devis WHERE Acompte > 0 AND Abs(NetAPayer - (TotalTTC - Acompte)) < 0.005", 1},
        {"a typed total", "SELECT Count(*) FROM Devis WHERE TotalTVA <> TvaReelle AND Actua <> 0", 1},
    };
    for (const auto& c : cases) {
        const long long n = count(QString::fromLatin1(c.sql));
        if (c.low == 0)
            EXPECT_EQ(n, 0) << c.what;
        else
            EXPECT_GE(n, c.low) << c.what;
    }
    // The typed total: a whole euro amount near the one asked for.
    auto tape = rows(QStringLiteral("SELECT TotalTTC FROM Devis WHERE Code = 'DV26003'"));
    ASSERT_FALSE(tape->Eof());
    const double ttc = num(*tape, "TotalTTC");
    EXPECT_DOUBLE_EQ(ttc, std::round(ttc));
    EXPECT_NEAR(ttc, 4850, 40);
}

// The invoices: a deposit, two progress invoices of the extension, two
// estimates invoiced whole and a credit note, each with its due dates and,
// but for the deposit and the credit note, a retention of 5 %.
TEST_F(DocumentsTest, InvoicesFollowTheirEstimatesWithDueDatesAndRetention)
{
    const struct {
        const char* code;
        bool avoir;
        const char* devOrig;
        const char* facPrec;
        int numOrdre;
        double rg;
    } cases[] = {
        {"FA26001", false, "", "", 1, 0},          {"FA26002", false, "DV26002", "", 1, 5},
        {"FA26003", false, "DV26002", "FA26002", 2, 5}, {"FA26004", false, "DV26001", "", 1, 5},
        {"FA26005", false, "DV26007", "", 1, 5},   {"FA26006", true, "", "", 0, 0},
    };
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Facture")), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto f = rows(QStringLiteral("SELECT * FROM Facture WHERE Code = '%1'").arg(QString::fromLatin1(c.code)));
        ASSERT_FALSE(f->Eof());
        EXPECT_EQ(f->Fields(QStringLiteral("Avoir")).Value().toBool(), c.avoir);
        EXPECT_EQ(text(*f, "DevOrig"), QString::fromLatin1(c.devOrig));
        EXPECT_EQ(text(*f, "FacPrec"), QString::fromLatin1(c.facPrec));
        EXPECT_EQ(int(num(*f, "NumOrdre")), c.numOrdre);
        EXPECT_DOUBLE_EQ(num(*f, "RG"), c.rg);
        EXPECT_GT(num(*f, "TotalTTC"), 0);

        // The schedule adds up to the net to pay, the retention apart and
        // due a year after the invoice.
        auto e = rows(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = '%1' ORDER BY NLigne")
                          .arg(QString::fromLatin1(c.code)));
        double total = 0;
        double retenue = 0;
        int lignes = 0;
        for (; !e->Eof(); e->MoveNext(), ++lignes) {
            EXPECT_EQ(text(*e, "CodeTiers"), text(*f, "CodeClient"));
            EXPECT_GE(e->Fields(QStringLiteral("DateEcheance")).Value().toDate(),
                      f->Fields(QStringLiteral("Date")).Value().toDate());
            if (e->Fields(QStringLiteral("FlRG")).Value().toBool()) {
                retenue += num(*e, "MontantEcheance");
                EXPECT_EQ(e->Fields(QStringLiteral("DateEcheance")).Value().toDate(),
                          f->Fields(QStringLiteral("Date")).Value().toDate().addYears(1));
            } else {
                total += num(*e, "MontantEcheance");
            }
        }
        EXPECT_GE(lignes, 1);
        EXPECT_DOUBLE_EQ(retenue, Arrondit(num(*f, "TotalTTC") * c.rg / 100, 2));
        EXPECT_NEAR(total + retenue, num(*f, "NetAPayer"), 0.001);
    }
    // The second progress invoice bills what the first did not.
    EXPECT_LT(count(QStringLiteral("SELECT TotalHTNet FROM Facture WHERE Code = 'FA26003'")),
              count(QStringLiteral("SELECT TotalHTNet FROM Facture WHERE Code = 'FA26002'")));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Facture WHERE Code = 'FA26002' AND Acompte = 5830")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Devis WHERE TransFac = True")), 3);
}
