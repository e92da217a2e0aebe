/*
 * Prints the example company's documents on the delivered layouts and checks the text, or for the
 * logo the pictures, read back from the PDF. The tests alter the fixture's own database with SQL
 * first and print afterwards, since a print shows the data as it stands then. Estimates, invoices
 * and credit notes go through print(), which builds their answers from the header row; supplier
 * orders go straight to the shared DeliveredLayoutsPdf with a OneOrder. Tests on amounts cut the
 * page down to its body with stops() and printedBodyRows before they add up rows.
 */
#include "ExampleFixture.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "documents/printvalues/DocumentPrintAnswers.h"
#include "support/DeliveredLayoutsPdf.h"
#include "support/PrintedBody.h"

#include <QImage>
#include <QRegularExpression>

#include <memory>

using namespace printing;

namespace {

// The example company's documents printed on the delivered layouts, read
// back as their customer reads them.
class PrintedDocumentsTest : public ExampleTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it checks that the temporary directory, where the PDF is
        // written too, is valid.
        ExampleTest::SetUp();
        delivered = std::make_unique<DeliveredLayoutsPdf>(dir.filePath(QStringLiteral("document.pdf")));
    }
    void TearDown() override
    {
        // Released while the database and the directory it worked with are still there, in the
        // reverse order of SetUp.
        delivered.reset();
        ExampleTest::TearDown();
    }

    QString print(const QString& type, const QString& kind, const QString& code, QStringList* images = nullptr)
    {
        // Any kind but DEVCLI reads Facture, so FACCLI and AVOIRCLI find their header in the same
        // table.
        const QString table = kind == QLatin1String("DEVCLI") ? QStringLiteral("Devis") : QStringLiteral("Facture");
        auto header = rows(QStringLiteral("SELECT CalculEuro FROM ") + table + QStringLiteral(" WHERE Code = '") + code
                           + QLatin1Char('\''));
        EXPECT_FALSE(header->Eof()) << code.toStdString();
        // With no header row the failure is already recorded above; the Eof test then passes false
        // instead of reading a field that has no current row.
        DocumentPrintAnswers answers(base, kind, code, !header->Eof() && header->Fields(0).Value().toBool());
        return delivered->print(type, &answers, images);
    }
    // Where the body ends: the first footer line, else the VAT table.
    QStringList stops(const QString& table, const QString& code)
    {
        // These two captions serve a document without footer lines; the labels of the Poste table,
        // when there are some, are added to them.
        QStringList s{QStringLiteral("Base HT"), QStringLiteral("Total HT brut")};
        auto postes = rows(QStringLiteral("SELECT Libelle FROM ") + table + QStringLiteral("Poste WHERE Code = '") + code
                           + QStringLiteral("' ORDER BY NumLig"));
        for (; !postes->Eof(); postes->MoveNext())
            s << text(*postes, "Libelle").trimmed();
        return s;
    }

    std::unique_ptr<DeliveredLayoutsPdf> delivered;
};

} // namespace

// The extension estimate (works, sub-sections, an option, a footer discount)
// and the shower-room invoice made from an estimate with an option.
TEST_F(PrintedDocumentsTest, TheAmountColumnAddsUpToTheTotalBeforeFooterLines)
{
    // The table name is also a prefix: Devis gives DevisLigne for the lines and DevisPoste for the
    // footer, Facture gives FactureLigne and FacturePoste.
    const struct {
        const char* type;
        const char* kind;
        const char* table;
        const char* code;
    } cases[] = {{"DEVIS", "DEVCLI", "Devis", "DV26002"}, {"FACTURE", "FACCLI", "Facture", "FA26004"}};
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString code = QString::fromLatin1(c.code);
        // The first line of the condition whose designation no other line of
        // the document has.
        const auto uniqueLine = [&](const QString& condition) -> std::pair<int, QString> {
            auto rs = rows(QStringLiteral("SELECT NumLig, Libelle FROM ") + table + QStringLiteral("Ligne WHERE Code = '")
                           + code + QStringLiteral("' AND ") + condition + QStringLiteral(" ORDER BY NumLig"));
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString libelle = text(*rs, "Libelle");
                // Doubling the quotes keeps a designation with an apostrophe inside its SQL
                // literal: d'une becomes d''une.
                auto same = rows(QStringLiteral("SELECT Count(*) FROM ") + table + QStringLiteral("Ligne WHERE Code = '")
                                 + code + QStringLiteral("' AND Libelle = '") + QString(libelle).replace(QLatin1Char('\''), QStringLiteral("''"))
                                 + QLatin1Char('\''));
                // The count includes the line itself, so 1 means no other line shares the
                // designation. Only its first text line is returned, cut to 30 characters, because
                // a long designation wraps on the page and would not be found whole.
                if (same->Fields(0).Value().toInt() == 1)
                    return {static_cast<int>(num(*rs, "NumLig")), libelle.section(QLatin1Char('\n'), 0, 0).trimmed().left(30)};
            }
            // Line number 0 stands for "none found"; both callers assert that the number is above
            // 0 before they use the text.
            return {0, QString()};
        };
        // One component the customer must not see, one they must.
        const auto [cacheeLigne, cachee] = uniqueLine(QStringLiteral("NivOuv = 1 AND Type <> 'O'"));
        ASSERT_GT(cacheeLigne, 0) << c.code;
        // Must come before the search for the visible component: that one asks for NonEdit =
        // False, so the line hidden here cannot be chosen again and be expected both absent and
        // present.
        base->Execute(QStringLiteral("UPDATE ") + table + QStringLiteral("Ligne SET NonEdit = True WHERE Code = '") + code
                      + QStringLiteral("' AND NumLig = ") + QString::number(cacheeLigne));
        const auto [visibleLigne, component] = uniqueLine(QStringLiteral("NivOuv = 1 AND Type = 'F' AND NonEdit = False"));
        ASSERT_GT(visibleLigne, 0) << c.code;

        const QString printed = print(QString::fromLatin1(c.type), QString::fromLatin1(c.kind), code);
        // Checked first because the absence checks that follow would also pass on a blank page.
        ASSERT_TRUE(printed.contains(code)) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Hors Tranche"))) << c.code;
        EXPECT_FALSE(printed.contains(cachee)) << c.code << ": " << cachee.toStdString();

        const QStringList body = printedBodyRows(printed, stops(table, code));
        // A substring match, so the shortened designation finds its row whatever other columns
        // follow it.
        const QStringList componentRows = body.filter(component);
        ASSERT_FALSE(componentRows.isEmpty()) << component.toStdString() << "\n" << printed.toStdString();
        // The component is listed for the customer without an amount of its own.
        EXPECT_FALSE(rowAmount(componentRows[0])) << componentRows[0].toStdString();

        auto total = rows(QStringLiteral("SELECT TotalHT FROM ") + table + QStringLiteral(" WHERE Code = '") + code
                          + QLatin1Char('\''));
        // Half a cent absorbs the rounding noise of adding doubles, while a difference of one
        // cent, 0.01, still fails.
        EXPECT_NEAR(lineAmountsSum(body), num(*total, "TotalHT"), 0.005)
            << c.code << "\n" << body.join(QLatin1Char('\n')).toStdString();
    }
}

namespace {

// The postcode and town line of an address.
QString cityLine(dao::Recordset& rs, const char* cp, const char* ville)
{
    // For example 49300 and Cholet give "49300 Cholet", so a check on it also requires the two to
    // stand side by side on the page.
    return text(rs, cp) + QLatin1Char(' ') + text(rs, ville);
}

// These must follow the details written in the example company. They hold accented letters, hence
// fromUtf8 where they are compared, not fromLatin1.
const char* const kCompanyLines[] = {"Moulinier Bâtiment Rénovation", "4 rue des Artisans", "ZA de la Croix Verte",
                                     "49300 Cholet", "Tél. 02 41 62 77 30", "SIRET 41852367900024"};

// The answers of an order window printing one supplier order.
class OneOrder : public PrintCallback {
public:
    explicit OneOrder(const QString& code) : code_(code) {}
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        // The name asked for is compared without regard to case or outer spaces. Other messages
        // and other names get an invalid QVariant, meaning no answer from here.
        if (msg != kCallValue || arg.value(0).toString().trimmed().toUpper() != QLatin1String("CODECOURANT"))
            return QVariant();
        // The first request gets the order's code and later ones get _VIDE. The counter is not
        // reset, so an object serves for one print and a second print needs a new one.
        return given_++ == 0 ? code_ : QStringLiteral("_VIDE");
    }

private:
    QString code_;
    int given_ = 0;
};

} // namespace

// Who sends the estimate or invoice and to whom, as a French customer must
// read them; a caption with nothing after it and a VAT rate with no base
// stay off the page.
TEST_F(PrintedDocumentsTest, EstimateAndInvoiceShowTheCompanyAndTheCustomerButNoEmptyCaption)
{
    const struct {
        const char* type;
        const char* kind;
        const char* table;
        const char* code;
    } cases[] = {{"DEVIS", "DEVCLI", "Devis", "DV26002"}, {"FACTURE", "FACCLI", "Facture", "FA26004"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString table = QString::fromLatin1(c.table);
        const QString where = QStringLiteral(" WHERE Code = '") + QString::fromLatin1(c.code) + QLatin1Char('\'');
        // Prepares what the absence checks below look for: the contact and site fields behind two
        // captions, and a fifth VAT rate of 2.1 whose base and tax are zero. If that rate were
        // printed it would read "2,10 %", with the French decimal comma.
        base->Execute(QStringLiteral("UPDATE ") + table
                      + QStringLiteral(" SET Interloc = '', AdrTrav = '', Taux5 = 2.1, HTNet5 = 0, TVA5 = 0") + where);
        const QString printed = print(QString::fromLatin1(c.type), QString::fromLatin1(c.kind), QString::fromLatin1(c.code));
        for (const char* line : kCompanyLines)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << "\n" << printed.toStdString();
        auto customer = rows(QStringLiteral("SELECT * FROM ") + table + where);
        // contains() is true for an empty string, so an empty address would make the check below
        // pass without proving anything.
        ASSERT_FALSE(text(*customer, "Adr").isEmpty());
        for (const QString& line : {text(*customer, "Nom"), text(*customer, "Adr"), cityLine(*customer, "CP", "Ville")})
            EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n" << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("attention de"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Chantier :"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("2,10 %"))) << printed.toStdString();
    }
}

// The company's other ways to be reached and the trade-register number a
// French invoice must carry, on each document it sends: estimate, invoice,
// credit note and supplier order.
TEST_F(PrintedDocumentsTest, EveryDocumentSentCarriesTheFaxEmailApeAndTradeRegister)
{
    base->Execute(QStringLiteral("UPDATE DefSte SET Fax = '02 41 62 77 31', EMail = 'contact@moulinier.fr', "
                                 "APE = '4321A', RegCom = 'Angers B 418 523 679'"));
    // Expected as whole phrases, separators included: Tél. and Fax share a line, as do APE and the
    // register number. The stored "Angers B 418 523 679" must come out with RCS in front. The
    // SIRET entry is only part of its row, so other text may follow it.
    const QStringList mentions{QStringLiteral("Tél. 02 41 62 77 30 - Fax 02 41 62 77 31"),
                               QStringLiteral("SIRET 41852367900024"),
                               QStringLiteral("APE 4321A - RCS Angers B 418 523 679"),
                               QStringLiteral("E-mail : contact@moulinier.fr")};
    // The temporary recordset lives until the end of the statement and text() returns its own
    // QString, so nothing refers to the recordset afterwards.
    const QString fou = text(*rows(QStringLiteral("SELECT Code FROM Fournisseur ORDER BY Code")), "Code");
    // The order is inserted here with a supplier that exists, so that its CodeFou leads to a real
    // row. The date between # marks is the Access SQL literal, in year-month-day order.
    base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, DateCmd, TotalHT) "
                                 "VALUES ('CF000009', '%1', #2026-03-02#, 0)")
                      .arg(fou));
    OneOrder order{QStringLiteral("CF000009")};
    // FA26006 is the credit note; here it is printed under the kind FACCLI, like an invoice. The
    // supplier order skips print(), which knows only the Devis and Facture headers.
    const QString printed[] = {print(QStringLiteral("DEVIS"), QStringLiteral("DEVCLI"), QStringLiteral("DV26002")),
                               print(QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26004")),
                               print(QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26006")),
                               delivered->print(QStringLiteral("CDEFOUR"), &order)};
    for (const QString& page : printed)
        for (const QString& line : mentions)
            EXPECT_TRUE(page.contains(line)) << line.toStdString() << "\n" << page.toStdString();

    // A number typed with its register's name does not get it twice.
    base->Execute(QStringLiteral("UPDATE DefSte SET RegCom = 'RCS Angers 418 523 679'"));
    // The same invoice as before, with only RegCom changed, so a doubled "RCS RCS" could come only
    // from the way the number is put together.
    const QString again = print(QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26004"));
    EXPECT_TRUE(again.contains(QStringLiteral("APE 4321A - RCS Angers 418 523 679"))) << again.toStdString();
}

// The legal mentions a business customer may ask for: the VAT number beside
// the SIRET (SIREN 418523679 = 97 × 4314677 + 10, key 12 + 3 × 10 = 42),
// and the company's note, each of its lines on a line of its own, at the
// foot of the estimate, the invoice and the credit note. A note typed here
// breaks its lines with "\n", one from Windows with "\r\n": both print
// alike. Without a SIRET, or with a mistyped one, no number is printed.
TEST_F(PrintedDocumentsTest, EstimateInvoiceAndCreditNoteCarryTheVatNumberAndTheNoteLineByLine)
{
    // Each row holds the type, kind and code in the order print() takes them. The credit note is
    // printed here under its own kind, AVOIRCLI.
    const QString pieces[][3] = {{QStringLiteral("DEVIS"), QStringLiteral("DEVCLI"), QStringLiteral("DV26002")},
                                 {QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26004")},
                                 {QStringLiteral("FACTURE"), QStringLiteral("AVOIRCLI"), QStringLiteral("FA26006")}};
    // Trims each row and reduces runs of spaces to one. The checks below use
    // QStringList::contains, which compares whole entries, so a note line that shared its row with
    // other text would fail.
    const auto rowsOf = [](const QString& page) {
        QStringList found;
        for (const QString& r : page.split(QLatin1Char('\n')))
            found << r.simplified();
        return found;
    };
    for (const char* breakText : {"\n", "\r\n"}) {
        const QString note = QStringLiteral("Pénalités de retard : taux BCE + 10 points.%1Indemnité de recouvrement : 40 €.")
                                 .arg(QString::fromLatin1(breakText));
        // Set through the recordset, so the line breaks and accents need no SQL quoting. The order
        // matters as in DAO: Edit() opens the row for change and Update() saves it, which must be
        // done before printing.
        auto settings = base->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
        settings->Edit();
        settings->Fields(QStringLiteral("note")).SetValue(note);
        settings->Update();
        for (const auto& p : pieces) {
            SCOPED_TRACE(p[2].toStdString());
            const QStringList page = rowsOf(print(p[0], p[1], p[2]));
            EXPECT_TRUE(page.contains(QStringLiteral("SIRET 41852367900024 - N° TVA intracommunautaire FR42418523679")))
                << page.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Pénalités de retard : taux BCE + 10 points.")))
                << page.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Indemnité de recouvrement : 40 €.")))
                << page.join(QLatin1Char('\n')).toStdString();
        }
    }
    // The last two both begin with the valid SIREN 418523679, from which a number could still be
    // computed: one has 13 digits instead of 14, the other 14 characters with a letter O among the
    // zeros. So the whole SIRET has to be checked, not just its first nine digits.
    for (const char* siret : {"", "4185236790002", "41852367900O24"}) {
        SCOPED_TRACE(siret);
        base->Execute(QStringLiteral("UPDATE DefSte SET Siret = '%1'").arg(QString::fromLatin1(siret)));
        const QString page = print(QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26004"));
        // Shows that the invoice did print, without which the two absence checks would mean
        // nothing.
        ASSERT_TRUE(page.contains(QStringLiteral("FA26004"))) << page.toStdString();
        // The caption and the start of the number are checked apart, so neither may remain alone
        // on the page.
        EXPECT_FALSE(page.contains(QStringLiteral("TVA intracommunautaire"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("FR42"))) << page.toStdString();
    }
}

// The company's logo, kept in its folder under a name without the folder,
// heads each document it sends: estimate, invoice, credit note and supplier
// order. A company without a logo prints no picture.
TEST_F(PrintedDocumentsTest, EveryDocumentSentCarriesTheLogoOfACompanyThatHasOne)
{
    // The data directory and the current folder are kept outside the fixture, so the old directory
    // is remembered here and put back at the end of the test.
    const QString previousData = company::RepertoireDonnees();
    // Together these two make dir/RefExemple the company's folder, where the fixture wrote
    // Pradel.mdb and where the logo is saved below. That is how the bare name LogoSte.Bmp can be
    // found.
    company::useDataDirectory(dir.path() + QLatin1Char('/'));
    setCurrentFolderName(QStringLiteral("RefExemple"));
    const QString fou = text(*rows(QStringLiteral("SELECT Code FROM Fournisseur ORDER BY Code")), "Code");
    base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, DateCmd, TotalHT) "
                                 "VALUES ('CF000009', '%1', #2026-03-02#, 0)")
                      .arg(fou));
    const auto printAll = [&](QList<QStringList>& images) {
        // Starts from four empty lists on each call, so the second run keeps nothing of the first.
        // The order is estimate, invoice, credit note, supplier order.
        images = QList<QStringList>(4);
        // Created anew for each run, because a OneOrder gives its code only once.
        OneOrder order{QStringLiteral("CF000009")};
        print(QStringLiteral("DEVIS"), QStringLiteral("DEVCLI"), QStringLiteral("DV26002"), &images[0]);
        print(QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26004"), &images[1]);
        print(QStringLiteral("FACTURE"), QStringLiteral("FACCLI"), QStringLiteral("FA26006"), &images[2]);
        delivered->print(QStringLiteral("CDEFOUR"), &order, &images[3]);
    };
    QList<QStringList> images;
    // This run comes before any logo is set: it shows that the layouts bring no picture of their
    // own, so those found in the second run can be put down to the logo.
    printAll(images);
    for (const QStringList& listed : images)
        EXPECT_TRUE(listed.isEmpty()) << listed.join('\n').toStdString();

    // Width and height differ, so the size read back tells this picture from another and would
    // show the two swapped.
    QImage logo(48, 24, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("RefExemple/LogoSte.Bmp")), "BMP"));
    base->Execute(QStringLiteral("UPDATE DefSte SET Logo = 'LogoSte.Bmp'"));
    printAll(images);
    // Once on each page that carries the header.
    for (const QStringList& listed : images) {
        ASSERT_FALSE(listed.isEmpty());
        for (const QString& line : listed) {
            // page, num, type, width, height...
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            // Five columns are needed before index 4 is read. A row such as "1 0 image 48 24"
            // gives 48 at index 3 and 24 at index 4.
            ASSERT_GE(columns.size(), 5) << line.toStdString();
            EXPECT_EQ(columns[3], QStringLiteral("48")) << line.toStdString();
            EXPECT_EQ(columns[4], QStringLiteral("24")) << line.toStdString();
        }
    }
    setCurrentFolderName(QString());
    company::useDataDirectory(previousData);
}

// A supplier reads who orders, at which address, and where to deliver when
// the order says so.
TEST_F(PrintedDocumentsTest, SupplierOrderShowsTheCompanyTheSupplierAndTheDeliveryPlace)
{
    // Only a supplier with an address will do, since searching the page for an empty string
    // succeeds whatever is printed. The recordset stays on this row for both orders.
    auto supplier = rows(QStringLiteral("SELECT * FROM Fournisseur WHERE Adr <> '' ORDER BY Code"));
    ASSERT_FALSE(supplier->Eof());
    const QString fou = text(*supplier, "Code");
    const struct {
        const char* code;
        const char* delivery;
    } cases[] = {{"CF000001", "12 chemin des Vignes"}, {"CF000002", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // All five values go in by one arg() call, which replaces the markers in a single pass, so
        // a value is not searched for markers itself. Postcode and town are filled only along with
        // a delivery address.
        base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, DateCmd, AdrLivr, CPLivr, VilleLivr, TotalHT) "
                                     "VALUES ('%1', '%2', #2026-03-02#, '%3', '%4', '%5', 120)")
                          .arg(QString::fromLatin1(c.code), fou, QString::fromUtf8(c.delivery),
                               *c.delivery ? QStringLiteral("49300") : QString(),
                               *c.delivery ? QStringLiteral("Cholet") : QString()));
        // Ten at 12 make the 120 given as the order's TotalHT, so the order and its line agree.
        base->Execute(QStringLiteral("INSERT INTO CmdFouLigne (Code, NumLig, CodeElem, Libelle, Qte, PA, PaNet) "
                                     "VALUES ('%1', 1, 'CAB25', 'Câble 2,5 mm²', 10, 12, 12)")
                          .arg(QString::fromLatin1(c.code)));
        OneOrder answers{QString::fromLatin1(c.code)};
        const QString printed = delivered->print(QStringLiteral("CDEFOUR"), &answers);
        ASSERT_TRUE(printed.contains(QString::fromLatin1(c.code))) << printed.toStdString();
        for (const char* line : kCompanyLines)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << "\n" << printed.toStdString();
        for (const QString& line : {text(*supplier, "Nom"), text(*supplier, "Adr"), cityLine(*supplier, "CP", "Ville")})
            EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n" << printed.toStdString();
        // With an address, the caption and the street must stand together; without one, even the
        // word Livraison must be absent.
        if (*c.delivery)
            EXPECT_TRUE(printed.contains(QStringLiteral("Livraison : 12 chemin des Vignes"))) << printed.toStdString();
        else
            EXPECT_FALSE(printed.contains(QStringLiteral("Livraison"))) << printed.toStdString();
    }
}

// A subtotal the user inserted at the end of a section prints once, under
// its own designation, with the sum of the amounts printed above it up to
// the section's heading; the layout adds none of its own below it.
TEST_F(PrintedDocumentsTest, ASectionSubtotalPrintsTheSumOfItsLines)
{
    const QString code = QStringLiteral("DV26002");
    const QString where = QStringLiteral(" WHERE Code = '") + code + QLatin1Char('\'');
    auto headings = rows(QStringLiteral("SELECT NumLig, NivTr, Libelle, PvNet, PvNetEuro FROM DevisLigne") + where
                         + QStringLiteral(" AND NumLig > 0 AND Type = 'T' ORDER BY NumLig"));
    // The first heading with lines of its own before the next one.
    int at = 0;
    // Stays 0 until a suitable section is found; the loop condition and the assertion after it
    // rely on that.
    int next = 0;
    int niveau = 0;
    QString heading;
    double sectionNet = 0;
    double sectionEuro = 0;
    for (; !headings->Eof() && next == 0; headings->MoveNext()) {
        const int n = int(num(*headings, "NumLig"));
        if (at > 0 && n > at + 1) {
            next = n;
            break;
        }
        at = n;
        niveau = int(num(*headings, "NivTr"));
        heading = text(*headings, "Libelle").section(QLatin1Char('\n'), 0, 0).trimmed();
        // The heading's own amounts are given to the subtotal line, but the check further down
        // compares the printed figure with the printed lines, not with these.
        sectionNet = num(*headings, "PvNet");
        sectionEuro = num(*headings, "PvNetEuro");
    }
    // Closes the recordset before the lines it was reading are renumbered.
    headings.reset();
    ASSERT_GT(next, 0) << "the example estimate has a section with lines and another after it";
    // The subtotal goes where the next section starts.
    base->Execute(QStringLiteral("UPDATE DevisLigne SET NumLig = NumLig + 100000") + where
                  + QStringLiteral(" AND NumLig >= ") + QString::number(next));
    base->Execute(QStringLiteral("UPDATE DevisLigne SET NumLig = NumLig - 99999") + where
                  + QStringLiteral(" AND NumLig >= 100000"));
    // The subtotal takes the heading's level, NivTr, and NivOuv 0, so it is not a component of a
    // work. arg() with 'f' and 2 writes amounts with a decimal point and two places, as SQL needs,
    // whatever the locale.
    base->Execute(QStringLiteral("INSERT INTO DevisLigne (Code, NumLig, Type, NivTr, NivOuv, Libelle, Qte, PvNet, PvNetEuro, "
                                 "NonEdit, Variante) VALUES ('%1', %2, 'S', %3, 0, 'Sous-total', 0, %4, %5, False, False)")
                      .arg(code)
                      .arg(next)
                      .arg(niveau)
                      .arg(sectionNet, 0, 'f', 2)
                      .arg(sectionEuro, 0, 'f', 2));

    const QString printed = print(QStringLiteral("DEVIS"), QStringLiteral("DEVCLI"), code);
    const QStringList body = printedBodyRows(printed, stops(QStringLiteral("Devis"), code));
    int first = -1;
    int subtotal = -1;
    for (int i = 0; i < body.size(); ++i) {
        // The tests for -1 keep the first match only, so a title that comes back further down does
        // not move the index.
        if (first < 0 && body[i].startsWith(heading))
            first = i;
        // The one inserted, not those the layout closes each section with.
        if (subtotal < 0 && body[i].contains(QRegularExpression(QStringLiteral("^Sous-total\\s+\\d"))))
            subtotal = i;
    }
    ASSERT_GE(first, 0) << heading.toStdString() << "\n" << printed.toStdString();
    ASSERT_GT(subtotal, first) << printed.toStdString();
    EXPECT_EQ(body[subtotal].count(QStringLiteral("Sous-total")), 1) << body[subtotal].toStdString();
    ASSERT_TRUE(rowAmount(body[subtotal])) << body[subtotal].toStdString();
    // Without this, a subtotal of zero over rows without amounts would satisfy the comparison
    // below.
    EXPECT_GT(*rowAmount(body[subtotal]), 0);
    // Adds the rows strictly between heading and subtotal: with first at 2 and subtotal at 7,
    // mid(3, 4) takes rows 3 to 6.
    EXPECT_NEAR(*rowAmount(body[subtotal]), lineAmountsSum(body.mid(first + 1, subtotal - first - 1)), 0.005)
        << body.join(QLatin1Char('\n')).toStdString();
    // Another heading follows the section, so a row must come after the subtotal; it is also what
    // makes the next index valid.
    ASSERT_LT(subtotal + 1, body.size());
    // The layout closes a section with "Sous-total" and the section's title; after the inserted
    // subtotal that row would be a second one for the same lines.
    EXPECT_FALSE(body[subtotal + 1].startsWith(QStringLiteral("Sous-total ") + heading)) << body.join(QLatin1Char('\n')).toStdString();
}

// A designation longer than its column goes on below it on each delivered
// layout that prints one: an estimate's line, an invoice's, a progress
// invoice's and a supplier order's. Read back, every word of it is there,
// in order.
TEST_F(PrintedDocumentsTest, ALongDesignationWrapsInItsColumnOnEveryDocumentLayout)
{
    const QString typed = QString::fromUtf8(
        "Fourniture et pose d'une fenêtre PVC double vitrage deux vantaux oscillobattants 125 x 120 avec volet "
        "roulant électrique intégré, appui et habillage compris, référence FEN125 du catalogue 2026");
    // Looks for each word from the end of the one before, so order counts and the second "et"
    // needs a later place than the first. Line breaks, and figures from other columns between two
    // words, do no harm.
    const auto whole = [&typed](const QString& printed) {
        qsizetype at = 0;
        for (const QString& word : typed.split(QLatin1Char(' '))) {
            at = printed.indexOf(word, at);
            if (at < 0)
                return false;
            at += word.size();
        }
        return true;
    };
    const struct {
        const char* type;
        const char* kind;
        const char* table;
        const char* code;
    } cases[] = {{"DEVIS", "DEVCLI", "Devis", "DV26007"},
                 {"FACTURE", "FACCLI", "Facture", "FA26005"},
                 {"FACTURE", "FACCLI", "Facture", "FA26002"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString lines = QString::fromLatin1(c.table) + QStringLiteral("Ligne");
        const QString where = QStringLiteral(" WHERE Code = '%1' AND Type = 'O'").arg(QString::fromLatin1(c.code));
        // The alias N lets num() read the result by name. An aggregate query returns a row even
        // when no line matches, so the check is on the number and not on Eof().
        const int first = int(num(*rows(QStringLiteral("SELECT Min(NumLig) AS N FROM ") + lines + where), "N"));
        ASSERT_GT(first, 0);
        // The last arg() runs over text that already holds the designation, so the typed text must
        // contain no % followed by a digit, or the line number would land there.
        base->Execute(QStringLiteral("UPDATE %1 SET Libelle = '%2' WHERE Code = '%3' AND NumLig = %4")
                          .arg(lines, QString(typed).replace(QLatin1Char('\''), QStringLiteral("''")),
                               QString::fromLatin1(c.code))
                          .arg(first));
        const QString printed = print(QString::fromLatin1(c.type), QString::fromLatin1(c.kind), QString::fromLatin1(c.code));
        EXPECT_TRUE(whole(printed)) << printed.toStdString();
    }

    const QString fou = text(*rows(QStringLiteral("SELECT Code FROM Fournisseur ORDER BY Code")), "Code");
    base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, DateCmd, TotalHT) VALUES ('CF000009', '%1', "
                                 "#2026-03-02#, 1200)")
                      .arg(fou));
    // Two at 600 make the 1200 of the order's TotalHT.
    base->Execute(QStringLiteral("INSERT INTO CmdFouLigne (Code, NumLig, CodeElem, Libelle, Qte, PA, PaNet) "
                                 "VALUES ('CF000009', 1, 'FEN125', '%1', 2, 600, 600)")
                      .arg(QString(typed).replace(QLatin1Char('\''), QStringLiteral("''"))));
    OneOrder order{QStringLiteral("CF000009")};
    const QString printed = delivered->print(QStringLiteral("CDEFOUR"), &order);
    EXPECT_TRUE(whole(printed)) << printed.toStdString();
}
