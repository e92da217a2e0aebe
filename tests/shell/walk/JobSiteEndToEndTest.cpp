#include "PrintedPdf.h"

#include "purchasing/invoicewindow/frmFactureFour.h"
#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include <QTableWidget>

// As a contractor works, through the windows only: the site built from the
// estimate (consumption window, F11, record form), its supplies ordered
// automatically, the materials' order given to the site and received into
// stock, then invoiced by the supplier from its lines, the received line
// taken into the consumption with another typed, 10 hours of labour for
// the week, then the profitability analysis printed, its planned and
// reached cost read from the page.
using JobSiteEndToEndTest = JobSiteTest;

TEST_F(JobSiteEndToEndTest, FromTheEstimateToItsPrintedProfitability)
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
    // As the help says, the order's footer made the stock entries: the
    // invoice changes no stock.
    const int movementsBefore = read("SELECT Count(*) FROM ElementMvtStock").toInt();
    const double suppliedBefore = read("SELECT Sum(QttAppro) FROM ElementStock").toDouble();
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
    EXPECT_EQ(read("SELECT Count(*) FROM ElementMvtStock").toInt(), movementsBefore);
    EXPECT_DOUBLE_EQ(read("SELECT Sum(QttAppro) FROM ElementStock").toDouble(), suppliedBefore);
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

    // 10 normal hours of employee 5, this week.
    w.action(QStringLiteral("SuivMo"), 0)->trigger();
    settle();
    auto* mo = shown<frmSuiviMO>();
    ASSERT_TRUE(mo);
    mo->TypePeriode[1]->click();
    typeIn(mo->Code, site);
    ASSERT_EQ(mo->sheet().code(), site);
    const QString employee = read("SELECT Max(Code) FROM Salarie").toString();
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
    const QString page = printer.printed();
    ASSERT_TRUE(page.contains(QStringLiteral("Analyse de rentabilité"))) << qPrintable(page)
                                                                          << answers.texts.join('|').toStdString();
    // The global analysis prints the summary row of the site alone, no
    // tranche rows. Its figures, worked out from the demonstration data:
    // - planned cost price: what estimate DV26002 totals (its option, the
    //   façade rendering, left out as the estimate leaves it out): each
    //   supply, labour and equipment line of a work at its article's cost
    //   price (purchase price, net of the supplier's discount, plus 12 %
    //   overheads on supplies, 35 % on labour, 10 % on equipment, to the
    //   cent) times its quantity, to the cent, summed for one work (a
    //   sub-work the same, then times its quantity, to the cent), then times
    //   the work's quantity, to the cent. OTERR, 8 m3: mini-digger 0,1 d x
    //   462,00 = 46,20, labourer 0,5 h x 29,70 = 14,85, skip 0,08 x 429,00 =
    //   34,32: 95,37, x 8 = 762,96. The same for the others: OFOND 22 x
    //   90,64 = 1 994,08, ODALLE 24 x 68,14 = 1 635,36, OPARPA 48 x 68,57 =
    //   3 291,36, OCHAIN 22 x 28,85 = 634,70, OLINT 2 x 373,07 = 746,14,
    //   ODOUB 45 x 27,40 = 1 233,00, OPLAF 24 x 29,00 = 696,00, OPC 6 x
    //   51,31 = 307,86, OPL 3 x 63,04 = 189,12, OPEINT 70 x 14,71 =
    //   1 029,70, OCARSOL 24 x 59,53 = 1 428,72: 13 949,00, the estimate's
    //   cost price;
    // - planned sale price: the same lines at their article's sale price
    //   (purchase price x 1,288 for supplies, x 1,512 for labour, x 1,21 for
    //   equipment, to the cent), totalled the same way: 15 712,38, the
    //   estimate's (OTERR 8 x 105,20 = 841,60, OFOND 22 x 101,82 = 2 240,04,
    //   ODALLE 24 x 77,07 = 1 849,68, OPARPA 48 x 77,36 = 3 713,28, OCHAIN
    //   22 x 32,62 = 717,64, OLINT 2 x 417,56 = 835,12, ODOUB 45 x 30,99 =
    //   1 394,55, OPLAF 24 x 32,66 = 783,84, OPC 6 x 58,00 = 348,00, OPL 3 x
    //   71,15 = 213,45, OPEINT 70 x 16,53 = 1 157,10, OCARSOL 24 x 67,42 =
    //   1 618,08);
    // - reached cost price: the 25,2 m2 of plasterboard received (OPLAF's
    //   24 m2 x 1,05; 3,10 less MATBAT's 25 % = 2,33, plus 12 % = 2,61 a m2)
    //   65,77, the 5 rolls of joint tape typed (5,90 less 25 % = 4,43, plus
    //   12 % = 4,96) 24,80, and 10 hours of employee 5 at his 19,60 an hour
    //   196,00: 286,57;
    // - progress: none is given to the summary row, 0,00.
    int siteRows = 0;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (line.contains(site))
            ++siteRows;
    EXPECT_EQ(siteRows, 1) << qPrintable(page);
    EXPECT_EQ(amountsOfRow(page, QStringLiteral("Récapitulatif")),
              QStringList({QStringLiteral("0,00"), QStringLiteral("13 949,00"), QStringLiteral("286,57"),
                           QStringLiteral("15 712,38")}))
        << qPrintable(page);
}
