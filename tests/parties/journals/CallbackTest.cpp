/*
 * Checks the answers a journal gives when a layout calls it back while printing. Request 3 takes
 * an amount code and a document code and reads the document from the recordset, request 1 prepares
 * that recordset, request 2 answers named words, and request 11 passes on an output letter. The
 * fixture fills a small company database, and each test builds its answers over one of its tables
 * or over none.
 */
#include "parties/journals/JournalPrintAnswers.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <gtest/gtest.h>

using namespace journals;

class CallbackTest : public SchemaCompanyTest {
protected:
    CallbackTest() : SchemaCompanyTest({"Facture", "FactureFour"}) {}

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("Facture", {{"Code", "F1"}, {"TotalHTNet", 1000}, {"TotalTVA", 200}, {"TotalTTC", 1200},
                        {"Acompte", 100}, {"RG", 5}});
        add("Facture", {{"Code", "A1"}, {"TotalHTNet", 40}, {"TotalTVA", 8}, {"TotalTTC", 48}, {"Avoir", true}});
        add("FactureFour", {{"Code", "FF1"}, {"TotalHT", 10}, {"TotalNet", 12}, {"Avoir", true}});
    }

    // The recordset is only lent: the caller's pointer must outlive the answers. It may be null
    // for requests that read no document.
    JournalPrintAnswers reponses(Journal journal, dao::Recordset* rs)
    {
        JournalPrintAnswers r(journal);
        r.documents = rs;
        r.titre = QStringLiteral("Journal");
        r.monnaie = {6.55957, false, 2};
        return r;
    }
};

TEST_F(CallbackTest, AmountsOfTheDocumentAsked)
{
    auto factures = table("Facture", "Code");
    JournalPrintAnswers ventes = reponses(Journal::Ventes, factures.get());
    // F1 has a gross of 1200, a deposit of 100 and a retention of 5 %, which is 60, so 1040 is
    // left to pay.
    EXPECT_DOUBLE_EQ(ventes.FROMZUVIMPR(3, {13, "F1"}).toDouble(), 1200 - 100 - 60);
    EXPECT_DOUBLE_EQ(ventes.FROMZUVIMPR(3, {17, "A1"}).toDouble(), -48);
    EXPECT_DOUBLE_EQ(ventes.FROMZUVIMPR(3, {1, "A1"}).toDouble(), 0);
    // A code that is not in the table answers zero, not the amount of the document read just
    // before.
    EXPECT_EQ(ventes.FROMZUVIMPR(3, {15, "ABSENT"}).toDouble(), 0);

    auto achats = table("FactureFour", "Code");
    JournalPrintAnswers fournisseurs = reponses(Journal::Achats, achats.get());
    EXPECT_DOUBLE_EQ(fournisseurs.FROMZUVIMPR(3, {4, "FF1"}).toDouble(), -12);
    EXPECT_DOUBLE_EQ(fournisseurs.FROMZUVIMPR(3, {1, "FF1"}).toDouble(), -10);

    // The estimates journal has no amounts.
    EXPECT_EQ(reponses(Journal::Devis, factures.get()).FROMZUVIMPR(3, {15, "F1"}).toDouble(), 0);
}

TEST_F(CallbackTest, StartPutsTheDocumentsBackOnTheirCode)
{
    // Opened without naming an index, so that the one found below can only come from request 1.
    auto factures = table("Facture");
    JournalPrintAnswers ventes = reponses(Journal::Ventes, factures.get());
    ventes.FROMZUVIMPR(1, {});
    EXPECT_EQ(factures->Index(), QStringLiteral("Code"));
}

TEST_F(CallbackTest, WordsOfTheLayout)
{
    MessageRecorder messages;
    JournalPrintAnswers ventes = reponses(Journal::Ventes, nullptr);
    Criteres c;
    // Day, month and year all differ, so an exchange of any two would show: 01/02/03 must come out
    // as #02/01/2003#.
    c.debut = QStringLiteral("01/02/03");
    c.fin = QStringLiteral("04/05/06");
    c.type = QStringLiteral("T");
    c.classement = QStringLiteral("R");
    ventes.criteres = [&] { return c; };
    ventes.avecRG = [] { return QStringLiteral("N"); };
    QChar sortie;
    ventes.reimprime = [&](QChar s) { sortie = s; };

    EXPECT_EQ(ventes.FROMZUVIMPR(2, {"INITREQUETE"}).toString(),
              QStringLiteral("WHERE (Date BETWEEN #02/01/2003# AND #05/04/2006#) ORDER BY Code"));
    EXPECT_EQ(ventes.FROMZUVIMPR(2, {"AVECRG"}).toString(), QStringLiteral("N"));
    EXPECT_EQ(ventes.FROMZUVIMPR(2, {"LISTEVIDE"}).toInt(), 0);
    EXPECT_EQ(ventes.FROMZUVIMPR(11, {"V"}).toInt(), 0);
    EXPECT_EQ(sortie, QLatin1Char('V'));
    EXPECT_EQ(ventes.FROMZUVIMPR(2, {"CODECOURANT"}).toInt(), 0);

    JournalPrintAnswers devis = reponses(Journal::Devis, nullptr);
    devis.titre = QStringLiteral("Journal des devis");
    devis.FROMZUVIMPR(2, {"LISTEVIDE"});
    // The wording follows the journal and the title follows titre. Two messages in all also proves
    // that CODECOURANT showed none.
    EXPECT_EQ(messages.texts, QStringList({"Aucune facture ne correspond\naux critères spécifiés.",
                                           "Aucun devis ne correspond\naux critères spécifiés."}));
    EXPECT_EQ(messages.titles, QStringList({"Journal", "Journal des devis"}));
}
