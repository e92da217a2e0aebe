/*
 * Checks that an estimate updated directly in storage keeps the same prices once the body has
 * opened and saved it. The test writes a section, a work with two components and two lines outside
 * works, then runs ActualiseLignesDocument and CalculeTotauxDocument on the tables. It keeps a
 * copy of the stored lines, saves through the body, and compares the new rows and the total with
 * that copy.
 */
#include "BodyFixture.h"

#include "core/format/Arrondit.h"
#include "documents/editor/BodySave.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/StoredDocument.h"

using namespace body;

namespace {

// An estimate updated in storage, then opened and saved in the body: the
// body finds every price as the update left it.
class StoredUpdateTest : public BodyFixture {
protected:
    StoredUpdateTest() : BodyFixture({"Client", "FinancModeReg", "FinancModeRegLig", "FinancEcheancier"}) {}

    // Builds a line whose prices already agree with its cost and rates. Pv comes from the cost and
    // the coefficient, not from the rounded Pr: a cost of 10.33 at 10 and 15 has coef 1.265 and Pv
    // 13.07, whereas its Pr of 11.36 × 1.15 would give 13.06.
    static LigneDocument priced(QChar type, qint32 id, double qte, double deb, double fg, double ben, quint8 nivOuv)
    {
        LigneDocument l = line(type, id, QStringLiteral("Ligne %1").arg(id), nivOuv);
        l.IdTranche = QStringLiteral("01");
        l.Qte = qte;
        l.Tva = 1;
        LinePrices& p = l.Prix;
        p.Deb = deb;
        p.Fg = fg;
        p.Ben = ben;
        p.coef = Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
        p.Pr = Arrondit(deb * (1 + fg / 100), 2);
        p.Pv = p.PvNet = Arrondit(deb * p.coef, 2);
        p.PvEuro = p.PvNetEuro = Arrondit(p.Pv / 6.55957, 2);
        return l;
    }

    // Reads the database, not an open body, so a result kept before the save stays as the update
    // left it.
    std::vector<LigneDocument> stored()
    {
        return readDocumentLines(*base, QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    }
};

TEST_F(StoredUpdateTest, AProfitRateGivesEveryLineAndWorkThatRateAndTheBodyAgrees)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"Taux1", 20.0}, {"TotalHT", 0.0}, {"DossierEuro", false},
                                  {"CalculEuro", false}, {"Date", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}});
    LigneDocument zero = line(kSection, 0, QStringLiteral("<Hors Tranche>"));
    zero.Qte = 1;
    zero.IdTranche = QStringLiteral("00");
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Gros oeuvre"));
    tranche.Qte = 1;
    tranche.IdTranche = QStringLiteral("01");
    tranche.CodeElem = QStringLiteral("1");
    LigneDocument ouvrage = priced(kWork, 2, 3, 0, 0, 0, 1);
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {zero, tranche, ouvrage, priced(u'F', 3, 2, 10.33, 10, 15, 1), priced(u'M', 4, 1.5, 27.5, 12, 15, 1),
              priced(u'F', 5, 7, 3.17, 5, 12, 0), priced(u'A', 6, 2, 41, 8, 20, 0)},
             0);

    OptionsActualisation o;
    o.Ben = 30;
    ActualiseLignesDocument(*base, QStringLiteral("DevisLigne"), QStringLiteral("D1"), 1, o, false, false);
    const auto totaux = CalculeTotauxDocument(*base, QStringLiteral("DEVCLI"), QStringLiteral("D1"), 1);
    ASSERT_TRUE(totaux);
    const std::vector<LigneDocument> apres = stored();
    for (const LigneDocument& l : apres) {
        // Sections are passed over, but the work is not: it was stored with a rate of 0 and must
        // come out at 30 like its components.
        if (l.Type != kSection) {
            EXPECT_NEAR(l.Prix.Ben, 30, 0.01) << "line " << l.NumBuf;
        }
    }
    // The section counts the work three times and the lines outside it 7 and 2 times; the
    // components at 3 and 4 come in through the work's price.
    EXPECT_NEAR(apres[1].Prix.Pv, 3 * apres[2].Prix.Pv + 7 * apres[5].Prix.Pv + 2 * apres[6].Prix.Pv, 0.03);

    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    // Nothing was edited since the opening, so the body is marked modified by hand before the
    // save.
    corps->setModified(true);
    BodySaveRequest r;
    r.quitter = true;
    const BodySaveResult enregistre = EnregistreCorps(*corps, r);
    ASSERT_TRUE(enregistre.saved && enregistre.totaux);
    EXPECT_DOUBLE_EQ(enregistre.totaux->TotalHT, totaux->TotalHT);
    const std::vector<LigneDocument> corpsEnregistre = stored();
    ASSERT_EQ(corpsEnregistre.size(), apres.size());
    // Row 0, the heading for lines outside sections, is left out. The others must match to the
    // last bit, since the tuples compare doubles with no tolerance.
    for (std::size_t i = 1; i < apres.size(); ++i) {
        const LinePrices& a = apres[i].Prix;
        const LinePrices& b = corpsEnregistre[i].Prix;
        EXPECT_EQ(std::tie(a.Deb, a.Fg, a.Pr, a.Ben, a.coef, a.Pv, a.PvEuro, a.PvNet, a.PvNetEuro),
                  std::tie(b.Deb, b.Fg, b.Pr, b.Ben, b.coef, b.Pv, b.PvEuro, b.PvNet, b.PvNetEuro))
            << "line " << i;
    }
}

} // namespace
