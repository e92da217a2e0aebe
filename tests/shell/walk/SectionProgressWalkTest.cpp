#include "DocumentEntry.h"
#include "InvoiceWalk.h"

#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineStore.h"

#include <cmath>

namespace sectionprogress {

double cents(double v) { return std::floor(v * 100 + 0.5) / 100; }

// The work line of the loft insulation in a document: quantity and unit
// price as stored.
std::pair<double, double> insulation(const QString& table, const QString& code)
{
    std::pair<double, double> found{-1, -1};
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("SELECT Qte, PvNetEuro FROM %1Ligne WHERE Code = '%2' AND Type = 'O' AND CodeElem = "
                                 "'OISOCOM'")
                      .arg(table, code),
                  [&](const dao::RowReader& row) { found = {row.Double(0), row.Double(1)}; });
    return found;
}

// The quantities of its components, in order.
QList<double> components(const QString& table, const QString& code)
{
    QList<double> q;
    bool inside = false;
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("SELECT Type, NivOuv, Qte, CodeElem FROM %1Ligne WHERE Code = '%2' ORDER BY NumLig")
                      .arg(table, code),
                  [&](const dao::RowReader& row) {
                      if (row.Text(0) == QLatin1String("O"))
                          inside = row.Text(3).trimmed() == QLatin1String("OISOCOM");
                      else if (row.Int(1) == 0)
                          inside = false;
                      else if (inside && row.Text(0).size() == 1 && QStringLiteral("FMA").contains(row.Text(0)))
                          q << row.Double(2);
                  });
    return q;
}

double total(const QString& table, const QString& code, const QString& column)
{
    return read(QStringLiteral("SELECT %1 FROM %2 WHERE Code = '%3'").arg(column, table, code)).toDouble();
}

} // namespace sectionprogress

// The demonstration's loft estimate invoiced in progress, the percentage
// typed on its "Isolation" section (45 m² of insulation): 40 % then 100 %.
// The work bills 18 then 45 m² at the estimate's unit price, its components
// as estimated, so its printed line multiplies out; the series ends on the
// estimate's totals.
class SectionProgressWalkTest : public FirstButtonEntryTest {
protected:
    // The invoice's body, the percentage typed on the "Isolation" section,
    // saved.
    void typeOnSection(const QString& invoice, const QString& percent)
    {
        auto* corps = qobject_cast<frmDFCorps*>(openInvoiceBody(*window, invoice));
        ASSERT_TRUE(corps) << texts_.join('|').toStdString();
        const body::LineStore& store = corps->document().store();
        int section = 0;
        for (int n = 1; n <= store.count() && section == 0; ++n)
            if (store.line(n).Type == QLatin1Char('T') && store.line(n).Libelle.startsWith(QStringLiteral("Isolation")))
                section = n;
        ASSERT_GT(section, 0);
        typeCell(corps, section, 25, percent);
        EXPECT_DOUBLE_EQ(store.line(section).Avt, percent.toDouble());
        key(focusIn(corps), Qt::Key_F2, Qt::ControlModifier);
        closeAllButMain();
    }
};

TEST_F(SectionProgressWalkTest, ProgressTypedOnASectionKeepsTheWorksUnitPrice)
{
    using namespace sectionprogress;
    start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    closeAllButMain();
    const QString estimate = QStringLiteral("DV26003");
    const auto [qteDevis, puDevis] = insulation(QStringLiteral("Devis"), estimate);
    ASSERT_EQ(qteDevis, 45);
    ASSERT_GT(puDevis, 0);
    const QList<double> composantes = components(QStringLiteral("Devis"), estimate);
    ASSERT_EQ(composantes.size(), 3);

    const QString first = createInvoice(1, estimate, {});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(first.startsWith('!')) << first.toStdString();
    typeOnSection(first, QStringLiteral("40"));
    // 40 % of 45 m²: 18 m² at the estimate's price.
    const auto [qte1, pu1] = insulation(QStringLiteral("Facture"), first);
    EXPECT_EQ(qte1, 18);
    EXPECT_EQ(pu1, puDevis);
    EXPECT_EQ(components(QStringLiteral("Facture"), first), composantes);
    // The rest of the estimate is billed whole: the invoice is the estimate
    // less 27 m² of insulation.
    EXPECT_NEAR(total(QStringLiteral("Facture"), first, QStringLiteral("TotalHTNet")),
                cents(total(QStringLiteral("Devis"), estimate, QStringLiteral("TotalHTNet")) - cents(45 * puDevis)
                      + cents(18 * puDevis)),
                0.001);

    const QString second = createInvoice(2, first, {});
    ASSERT_FALSE(second.isEmpty());
    ASSERT_FALSE(second.startsWith('!')) << second.toStdString();
    typeOnSection(second, QStringLiteral("100"));
    const auto [qte2, pu2] = insulation(QStringLiteral("Facture"), second);
    EXPECT_EQ(qte2, 45);
    EXPECT_EQ(pu2, puDevis);
    EXPECT_EQ(components(QStringLiteral("Facture"), second), composantes);
    double cumul = 0;
    for (int i = 0; i <= 5; ++i) {
        const QString ht = QStringLiteral("HT%1").arg(i);
        EXPECT_NEAR(total(QStringLiteral("Facture"), second, ht), total(QStringLiteral("Devis"), estimate, ht), 0.001)
            << ht.toStdString();
        cumul += total(QStringLiteral("Facture"), first, QStringLiteral("HTNet%1").arg(i))
                 + total(QStringLiteral("Facture"), second, QStringLiteral("HTNet%1").arg(i));
    }
    EXPECT_NEAR(cumul, total(QStringLiteral("Devis"), estimate, QStringLiteral("TotalHTNet")), 0.001)
        << "the series bills the estimate";
}
