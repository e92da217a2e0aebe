/*
 * Prints estimates and invoices on the delivered layouts and reads the text of the resulting pages
 * back. Each test stores a document and its lines in a schema-built company, prints it through
 * answers that read those tables, then searches the text for what the customer should see. The
 * stored totals agree with the lines, so the expected figures can be worked out by hand. The same
 * checks run on both document kinds, with the differences between them stated explicitly.
 */
#include "documents/printvalues/DocumentPrintAnswers.h"

#include "core/settings/DocumentSettings.h"
#include "support/DeliveredLayoutsPdf.h"
#include "support/PrintedBody.h"
#include "support/SchemaCompany.h"

#include <QDate>

#include <memory>

using namespace printing;

namespace {

// A small company with one estimate and one invoice, printed on the layouts
// and the headings delivered with the program.
class DeliveredLayoutsTest : public SchemaCompanyTest {
protected:
    DeliveredLayoutsTest()
        : SchemaCompanyTest({QStringLiteral("DefSte"), QStringLiteral("Devis"), QStringLiteral("DevisLigne"),
                             QStringLiteral("DevisPoste"), QStringLiteral("Facture"), QStringLiteral("FactureLigne"),
                             QStringLiteral("FacturePoste"), QStringLiteral("FinancEcheancier")})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The settings are global. They are saved and replaced by defaults so that the printed
        // text does not depend on an earlier test, and put back in TearDown.
        saved = documentSettings();
        documentSettings() = DocumentSettings();
        add(QStringLiteral("DefSte"), {{"RS", "Bâtiments Martin"}});
        // Created after the base SetUp because the output path lies in that fixture's directory;
        // for the same reason it is released before the base TearDown.
        delivered = std::make_unique<DeliveredLayoutsPdf>(dir.filePath(QStringLiteral("document.pdf")));
    }
    void TearDown() override
    {
        delivered.reset();
        documentSettings() = saved;
        SchemaCompanyTest::TearDown();
    }
    void document(const QString& table, const QString& code, const QString& customer)
    {
        // The totals match the lines below: 5.5 % of 300 is 16.50 and 19.6 % of 850 is 166.60,
        // together 183.10, and 1150 + 183.10 gives 1333.10. Changing one figure means changing the
        // others and the strings expected by the test.
        QVariantMap header{{"Code", code}, {"Date", QDate(2026, 3, 2)}, {"Nom", customer}, {"Adr", "12 rue des Lilas"},
                    {"CP", "69003"}, {"Ville", "Lyon"}, {"Interloc", "M. Durand"}, {"AdrTrav", "Chemin du Port"},
                    {"VilleTrav", "Givors"}, {"Taux1", 5.5}, {"Taux2", 19.6}, {"HTNet1", 300.0}, {"TVA1", 16.5},
                    {"HTNet2", 850.0}, {"TVA2", 166.6}, {"TotalHT", 1150.0}, {"TotalHTNet", 1150.0},
                    {"TotalTVA", 183.1}, {"TotalTTC", 1333.1}, {"Acompte", 300.0}};
        if (table == QLatin1String("Facture"))
            header[QStringLiteral("RG")] = 5.0;
        add(table, header);
        const QString lines = table + QStringLiteral("Ligne");
        // Code and line number are filled in last, so each row is tied to its document whatever
        // the caller passes.
        const auto line = [&](int n, QVariantMap v) {
            v[QStringLiteral("Code")] = code;
            v[QStringLiteral("NumLig")] = n;
            add(lines, v);
        };
        line(1, {{"Type", "T"}, {"Libelle", "Maçonnerie"}});
        // 100 x 3.00 makes the 300.00 taxed at the first rate; the next line's 20 x 42.50 makes
        // the 850.00 taxed at the second. The subtotal line carries their sum, 1150.00, as its
        // price and has no quantity.
        line(2, {{"Type", "F"}, {"Libelle", "Parpaings de 20"}, {"Qte", 100}, {"PvNet", 3.0}, {"Tva", 1}});
        line(3, {{"Type", "M"}, {"Libelle", "Pose des parpaings"}, {"Qte", 20}, {"PvNet", 42.5}, {"Tva", 2}});
        line(4, {{"Type", "S"}, {"Libelle", "Maçonnerie"}, {"PvNet", 1150.0}});
    }
    QString print(const QString& type, const QString& kind, const QString& code)
    {
        // The answers live on the stack and are passed by address, so printing has to be complete
        // when this method returns. The type names the edition, while the kind tells the answers
        // which sort of document they serve.
        DocumentPrintAnswers answers(base, kind, code, false);
        return delivered->print(type, &answers);
    }

    DocumentSettings saved;
    std::unique_ptr<DeliveredLayoutsPdf> delivered;
};

} // namespace

TEST_F(DeliveredLayoutsTest, AnEstimateAndAnInvoicePrintTheirCustomerLinesVatAndTotals)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("Dupont SARL"));
    document(QStringLiteral("Facture"), QStringLiteral("F0001"), QStringLiteral("Leroy et fils"));
    // The instalment equals what is left on the invoice: 1333.10 - 300.00 - 66.66 = 966.44. The
    // estimate has no such row.
    add(QStringLiteral("FinancEcheancier"), {{"TypeDoc", "FC"}, {"NumeroDoc", "F0001"}, {"NLigne", 1},
                                             {"DateEcheance", QDate(2026, 4, 30)}, {"MontantEcheance", 966.44}});
    const struct {
        const char* type;
        const char* kind;
        const char* code;
        const char* customer;
    } cases[] = {{"DEVIS", "DEVCLI", "D0001", "Dupont SARL"}, {"FACTURE", "FACCLI", "F0001", "Leroy et fils"}};
    for (const auto& c : cases) {
        const QString text = print(QString::fromLatin1(c.type), QString::fromLatin1(c.kind), QString::fromLatin1(c.code));
        for (const char* expected : {c.customer, c.code, "Bâtiments Martin", "M. Durand", "Chemin du Port",
                                     "Parpaings de 20", "Pose des parpaings", "Sous-total Maçonnerie",
                                     "300,00", "850,00", "1 150,00", "5,50 %", "19,60 %", "16,50", "166,60", "1 333,10",
                                     "Page 1"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.type << ": " << expected << "\n"
                                                                    << text.toStdString();
        // Only invoices carry a retention: 5 % of the total including VAT.
        // The customer reads one net: 1 333,10 less the deposit of 300,00,
        // and on the invoice less the retention of 66,66 too.
        EXPECT_EQ(text.contains(QStringLiteral("Retenue de garantie")), c.kind == QLatin1String("FACCLI"));
        // Counting, and not merely finding, the heading makes sure that no second net is printed
        // beside the right one.
        EXPECT_EQ(text.count(QStringLiteral("Net à payer")), 1) << text.toStdString();
        // 1033.10 is the total less the deposit alone. It is right on the estimate, but on the
        // invoice it would be a net that forgets the retention.
        EXPECT_EQ(text.contains(QStringLiteral("1 033,10")), c.kind == QLatin1String("DEVCLI")) << text.toStdString();
        if (c.kind == QLatin1String("FACCLI")) {
            EXPECT_TRUE(text.contains(QStringLiteral("66,66")) && text.contains(QStringLiteral("966,44")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("30/04/2026"))) << text.toStdString();
        }
    }
}

// What the customer reads: line 0 (the document's own survey) and a line
// marked not to print stay off the page; a work prints its amount and its
// components under it without theirs; an option prints its price outside the
// amount column. So the amount column adds up to the total before footer lines.
TEST_F(DeliveredLayoutsTest, WorksPrintTheirAmountOnceAndHiddenLinesStayOff)
{
    const struct {
        const char* type;
        const char* kind;
        const char* table;
    } cases[] = {{"DEVIS", "DEVCLI", "Devis"}, {"FACTURE", "FACCLI", "Facture"}};
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // The total of 1000 is what the amount column must reach: 10 x 80 for the work plus 1 x
        // 200 for the cleaning line. The option's 5 x 70 = 350 is left out.
        add(table, {{"Code", "X0001"}, {"Date", QDate(2026, 3, 2)}, {"Nom", "Dupont SARL"}, {"TotalHT", 1000.0},
                    {"TotalHTNet", 1000.0}, {"TotalTTC", 1200.0}});
        const auto line = [&](int n, QVariantMap v) {
            v[QStringLiteral("Code")] = QStringLiteral("X0001");
            v[QStringLiteral("NumLig")] = n;
            v[QStringLiteral("Tva")] = 1;
            add(table + QStringLiteral("Ligne"), v);
        };
        line(0, {{"Type", "T"}, {"Libelle", "<Hors Tranche>"}, {"Qte", 1}});
        line(1, {{"Type", "T"}, {"NivTr", 1}, {"Libelle", "Gros oeuvre"}, {"Qte", 1}});
        // The work is followed by its components, one of which is itself a work with a component
        // one level deeper. They all have prices of their own, so a layout that printed them would
        // be caught by the amount checks.
        line(2, {{"Type", "O"}, {"NivOuv", 1}, {"Libelle", "Mur en blocs"}, {"Qte", 10}, {"PvNet", 80.0}});
        line(3, {{"Type", "F"}, {"NivOuv", 1}, {"Libelle", "Blocs creux"}, {"Qte", 10}, {"PvNet", 30.0}});
        line(4, {{"Type", "o"}, {"NivOuv", 2}, {"Libelle", "Mortier fait sur place"}, {"Qte", 1}, {"PvNet", 40.0}});
        line(5, {{"Type", "F"}, {"NivOuv", 2}, {"Libelle", "Ciment en sac"}, {"Qte", 2}, {"PvNet", 5.0}});
        line(6, {{"Type", "M"}, {"NivOuv", 1}, {"Libelle", "Pose des blocs"}, {"Qte", 1}, {"PvNet", 10.0}});
        line(7, {{"Type", " "}, {"Libelle", "Nettoyage du chantier"}, {"Qte", 1}, {"PvNet", 200.0}});
        // Its price is zero, so the sum could not reveal it; only the search for its designation
        // shows whether the line stayed off the page.
        line(8, {{"Type", " "}, {"Libelle", "Remise en état interne"}, {"Qte", 1}, {"PvNet", 0.0}, {"NonEdit", true}});
        line(9, {{"Type", "F"}, {"Libelle", "Enduit de façade"}, {"Qte", 5}, {"PvNet", 70.0}, {"Variante", true}});

        const QString text = print(QString::fromLatin1(c.type), QString::fromLatin1(c.kind), QStringLiteral("X0001"));
        EXPECT_FALSE(text.contains(QStringLiteral("Hors Tranche"))) << c.type << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8("Remise en état interne"))) << c.type;
        const QStringList rows = printedBodyRows(text, {QStringLiteral("Base HT")});
        ASSERT_FALSE(rows.isEmpty()) << text.toStdString();
        for (const char* component : {"Blocs creux", "Mortier fait sur place", "Ciment en sac", "Pose des blocs"}) {
            // Exactly one row per component is required before found[0] is read. That row must
            // hold the name but no amount.
            const QStringList found = rows.filter(QString::fromUtf8(component));
            ASSERT_EQ(found.size(), 1) << c.type << ": " << component << "\n" << text.toStdString();
            EXPECT_FALSE(rowAmount(found[0])) << c.type << ": " << found[0].toStdString();
        }
        // Components sit to the right of the lines' designations.
        const auto indent = [&text](const char* designation) -> qsizetype {
            // Gives the column at which a designation starts in the first row containing it.
            // Extracted text keeps the horizontal layout, so a larger column stands for a deeper
            // indentation.
            for (const QString& row : text.split(QLatin1Char('\n')))
                if (row.contains(QString::fromUtf8(designation)))
                    return row.indexOf(QString::fromUtf8(designation));
            return -1;
        };
        EXPECT_LT(indent("Mur en blocs"), indent("Blocs creux")) << text.toStdString();
        EXPECT_LT(indent("Blocs creux"), indent("Ciment en sac")) << text.toStdString();
        const QStringList option = rows.filter(QString::fromUtf8("Enduit de façade"));
        ASSERT_EQ(option.size(), 1) << text.toStdString();
        // The unit price remains readable, but the row ends with the words "En option" where other
        // rows end with their amount.
        EXPECT_TRUE(option[0].contains(QStringLiteral("70,00")) && option[0].endsWith(QStringLiteral("En option")))
            << option[0].toStdString();
        // 800 + 200. Counting the option would give 1350, and a component's amount would push the
        // sum off as well.
        EXPECT_DOUBLE_EQ(lineAmountsSum(rows), 1000.0) << rows.join(QLatin1Char('\n')).toStdString();
    }
}
