#include "DocumentEntry.h"
#include "InvoiceWalk.h"
#include "PrintedPdf.h"

#include "printing/engine/DescriptionEdition.h"
#include "printing/Edition.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "shell/companylist/frmChoixSoc.h"
#include "utilities/datacopywindow/frmCopyData.h"

#include <QLabel>
#include <QListWidget>

#include <cmath>

namespace {

// The figures of a document as stored: its lines' amounts, then HT, VAT
// and HT net per code, and the totals.
struct Figures {
    QList<double> prices;
    QList<double> lines;
    QMap<int, double> ht;
    QMap<int, double> vat;
    double totalHT = 0;
    double totalTVA = 0;
    double totalTTC = 0;
};

double cents(double v) { return std::floor(v * 100 + 0.5) / 100; }

// A line as the contractor reads it on his price list: unit price,
// quantity, VAT code and the rate of that code.
struct PricedLine {
    double price;
    double quantity;
    int code;
    double rate;
};

// Worked out as on paper: each line rounded to the cent, each code's VAT on
// its sum, rounded; TTC the net and the VAT.
Figures byHand(const QList<PricedLine>& lines)
{
    Figures f;
    QMap<int, double> rates;
    for (const PricedLine& l : lines) {
        f.prices << l.price;
        const double amount = cents(l.price * l.quantity);
        f.lines << amount;
        f.ht[l.code] += amount;
        rates[l.code] = l.rate;
    }
    for (auto it = f.ht.begin(); it != f.ht.end(); ++it) {
        it.value() = cents(it.value());
        f.vat[it.key()] = cents(it.value() * rates[it.key()] / 100);
        f.totalHT += it.value();
        f.totalTVA += f.vat[it.key()];
    }
    f.totalHT = cents(f.totalHT);
    f.totalTVA = cents(f.totalTVA);
    f.totalTTC = cents(f.totalHT + f.totalTVA);
    return f;
}

Figures stored(const QString& table, const QString& code)
{
    Figures f;
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("SELECT PvNetEuro, Qte FROM %1Ligne WHERE Code = '%2' AND (Type = 'O' OR NivOuv = 0 "
                                 "AND Type NOT IN ('T', 'S', 'E') AND Qte <> 0) ORDER BY NumLig")
                      .arg(table, code),
                  [&](const dao::RowReader& row) {
                      f.prices << row.Double(0);
                      f.lines << cents(row.Double(0) * row.Double(1));
                  });
    QStringList columns{QStringLiteral("TotalHTNet"), QStringLiteral("TotalTVA"), QStringLiteral("TotalTTC")};
    for (int i = 0; i <= 5; ++i)
        columns << QStringLiteral("HTNet%1").arg(i) << QStringLiteral("TVA%1").arg(i);
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("SELECT %1 FROM %2 WHERE Code = '%3'").arg(columns.join(','), table, code),
                  [&](const dao::RowReader& row) {
                      f.totalHT = cents(row.Double(0));
                      f.totalTVA = cents(row.Double(1));
                      f.totalTTC = cents(row.Double(2));
                      for (int i = 0; i <= 5; ++i) {
                          const double ht = row.Double(3 + 2 * i);
                          if (ht != 0) {
                              f.ht[i] = cents(ht);
                              f.vat[i] = cents(row.Double(4 + 2 * i));
                          }
                      }
                  });
    return f;
}

void expectFigures(const Figures& got, const Figures& expected, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    EXPECT_EQ(got.prices, expected.prices);
    EXPECT_EQ(got.lines, expected.lines);
    EXPECT_EQ(got.ht, expected.ht);
    EXPECT_EQ(got.vat, expected.vat);
    EXPECT_DOUBLE_EQ(got.totalHT, expected.totalHT);
    EXPECT_DOUBLE_EQ(got.totalTVA, expected.totalTVA);
    EXPECT_DOUBLE_EQ(got.totalTTC, expected.totalTTC);
}

// "1 230,08": an amount as the printed page shows it.
QString printedAmount(double v)
{
    QString s = QLocale(QLocale::French).toString(v, 'f', 2);
    s.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return s;
}

// A contractor's own company, made through the menus on the demonstration
// data directory and worked in without reopening it.
class NewCompanyWalkTest : public DocumentEntryTest {
protected:
    void SetUp() override
    {
        DocumentEntryTest::SetUp();
        // Every question answered by its first button: the creation and the
        // copy are confirmed; what was said is kept.
        responder_ = std::make_unique<modal::ScopedResponder<messages::MessageRequest>>(
            [this](const messages::MessageRequest& r) {
                texts_ << r.text();
                told_ << r.text();
                return 1;
            });
    }
    void TearDown() override
    {
        responder_.reset();
        DocumentEntryTest::TearDown();
    }

    // "Utilitaires" > "Copie de dossier": every group of `source`, F7 then
    // F2, each question confirmed.
    void copyEverythingFrom(const QString& source)
    {
        window->action(QStringLiteral("Util"), 12)->trigger();
        settle();
        QPointer<frmCopyData> copy = shown<frmCopyData>();
        ASSERT_TRUE(copy);
        QApplication::setActiveWindow(copy);
        typeIn(copy->Saisie, source);
        ASSERT_FALSE(copy->Libelle->text().isEmpty()) << texts_.join('|').toStdString();
        QTest::keyClick(copy->Tables, Qt::Key_F7);
        ASSERT_EQ(copy->Tables->selectedItems().size(), copy->Tables->count());
        texts_.clear();
        QTest::keyClick(copy->Tables, Qt::Key_F2);
        settle();
        EXPECT_TRUE(texts_.join('|').contains(QStringLiteral("est terminée"))) << texts_.join('|').toStdString();
        closeAllButMain();
    }

    // The invoice printed from its body window through the printer, a PDF
    // read back.
    QString printInvoice(const QString& invoice)
    {
        const QString path = root.filePath(invoice + QStringLiteral(".pdf"));
        PdfPrinterStandIn printer(path);
        modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
            return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputPrinter), r.numero, 1};
        });
        QWidget* body = openInvoiceBody(*window, invoice);
        if (!body)
            return {};
        QTest::keyClick(focusIn(body), Qt::Key_F3, Qt::ControlModifier);
        settle();
        closeAllButMain();
        QString page = printer.printed();
        page.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        return page;
    }

    // The estimate and its invoice, made, stored and printed as `expected`;
    // the estimate keeps the state it was proposed.
    void estimateInvoicedAndPrinted(const QString& customer, const QList<TypedLine>& lines, const Figures& expected)
    {
        texts_.clear();
        const QString estimate = createEstimate(customer, lines);
        ASSERT_FALSE(estimate.isEmpty());
        ASSERT_FALSE(estimate.startsWith('!')) << estimate.toStdString();
        EXPECT_EQ(read("SELECT Etat FROM Devis WHERE Code = '" + estimate + "'").toString(), QStringLiteral("0"));
        expectFigures(stored(QStringLiteral("Devis"), estimate), expected, QStringLiteral("estimate ") + estimate);
        EXPECT_FALSE(texts_.join('|').contains(QStringLiteral("pas autorisée"))) << texts_.join('|').toStdString();

        texts_.clear();
        const QString invoice = createInvoice(1, estimate, {});
        ASSERT_FALSE(invoice.isEmpty());
        ASSERT_FALSE(invoice.startsWith('!')) << invoice.toStdString();
        expectFigures(stored(QStringLiteral("Facture"), invoice), expected, QStringLiteral("invoice ") + invoice);

        const QString page = printInvoice(invoice);
        ASSERT_FALSE(page.isEmpty()) << texts_.join('|').toStdString();
        for (double amount : {expected.totalHT, expected.totalTVA, expected.totalTTC})
            EXPECT_TRUE(page.contains(printedAmount(amount))) << printedAmount(amount).toStdString() << "\n"
                                                               << page.toStdString();
        EXPECT_FALSE(page.contains(printedAmount(expected.totalHT) + QStringLiteral(" ") + printedAmount(expected.totalHT)))
            << "no TTC equal to HT";
    }

    QStringList told_;

private:
    std::unique_ptr<modal::ScopedResponder<messages::MessageRequest>> responder_;
};

// The price, VAT code and rate of a library element of the open company, as
// its record shows them.
PricedLine libraryLine(const QString& code, double quantity)
{
    QVariant price = read("SELECT Pv FROM ElementArt WHERE Code = '" + code + "'");
    QVariant vat = read("SELECT CodeTva FROM ElementArt WHERE Code = '" + code + "'");
    if (price.isNull()) {
        price = read("SELECT Pv FROM ElementOuv WHERE Code = '" + code + "'");
        vat = read("SELECT CodeTva FROM ElementOuv WHERE Code = '" + code + "'");
    }
    const int tva = vat.toInt();
    return {price.toDouble(), quantity, tva, read(QStringLiteral("SELECT Taux FROM Tva WHERE Code = %1").arg(tva)).toDouble()};
}

} // namespace

// A company created from nothing, named, and at once an estimate of three
// lines typed with their prices: 2,43 x 3 is 7,29 (not "2 x 3 = 6"), taxed
// at the standard rate, the estimate saved in its proposed state, invoiced
// and printed with the same figures.
TEST_F(NewCompanyWalkTest, ACompanyCreatedFromNothingComputesAndTaxesItsFirstEstimateToTheCent)
{
    start();
    const QString demo = currentFolderName();
    ASSERT_FALSE(demo.isEmpty());
    closeAllButMain();
    const QString created = createCompany(QStringLiteral("Menuiserie Joubert"));
    ASSERT_FALSE(created.isEmpty()) << texts_.join('|').toStdString();
    ASSERT_NE(created, demo);

    const QString customer = createCustomer(QStringLiteral("Durand Paul"), QStringLiteral("DURAND"));
    ASSERT_FALSE(customer.startsWith('!')) << customer.toStdString();
    // Typed as a contractor types a line the library does not hold:
    // designation, sale price (the euro column of the standard layout),
    // quantity; each takes the company's default code, the standard rate.
    const QList<TypedLine> lines{
        {{3, QStringLiteral("Traitement anti-mousse")}, {11, QStringLiteral("2,43")}, {14, QStringLiteral("3")}},
        {{3, QStringLiteral("Douche italienne")}, {11, QStringLiteral("1076,87")}, {14, QStringLiteral("1")}},
        {{3, QStringLiteral("Plinthes")}, {11, QStringLiteral("12,5")}, {14, QStringLiteral("2,5")}}};
    Figures expected;
    expected.prices = {2.43, 1076.87, 12.5};
    expected.lines = {7.29, 1076.87, 31.25};
    expected.ht = {{3, 1115.41}};
    expected.vat = {{3, 223.08}};
    expected.totalHT = 1115.41;
    expected.totalTVA = 223.08;
    expected.totalTTC = 1338.49;
    estimateInvoicedAndPrinted(customer.section('|', 0, 0), lines, expected);
    EXPECT_EQ(currentFolderName(), created) << "never reopened";
}

// A company created, then filled by "Copie de dossier" of everything of the
// demonstration company, and without reopening: an estimate of two
// articles and a work of the library for a copied customer prices, taxes,
// invoices and prints as the same estimate does in the demonstration
// company, to the cent.
TEST_F(NewCompanyWalkTest, ACompanyFilledByACopyTaxesItsFirstEstimateAsTheDemonstration)
{
    start();
    const QString demo = currentFolderName();
    ASSERT_FALSE(demo.isEmpty());
    closeAllButMain();
    const QList<std::pair<QString, double>> chosen{{QStringLiteral("ANTIM"), 3}, {QStringLiteral("WCS"), 2.5},
                                                   {QStringLiteral("OBETON"), 4}};
    QList<TypedLine> lines;
    QList<PricedLine> priced;
    for (const auto& [reference, quantity] : chosen) {
        lines << TypedLine{{1, reference}, {14, QLocale(QLocale::French).toString(quantity)}};
        priced << libraryLine(reference, quantity);
    }
    const Figures expected = byHand(priced);
    ASSERT_GE(expected.ht.size(), 1);
    for (const PricedLine& p : priced)
        ASSERT_GT(p.rate, 0) << "the demonstration taxes its library";

    // In the demonstration company first.
    estimateInvoicedAndPrinted(QStringLiteral("BERNIER"), lines, expected);

    const QString created = createCompany(QStringLiteral("Platrerie Fournier"));
    ASSERT_FALSE(created.isEmpty()) << texts_.join('|').toStdString();
    copyEverythingFrom(demo);
    ASSERT_EQ(currentFolderName(), created);
    ASSERT_EQ(read("SELECT Count(*) FROM Client WHERE Code = 'BERNIER'").toInt(), 1);
    estimateInvoicedAndPrinted(QStringLiteral("BERNIER"), lines, expected);
    EXPECT_EQ(currentFolderName(), created) << "never reopened";
}
