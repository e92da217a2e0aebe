/*
 * Checks how journal criteria become the WHERE and ORDER BY text that selects the documents to
 * print. One part compares the exact text for each shape of criteria, and the other runs that text
 * on real tables and compares the codes found, in order. Both start from the same sales criteria
 * and change only the fields under test. The short label that sums up marked codes is checked as
 * well.
 */
#include "parties/journals/SelectionJournal.h"

#include "core/format/Libelles.h"

#include "support/SchemaCompany.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace journals;

namespace {

// The defaults narrow nothing but the period: type T keeps invoices and credit notes together, and
// order R sorts by Code.
Criteres ventes(const QString& type = QStringLiteral("T"), const QString& classement = QStringLiteral("R"))
{
    Criteres c;
    c.journal = Journal::Ventes;
    c.debut = QStringLiteral("01/01/80");
    c.fin = QStringLiteral("31/12/99");
    c.type = type;
    c.classement = classement;
    return c;
}

// Marked codes count only while selection is true, so both are set together here.
ChampCode marques(QStringList codes)
{
    ChampCode champ;
    champ.selection = true;
    champ.marques = std::move(codes);
    return champ;
}

} // namespace

TEST(SelectionJournalSelectionTest, TextOfEachShapeOfCriteria)
{
    struct Case {
        const char* name;
        Criteres criteres;
        QString expected;
    };
    Criteres deuxFactures = ventes();
    deuxFactures.documents = marques({"F0001", "F0002"});
    // Type F keeps the documents that are not credit notes, and order C sorts by the customer's
    // name, not by the code.
    Criteres cinqClients = ventes(QStringLiteral("F"), QStringLiteral("C"));
    cinqClients.clients = marques({"C1", "C2", "C3", "C4", "C5"});
    Criteres uneFacture = ventes();
    uneFacture.documents.code = QStringLiteral("F0007");
    uneFacture.clients.code = QStringLiteral("C1");
    // Each quote inside a code is doubled so that it does not end the SQL string, and the empty
    // mark is left out of the list.
    Criteres apostrophes = ventes();
    apostrophes.documents.code = QStringLiteral("D'A");
    apostrophes.clients = marques({"L'EST", "", "NORD"});
    // With the only mark empty there is nothing to list, and IN () would not be valid SQL, so the
    // whole condition is dropped.
    Criteres marquesVides = ventes();
    marquesVides.documents = marques({""});
    Criteres tousMaisMarques = ventes();
    tousMaisMarques.documents.marques = {"F0001"};  // summary label reads "Tous"
    // In the purchases journal the first field holds a supplier code, compared with CodeFou, and
    // the customer field has no effect.
    Criteres achats = ventes(QStringLiteral("F"), QStringLiteral("F"));
    achats.journal = Journal::Achats;
    achats.documents.code = QStringLiteral("FOU1");
    achats.clients.code = QStringLiteral("ignored");
    Criteres devisTous = ventes(QStringLiteral("T"), QStringLiteral("E"));
    devisTous.journal = Journal::Devis;
    // For estimates the type is a state number, written without quotes, while T adds no condition
    // on the state.
    Criteres devisEtat = ventes(QStringLiteral("3"), QStringLiteral("C"));
    devisEtat.journal = Journal::Devis;

    // Dates are typed day first with a two-digit year, but written month first with four digits
    // between # signs: 31/12/99 becomes #12/31/1999#.
    const QString periode = QStringLiteral("(Date BETWEEN #01/01/1980# AND #12/31/1999#)");
    // The expected texts also fix the order of the conditions: document or supplier, period,
    // customer, then type or state.
    const Case cases[] = {
        {"credit notes by date", ventes(QStringLiteral("A"), QStringLiteral("D")),
         "WHERE " + periode + " AND (Avoir = -1) ORDER BY Date"},
        {"two marked invoices", deuxFactures, "WHERE (Code IN ('F0001', 'F0002')) AND " + periode + " ORDER BY Code"},
        {"five marked customers", cinqClients,
         "WHERE " + periode + " AND (CodeClient IN ('C1', 'C2', 'C3', 'C4', 'C5')) AND (Avoir = 0) ORDER BY Nom"},
        {"typed codes", uneFacture,
         "WHERE Code LIKE 'F0007' AND " + periode + " AND CodeClient LIKE 'C1' ORDER BY Code"},
        {"quotes doubled", apostrophes,
         "WHERE Code LIKE 'D''A' AND " + periode + " AND (CodeClient IN ('L''EST', 'NORD')) ORDER BY Code"},
        {"no identifier marked", marquesVides, "WHERE " + periode + " ORDER BY Code"},
        {"marks of a list closed since", tousMaisMarques, "WHERE " + periode + " ORDER BY Code"},
        {"purchases by supplier", achats,
         "WHERE CodeFou LIKE 'FOU1' AND " + periode + " AND (Avoir = 0) ORDER BY CodeFou"},
        {"estimates of every state", devisTous, "WHERE " + periode + " ORDER BY Etat"},
        {"estimates of state 3", devisEtat, "WHERE " + periode + " AND (Etat = 3) ORDER BY Nom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TexteSelection(c.criteres), c.expected) << c.name;
}

TEST(SelectionJournalSelectionTest, LabelShowsThreeMarkedCodesAtMost)
{
    EXPECT_EQ(LibelleMarques({"F0001", "F0002"}), QStringLiteral("F0001, F0002"));
    EXPECT_EQ(LibelleMarques({"A", "B", "C"}), QStringLiteral("A, B, C"));
    // The dots appear from the fourth code on; exactly three codes, as above, are shown without
    // them.
    EXPECT_EQ(LibelleMarques({"C1", "C2", "C3", "C4", "C5"}), QStringLiteral("C1, C2, C3 ..."));
    EXPECT_EQ(LibelleMarques({}), QString());
}

class SelectionJournalSelectionSqlTest : public SchemaCompanyTest {
protected:
    SelectionJournalSelectionSqlTest() : SchemaCompanyTest({"Facture", "Devis"}) {}

    // The last argument goes to Avoir for an invoice and to Etat for an estimate.
    void document(const QString& table, const QString& code, const QDate& date, const QString& client,
                  const QVariant& avoirOuEtat)
    {
        QVariantMap v{{"Code", code}, {"Date", QDateTime(date, QTime(0, 0))}, {"CodeClient", client}};
        v.insert(table == QLatin1String("Facture") ? QStringLiteral("Avoir") : QStringLiteral("Etat"), avoirOuEtat);
        add(table, v);
    }

    // The codes keep the order of the recordset, so comparing the lists checks the sort too. The
    // journal in the criteria must fit the table, since the text names that journal's columns.
    QStringList codes(const QString& table, const Criteres& c)
    {
        QStringList found;
        auto rs = base->OpenRecordset("SELECT Code FROM " + table + " " + TexteSelection(c), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(0).Value().toString();
        return found;
    }
};

TEST_F(SelectionJournalSelectionSqlTest, SelectsTheDocumentsOfTheCriteria)
{
    // F0003 is added before F0001, so the order of insertion cannot pass for the sort. F0004 is a
    // credit note too, but its date of 2001 lies after the period.
    document("Facture", "F0003", QDate(1995, 3, 1), "C1", true);
    document("Facture", "F0001", QDate(1990, 6, 15), "C2", true);
    document("Facture", "F0002", QDate(1991, 1, 1), "C1", false);
    document("Facture", "F0004", QDate(2001, 1, 1), "C1", true);
    document("Facture", "D'A", QDate(1992, 1, 1), "L'EST", false);
    // This code is what would remain of D'A if it were cut at its quote, so a wrong match would
    // show.
    document("Facture", "D", QDate(1992, 1, 1), "C1", false);

    EXPECT_EQ(codes("Facture", ventes(QStringLiteral("A"), QStringLiteral("D"))),
              QStringList({"F0001", "F0003"}));
    Criteres factures = ventes(QStringLiteral("F"));
    EXPECT_EQ(codes("Facture", factures), QStringList({"D", "D'A", "F0002"}));

    // A code holding a quote selects its own document and nothing more.
    Criteres apostrophe = ventes();
    apostrophe.documents.code = QStringLiteral("D'A");
    EXPECT_EQ(codes("Facture", apostrophe), QStringList({"D'A"}));
    Criteres marque = ventes();
    marque.clients = marques({"L'EST", "C2"});
    EXPECT_EQ(codes("Facture", marque), QStringList({"D'A", "F0001"}));
    Criteres tentative = ventes();
    // Were the quote to end the string, the OR would become a second condition. Doubled, it stays
    // part of one long code that no invoice has.
    tentative.documents.code = QStringLiteral("X' OR Code LIKE '%");
    EXPECT_TRUE(codes("Facture", tentative).isEmpty());
}

TEST_F(SelectionJournalSelectionSqlTest, SelectsEstimatesByState)
{
    document("Devis", "D1", QDate(1990, 1, 1), "C1", "3");
    document("Devis", "D2", QDate(1990, 1, 2), "C1", "1");
    Criteres c = ventes(QStringLiteral("3"));
    c.journal = Journal::Devis;
    EXPECT_EQ(codes("Devis", c), QStringList({"D1"}));
    c.type = QStringLiteral("T");
    EXPECT_EQ(codes("Devis", c), QStringList({"D1", "D2"}));
}
