#include "DocumentEntry.h"

#include "links/transferwindow/frmTransVisu.h"
#include "links/transferwindow/frmTransfertCpt.h"

#include <QMap>

#include <cmath>

namespace worktransfer {

// The transfer grid's columns.
constexpr int kPiece = 1, kAccount = 3, kDebit = 5, kCredit = 6;

double cents(double v) { return std::floor(v * 100 + 0.5) / 100; }

// "1 129,32 E" as the transfer grid shows an amount.
double gridAmount(QString text)
{
    text.remove(QStringLiteral(" E")).remove(QStringLiteral(" F"));
    text.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

} // namespace worktransfer

// An estimate of the demonstration's loft insulation work for 18,50 m²
// (its components stored at the work's level), invoiced, then transferred
// from Financier > Transfert en comptabilité: each account receives its
// components for the 18,50 m², and the piece keeps the invoice's totals.
using WorkTransferWalkTest = FirstButtonEntryTest;

TEST_F(WorkTransferWalkTest, AWorksComponentsAreSentForItsQuantity)
{
    using namespace worktransfer;
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    closeAllButMain();
    const QString estimate = createEstimate(QStringLiteral("BERNIER"), {{{1, QStringLiteral("OISOCOM")}, {14, QStringLiteral("18,5")}}});
    ASSERT_FALSE(estimate.isEmpty());
    ASSERT_FALSE(estimate.startsWith('!')) << estimate.toStdString();
    const QString invoice = createInvoice(1, estimate, {});
    ASSERT_FALSE(invoice.isEmpty());
    ASSERT_FALSE(invoice.startsWith('!')) << invoice.toStdString();
    ASSERT_EQ(read("SELECT Qte FROM FactureLigne WHERE Code = '" + invoice + "' AND Type = 'O'").toDouble(), 18.5);

    // By hand from the invoice's components: each one's quantity × its
    // price × the 18,5 m², to the cent, summed per account.
    // A line without an account goes to its VAT code's account of its
    // type, else to 707 (supplies) or 706 (services).
    QMap<QString, double> expected;
    int components = 0;
    dao::ReadRows(*companyDatabase(),
                  "SELECT FactureLigne.Compte, Qte, PvNetEuro, Type, CompteVenteF, Tva.CompteMO, Tva.CompteMat "
                  "FROM FactureLigne LEFT JOIN Tva ON FactureLigne.Tva = Tva.Code WHERE FactureLigne.Code = '"
                      + invoice + "' AND NivOuv = 1 AND Type IN ('F', 'M', 'A') ORDER BY NumLig",
                  [&](const dao::RowReader& row) {
                      ++components;
                      const QString type = row.Text(3);
                      QString account = row.Text(0).trimmed();
                      if (account.isEmpty())
                          account = row.Text(type == "F" ? 4 : type == "M" ? 5 : 6).trimmed();
                      if (account.isEmpty())
                          account = type == "F" ? "707000000" : "706000000";
                      expected[account] += cents(row.Double(1) * row.Double(2) * 18.5);
                  });
    ASSERT_EQ(components, 3);
    ASSERT_GE(expected.size(), 2) << "supplies and labour";
    const QDate date = read("SELECT [Date] FROM Facture WHERE Code = '" + invoice + "'").toDate();
    const double ttc = read("SELECT TotalTTC FROM Facture WHERE Code = '" + invoice + "'").toDouble();
    const double tva = read("SELECT TotalTVA FROM Facture WHERE Code = '" + invoice + "'").toDouble();
    const double ht = read("SELECT TotalHTNet FROM Facture WHERE Code = '" + invoice + "'").toDouble();

    w.action(QStringLiteral("Financ"), 4)->trigger();
    settle();
    QPointer<frmTransfertCpt> transfer = shown<frmTransfertCpt>();
    ASSERT_TRUE(transfer) << texts_.join('|').toStdString();
    typeIn(transfer->Saisie[0], date.toString(QStringLiteral("dd/MM/yyyy")));
    typeIn(transfer->Saisie[1], date.toString(QStringLiteral("dd/MM/yyyy")));
    // The sales journal only.
    if (transfer->Saisie[3]->isVisible())
        typeIn(transfer->Saisie[3], QString());
    if (transfer->Non[2]->isVisible()) {
        transfer->Non[2]->setFocus();
        QTest::keyClick(transfer->Non[2], Qt::Key_Space);
        settle();
    }
    typeIn(transfer->Saisie[2], QStringLiteral("VE"));
    texts_.clear();
    QApplication::setActiveWindow(transfer);
    transfer->Saisie[2]->setFocus();
    QTest::keyClick(transfer->Saisie[2], Qt::Key_F2);
    settle();
    ASSERT_TRUE(texts_.join('|').contains(QStringLiteral("écritures générées"))) << texts_.join('|').toStdString();
    ASSERT_TRUE(transfer && transfer->visu());

    frmTransVisu* grid = transfer->visu();
    QMap<QString, double> credits;
    double debit = 0;
    double credit = 0;
    double customer = 0;
    for (int row = 0; row < grid->rows(); ++row) {
        if (grid->cell(row, kPiece) != invoice)
            continue;
        const QString account = grid->cell(row, kAccount);
        const double d = gridAmount(grid->cell(row, kDebit));
        const double c = gridAmount(grid->cell(row, kCredit));
        debit += d;
        credit += c;
        if (account.startsWith(QLatin1String("411")))
            customer += d;
        else
            credits[account] += c;
    }
    EXPECT_NEAR(debit, credit, 0.001) << "debit = credit";
    EXPECT_NEAR(customer, ttc, 0.001);
    double vat = 0;
    double revenue = 0;
    for (auto it = credits.cbegin(); it != credits.cend(); ++it)
        (it.key().startsWith(QLatin1String("445")) ? vat : revenue) += it.value();
    EXPECT_NEAR(vat, tva, 0.001);
    EXPECT_NEAR(revenue, ht, 0.001);
    // The invoice's net is the work's rounded price × 18,5: the few cents
    // between it and the components' sum are shared out over the accounts.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_NEAR(credits.value(it.key()), it.value(), 0.05) << it.key().toStdString();
    QStringList revenueAccounts;
    for (auto it = credits.cbegin(); it != credits.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("445")))
            revenueAccounts << it.key();
    EXPECT_EQ(revenueAccounts, QStringList(expected.keys())) << "no account beside the components'";
}
