#include "JobSiteFixture.h"

#include "purchasing/invoicewindow/frmFactureFour.h"
#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include <QTableWidget>

namespace {

// The printer the contractor prints on: a PDF file read back as text.
class PdfPrinterStandIn {
public:
    explicit PdfPrinterStandIn(const QString& path)
        : path_(path), output_([this] { return pdfPrinter(path_); })
    {
        auto& drivers = printing::engineServices().drivers;
        former_ = drivers.value(QLatin1Char(printing::kOutputPrinter));
        drivers.insert(QLatin1Char(printing::kOutputPrinter), &output_);
    }
    ~PdfPrinterStandIn()
    {
        printing::engineServices().drivers.insert(QLatin1Char(printing::kOutputPrinter), former_);
    }
    // Without blanks, so that a figure reads the same whatever its
    // thousands separator.
    QString printedCompact() const
    {
        QString text = pdfTextOnce(path_);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    }

private:
    QString path_;
    printing::PrinterOutput output_;
    printing::OutputDriver* former_ = nullptr;
};

// An amount as the page shows it, its thousands apart.
QString compact(double amount)
{
    return QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// As a contractor works, through the windows only: the site built from the
// estimate (consumption window, F11, record form), its supplies ordered
// automatically, the materials' order given to the site and received into
// stock, then invoiced by the supplier from its lines, the received line
// taken into the consumption with another typed, 10 hours of labour for
// the week, then the profitability analysis printed, its planned and
// reached cost read from the page.
TEST_F(JobSiteTest, FromTheEstimateToItsPrintedProfitability)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    frmSuiviConso* conso = openConsumption(w);
    ASSERT_TRUE(conso);
    ctl::StdSais* code = conso->Saisie[frmSuiviConso::kCode];
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F11);
    QTest::keyClick(code, Qt::Key_Tab);
    settle();
    auto* fiche = shown<frmSuivi>();
    ASSERT_TRUE(fiche) << answers.texts.join('|').toStdString();
    typeIn(fiche->Saisie[1], QStringLiteral("D"));
    typeIn(fiche->Saisie[3], QStringLiteral("DV26002"));
    QTest::keyClick(fiche->Saisie[4], Qt::Key_F2);
    settle();
    const QString site = conso->suivi();
    ASSERT_FALSE(site.isEmpty()) << answers.texts.join('|').toStdString();
    QTest::mouseClick(conso->Bouton[frmSuiviConso::kQuitter], Qt::LeftButton);
    settle();

    // Its supplies ordered automatically, one order per supplier.
    w.action(QStringLiteral("QuotCdeFou"), 5)->trigger();
    settle();
    auto* automatiques = shown<frmCdeAuto>();
    ASSERT_TRUE(automatiques);
    typeIn(automatiques->Document, QStringLiteral("DV26002"));
    QTest::mouseClick(automatiques->Bouton[1], Qt::LeftButton);
    settle();
    lists::frmZUVListe* aGenerer = shownList(QStringLiteral("CDEAUTO"));
    ASSERT_TRUE(aGenerer) << answers.texts.join('|').toStdString();
    press(aGenerer, 1);
    settle();
    const QString order = read("SELECT Min(CmdFou.Code) FROM CmdFou INNER JOIN CmdFouLigne ON CmdFou.Code ="
                               " CmdFouLigne.Code WHERE CmdFou.CodeFou = 'MATBAT' AND (CmdFou.CodeSuivi = '' OR CmdFou.CodeSuivi IS NULL)"
                               " AND CmdFouLigne.CodeElem <> ''")
                              .toString();
    ASSERT_FALSE(order.isEmpty()) << answers.texts.join('|').toStdString();

    // The materials' order given to the site, then received into stock
    // from its footer.
    w.action(QStringLiteral("QuotCdeFou"), 0)->trigger();
    settle();
    auto* commande = shown<frmCdeFour>();
    ASSERT_TRUE(commande);
    typeIn(commande->Saisie[frmCdeFour::kCode], order);
    typeIn(commande->Saisie[frmCdeFour::kSuivi], site);
    auto* footer = new QTimer;
    footer->setInterval(0);
    QObject::connect(footer, &QTimer::timeout, [footer] {
        if (auto* pied = shown<frmPiedCdeFour>()) {
            footer->stop();
            footer->deleteLater();
            pied->Saisie[frmPiedCdeFour::kStock]->SetText(QStringLiteral("O"));
            QTest::mouseClick(pied->Bouton[frmPiedCdeFour::kValider], Qt::LeftButton);
        }
    });
    footer->start();
    QTest::keyClick(commande->Saisie[frmCdeFour::kSuivi], Qt::Key_F2);
    settle();
    EXPECT_GT(read("SELECT Count(*) FROM CmdFouSuiv WHERE CodeSuivi = '" + site + "' AND Code = '" + order + "'").toInt(),
              0) << answers.texts.join('|').toStdString();
    EXPECT_GT(read("SELECT Count(*) FROM ElementMvtStock WHERE TypeMvt = 'E' AND Provenance = 'C' AND Info LIKE '*"
                   + order + "*'")
                  .toInt(),
              0) << answers.texts.join('|').toStdString();
    if (QWidget* still = shown<frmCdeFour>())
        still->close();
    settle();

    // The supplier's invoice: the order's lines marked among those still to
    // invoice (F8, Space, F2), then the invoice validated with its footer.
    w.action(QStringLiteral("Quot"), 3)->trigger();
    settle();
    QPointer<frmFactureFour> facture = shown<frmFactureFour>();
    ASSERT_TRUE(facture);
    typeIn(facture->field(InvoiceField::Fournisseur), QStringLiteral("MATBAT"));
    facture->Grille->setFocus();
    QTest::keyClick(facture->Grille, Qt::Key_F8);
    settle();
    lists::frmZUVListe* aFacturer = shownList(QStringLiteral("CDEFACFOU"));
    ASSERT_TRUE(aFacturer) << answers.texts.join('|').toStdString();
    QTest::keyClick(aFacturer, Qt::Key_Home);
    for (long long i = 0; i < aFacturer->NbrTotal(); ++i) {
        if (aFacturer->valeur(QStringLiteral("Code")).toString() == order)
            QTest::keyClick(aFacturer, Qt::Key_Space);
        QTest::keyClick(aFacturer, Qt::Key_Down);
    }
    const int orderLines =
        read("SELECT Count(*) FROM CmdFouLigne WHERE Code = '" + order + "' AND TypeLig <> 'I' AND TypeLig <> ''").toInt();
    ASSERT_GT(orderLines, 0);
    EXPECT_EQ(aFacturer->NbrSelect(), orderLines);
    QTest::keyClick(aFacturer, Qt::Key_F2);
    settle();
    auto* piedFacture = new QTimer;
    piedFacture->setInterval(0);
    QObject::connect(piedFacture, &QTimer::timeout, [piedFacture] {
        if (auto* pied = shown<frmPiedFacFour>()) {
            piedFacture->stop();
            piedFacture->deleteLater();
            QTest::mouseClick(pied->Bouton[1], Qt::LeftButton);
            // A refused footer must not leave the walk waiting on it.
            if (QWidget* refused = shown<frmPiedFacFour>())
                refused->close();
        }
    });
    piedFacture->start();
    QTest::keyClick(facture, Qt::Key_F2);
    settle();
    ASSERT_TRUE(facture);
    EXPECT_FALSE(facture->facture().existe) << "a validated new invoice makes room for the next"
                                            << answers.texts.join('|').toStdString();
    EXPECT_EQ(read("SELECT Count(*) FROM FactureFourLigne WHERE CodeCde = '" + order + "'").toInt(), orderLines);
    EXPECT_EQ(read("SELECT FlagDejaFacturee FROM CmdFou WHERE Code = '" + order + "'").toString(), QStringLiteral("T"));
    QTest::mouseClick(facture->Bouton[0], Qt::LeftButton);
    settle();

    // Back in the consumption: the received line taken in, and 5 of the
    // first planned supply consumed today.
    conso = openConsumption(w);
    ASSERT_TRUE(conso);
    typeIn(conso->Saisie[frmSuiviConso::kCode], site);
    ASSERT_EQ(conso->suivi(), site);
    QTest::mouseClick(conso->Bouton[frmSuiviConso::kCommandes], Qt::LeftButton);
    settle();
    lists::frmZUVListe* aIntegrer = shownList(QStringLiteral("SUIVICDE"));
    ASSERT_TRUE(aIntegrer) << answers.texts.join('|').toStdString();
    press(aIntegrer, 1);
    settle();
    int integree = -1;
    for (int i = 0; i < conso->lignes().size(); ++i)
        if (conso->lignes()[i].qteSais > 0)
            integree = i;
    ASSERT_GE(integree, 0);
    const double recu = conso->lignes()[integree].qteSais;
    int row = -1;
    for (int i = 0; i < conso->lignes().size() && row < 0; ++i)
        if (i != integree && !conso->lignes()[i].ref.startsWith('(') && conso->lignes()[i].prix > 0)
            row = i + 1;
    ASSERT_GE(row, 1);
    enterCell(conso, row, "QteSais");
    conso->SaisScroll->selectAll();
    QTest::keyClicks(conso->SaisScroll, QStringLiteral("5"));
    QTest::keyClick(conso->SaisScroll, Qt::Key_Tab);
    QTest::keyClick(conso->SaisScroll, Qt::Key_F2);
    settle();
    EXPECT_DOUBLE_EQ(read("SELECT Sum(Quantite) FROM SuiviConsoHisto WHERE CodeSuivi = '" + site + "'").toDouble(),
                     5 + recu)
        << answers.texts.join('|').toStdString();
    QTest::mouseClick(conso->Bouton[frmSuiviConso::kQuitter], Qt::LeftButton);
    settle();

    // 10 normal hours of the first employee, this week.
    w.action(QStringLiteral("SuivMo"), 0)->trigger();
    settle();
    auto* mo = shown<frmSuiviMO>();
    ASSERT_TRUE(mo);
    mo->TypePeriode[1]->click();
    typeIn(mo->Code, site);
    ASSERT_EQ(mo->sheet().code(), site);
    const QString employee = read("SELECT Code FROM Salarie ORDER BY Code").toString();
    for (const auto& [column, text] : {std::pair{"Code", employee}, std::pair{"HN", QStringLiteral("10")}}) {
        mo->grille().SetFocus();
        mo->grille().MoveCellule(1, QString::fromLatin1(column));
        mo->Saisie1->selectAll();
        QTest::keyClicks(mo->Saisie1, text);
        QTest::keyClick(mo->Saisie1, Qt::Key_Tab);
    }
    QTest::keyClick(mo, Qt::Key_F2);
    settle();
    const QString hours = "SELECT Sum(SuiviMoHisto.Quantite) FROM SuiviMo INNER JOIN SuiviMoHisto ON SuiviMo.CodeHisto"
                          " = SuiviMoHisto.CodeHisto WHERE SuiviMo.CodeSuivi = '" + site + "'";
    EXPECT_DOUBLE_EQ(read(hours).toDouble(), 10) << answers.texts.join('|').toStdString();
    QTest::mouseClick(mo->Bouton[frmSuiviMO::kQuitter], Qt::LeftButton);
    settle();

    // The analysis of the site, printed.
    PdfPrinterStandIn printer(root.filePath(QStringLiteral("rentabilite.pdf")));
    w.action(QStringLiteral("Suiv"), 5)->trigger();
    settle();
    auto* analyse = shown<frmAnaRentabilite>();
    ASSERT_TRUE(analyse) << answers.texts.join('|').toStdString();
    typeIn(analyse->Saisie[frmAnaRentabilite::kSuivi], site);
    typeIn(analyse->Saisie[frmAnaRentabilite::kSortie], QStringLiteral("I"));
    ASSERT_EQ(analyse->Saisie[frmAnaRentabilite::kSortie]->Text(), "I");
    QTest::keyClick(analyse->Saisie[frmAnaRentabilite::kSortie], Qt::Key_F2);
    settle();
    const QString page = printer.printedCompact();
    ASSERT_TRUE(page.contains(QStringLiteral("Analysederentabilité"))) << qPrintable(page)
                                                                        << answers.texts.join('|').toStdString();
    // Planned: the estimate's cost price; reached: the consumption with its
    // overheads and the hours at the employee's cost.
    const double planned =
        read("SELECT Sum(PrevPrFour + PrevPrMO + PrevPrMat + PrevPrFourSsTrait + PrevPrMOSsTrait + PrevPrMatSsTrait)"
             " FROM SuiviTranche WHERE TranchePere = 0 AND CodeSuivi = '" + site + "'")
            .toDouble();
    const double reached =
        read("SELECT Sum(Quantite * Prix * (1 + Fg / 100)) FROM SuiviConsoHisto WHERE CodeSuivi = '" + site + "'")
            .toDouble()
        + read("SELECT Sum(SuiviMoHisto.Quantite * SuiviMoHisto.valeur) FROM SuiviMo INNER JOIN SuiviMoHisto"
               " ON SuiviMo.CodeHisto = SuiviMoHisto.CodeHisto WHERE SuiviMo.CodeSuivi = '" + site + "'")
              .toDouble();
    ASSERT_GT(planned, 0);
    ASSERT_GT(reached, 0);
    EXPECT_TRUE(page.contains(site)) << qPrintable(page);
    EXPECT_TRUE(page.contains(compact(planned))) << compact(planned).toStdString() << "\n" << qPrintable(page);
    EXPECT_TRUE(page.contains(compact(reached))) << compact(reached).toStdString() << "\n" << qPrintable(page);
}
