/*
 * Prints an estimate and an invoice to PDF through the real print engine and checks the text that
 * comes out. The fixture fills a test company's tables, then points the shared engine services at
 * layouts and headings read from the print data folder and at a printer driver that writes a PDF.
 * A test stores its documents first and then asks for an edition by type, kind and code; the
 * resulting file goes through pdftotext, and the expected strings are looked up in its output.
 * Settings and services are global, so each test restores them on the way out.
 */
#include "documents/printvalues/DocumentPrintAnswers.h"

#include "core/settings/DocumentSettings.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutText.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QDate>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

using namespace printing;

namespace {

// Gives an empty string both for an empty file and for one that can't be opened, so callers see a
// missing file only through what the parser makes of no text.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A small company with one estimate and one invoice, printed on the layouts
// and the headings delivered with the program.
class DeliveredLayouts : public SchemaCompanyTest {
protected:
    // Every table that the fixture or the test inserts into is named here. DevisPoste and
    // FacturePoste are listed too, although no row is added to them.
    DeliveredLayouts()
        : SchemaCompanyTest({QStringLiteral("DefSte"), QStringLiteral("Devis"), QStringLiteral("DevisLigne"),
                             QStringLiteral("DevisPoste"), QStringLiteral("Facture"), QStringLiteral("FactureLigne"),
                             QStringLiteral("FacturePoste"), QStringLiteral("FinancEcheancier")})
    {
    }
    void SetUp() override
    {
        // Has to come first: the rows added below and the directory for the PDF rely on what the
        // base class sets up.
        SchemaCompanyTest::SetUp();
        saved = documentSettings();
        // The settings are one shared object, so a copy is kept for TearDown and the test starts
        // from default values, whatever ran before it.
        documentSettings() = DocumentSettings();
        add(QStringLiteral("DefSte"), {{"RS", "Bâtiments Martin"}});
        QStringList faults;
        // PRINT_DATA is joined to the file name by the compiler, so it must be a string literal
        // that ends with its own separator.
        headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        pdf = dir.filePath(QStringLiteral("document.pdf"));
        EngineServices& s = engineServices();
        s.language = &language;
        // The layout number is ignored and the "-1" file is read on every call: type DEVIS gives
        // standard/DEVIS-1.txt. Faults are reported with EXPECT because an ASSERT can't be used in
        // a function that returns a value.
        s.loadLayout = [this](const QString& type, int) {
            QStringList layoutFaults;
            const QString folder = QStringLiteral(PRINT_DATA "standard/");
            Layout l = parseLayoutText(readText(folder + type + QStringLiteral("-1.txt")), folder, layoutFaults);
            EXPECT_TRUE(layoutFaults.isEmpty()) << layoutFaults.join(QLatin1Char('\n')).toStdString();
            return std::optional<Layout>(l);
        };
        // Searches the headings parsed above when the engine asks, so they must stay in the
        // fixture as long as the services are installed. An unknown type gives an empty optional.
        s.loadEditionType = [this](const QString& type) {
            for (const SourceType& t : headings.types)
                if (t.code == type)
                    return std::optional<EditionType>(t.record);
            return std::optional<EditionType>();
        };
        // The engine gets the address of a fixture member under the same letter that print() puts
        // in Sortie; the two must match for this driver to be the one selected.
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
    }
    void TearDown() override
    {
        // Drops the lambdas that captured this fixture and the pointers to its members before the
        // object is destroyed; otherwise the global services would keep dangling references into
        // the next test.
        engineServices() = EngineServices();
        documentSettings() = saved;
        SchemaCompanyTest::TearDown();
    }
    // Stores one header and four lines under the same code. The line table's name is derived from
    // the header's, so Devis writes to DevisLigne and Facture to FactureLigne.
    void document(const QString& table, const QString& code, const QString& customer)
    {
        // Totals are stored ready-made and must agree with the lines below if those change: 300.00
        // at 5.5 % gives 16.50 and 850.00 at 19.6 % gives 166.60, so 1150.00 + 183.10 = 1333.10.
        QVariantMap header{{"Code", code}, {"Date", QDate(2026, 3, 2)}, {"Nom", customer}, {"Adr", "12 rue des Lilas"},
                    {"CP", "69003"}, {"Ville", "Lyon"}, {"Interloc", "M. Durand"}, {"AdrTrav", "Chemin du Port"},
                    {"VilleTrav", "Givors"}, {"Taux1", 5.5}, {"Taux2", 19.6}, {"HTNet1", 300.0}, {"TVA1", 16.5},
                    {"HTNet2", 850.0}, {"TVA2", 166.6}, {"TotalHT", 1150.0}, {"TotalHTNet", 1150.0},
                    {"TotalTVA", 183.1}, {"TotalTTC", 1333.1}, {"Acompte", 300.0}};
        if (table == QLatin1String("Facture"))
            header[QStringLiteral("RG")] = 5.0;
        add(table, header);
        const QString lines = table + QStringLiteral("Ligne");
        const auto line = [&](int n, QVariantMap v) {
            v[QStringLiteral("Code")] = code;
            v[QStringLiteral("NumLig")] = n;
            add(lines, v);
        };
        line(1, {{"Type", "T"}, {"Libelle", "Maçonnerie"}});
        // 100 × 3.00 = 300.00, the base of the first VAT rate. The next line, 20 × 42.50 = 850.00,
        // is the base of the second, and the closing S line carries their sum, 1150.00.
        line(2, {{"Type", "F"}, {"Libelle", "Parpaings de 20"}, {"Qte", 100}, {"PvNet", 3.0}, {"Tva", 1}});
        line(3, {{"Type", "M"}, {"Libelle", "Pose des parpaings"}, {"Qte", 20}, {"PvNet", 42.5}, {"Tva", 2}});
        line(4, {{"Type", "S"}, {"Libelle", "Maçonnerie"}, {"PvNet", 1150.0}});
    }
    // Runs one edition and returns the PDF's text. Each call writes to the same path, so the text
    // has to be extracted before the next print.
    QString print(const QString& type, const QString& kind, const QString& code)
    {
        // The edition only holds a pointer to these answers, so they must live until LanceEdition
        // has returned.
        DocumentPrintAnswers answers(base, kind, code, false);
        DescriptionEdition edition;
        edition.TypeEdition = type;
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputPrinter);
        edition.Feuille = &answers;
        // Has to exist before the edition starts so that messages raised during printing are
        // collected; one message is enough to fail the test.
        MessageRecorder messages;
        LanceEdition(edition);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
        QProcess p;
        // The -layout option keeps the page's columns side by side, and the final "-" sends the
        // text to standard output. If the tool isn't found the text stays empty and the checks on
        // expected strings fail.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf,
                                                                            QStringLiteral("-")});
        p.waitForFinished(60000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        if (qEnvironmentVariableIsSet("SHOW_PDF_TEXT"))
            std::fprintf(stderr, "%s\n", qPrintable(text));
        return text;
    }

    HeadingsSource headings;
    DocumentSettings saved;
    QString pdf;
    language::LayoutLanguage language;
    // The lambda reads pdf when it is called, not when the member is built, so the path set later
    // in SetUp is the one used.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }};
};

} // namespace

TEST_F(DeliveredLayouts, AnEstimateAndAnInvoicePrintTheirCustomerLinesVatAndTotals)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("Dupont SARL"));
    document(QStringLiteral("Facture"), QStringLiteral("F0001"), QStringLiteral("Leroy et fils"));
    // The schedule row refers to the invoice by document type and number. Its amount is what
    // remains after retention and deposit: 1333.10 - 66.66 - 300.00 = 966.44.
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
        // These strings must appear on both documents. 1 033,10 is not stored anywhere: it is the
        // total of 1333.10 less the deposit of 300.00. The subtotal title is likewise put together
        // from the S line's label.
        for (const char* expected : {c.customer, c.code, "Bâtiments Martin", "M. Durand", "Chemin du Port",
                                     "Parpaings de 20", "Pose des parpaings", "Sous-total Maçonnerie",
                                     "300,00", "850,00", "1 150,00", "5,50 %", "19,60 %", "16,50", "166,60", "1 333,10",
                                     "1 033,10", "Page 1"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.type << ": " << expected << "\n"
                                                                    << text.toStdString();
        // Only invoices carry a retention: 5 % of the total including VAT.
        EXPECT_EQ(text.contains(QStringLiteral("Net après retenue")), c.kind == QLatin1String("FACCLI"));
        if (c.kind == QLatin1String("FACCLI")) {
            // 5 % of 1333.10 is 66.655, printed rounded as 66,66.
            EXPECT_TRUE(text.contains(QStringLiteral("66,66")) && text.contains(QStringLiteral("966,44")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("30/04/2026"))) << text.toStdString();
        }
    }
}
