/*
 * Runs stored estimates through ActualiseLignesDocument and checks which lines change and by how
 * much. store() writes the lines and makes one update without options, so that sections, works and
 * subtotals hold computed sums before a test looks at them. run() then applies the options under
 * test and recomputes the document's totals. line() and devis() read the database afresh, so a
 * value to compare with must be kept before run() is called.
 */
#include "AmountTolerance.h"
#include "CompanyFixture.h"

#include "core/format/Arrondit.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/StoredDocument.h"

#include <cstring>

namespace {

using docenginetest::cent;

// A line priced from its cost and rates, as the body leaves it.
LigneDocument priced(QChar type, double qte, double deb, double fg, double ben, quint8 nivOuv = 0,
                     const char* sousTotal = "01")
{
    LigneDocument l;
    l.Type = type;
    l.Qte = qte;
    l.NivOuv = nivOuv;
    l.Tva = 1;
    l.IdTranche = QStringLiteral("01");
    l.IdSsTotal = QString::fromLatin1(sousTotal);
    LinePrices& p = l.Prix;
    p.Deb = deb;
    p.Fg = fg;
    p.Ben = ben;
    // Many lines here use the rates 10 and 20, which give coef 1.1 × 1.2 = 1.32: a cost of 20 then
    // has Pr 22 and Pv 26.40, and a cost of 5 has Pv 6.60.
    p.coef = Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
    p.Pr = Arrondit(deb * (1 + fg / 100), 2);
    p.Pv = p.PvNet = Arrondit(deb * p.coef, 2);
    p.PvEuro = p.PvNetEuro = Arrondit(p.Pv / 6.55957, 2);
    return l;
}

// Makes a section or a work with no cost or price, left for the update in store() to fill. The
// level goes to NivTr for a section, whose NivOuv stays 0, and to NivOuv for a work.
LigneDocument head(QChar type, double qte, quint8 niv)
{
    LigneDocument l = priced(type, qte, 0, 0, 0, type == u'T' ? 0 : niv);
    if (type == u'T')
        l.NivTr = niv;
    return l;
}

// Carries the code "01" that priced() gives by default, which is how it closes the lines before
// it. Its amounts start at zero and come from the first update.
LigneDocument subtotal()
{
    LigneDocument s = priced(u'S', 0, 0, 0, 0);
    s.Libelle = QStringLiteral("Sous-total");
    return s;
}

class ActualiseTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        addHeader(QStringLiteral("Devis"), QStringLiteral("D1"), {{"DossierEuro", false}, {"CalculEuro", false}});
    }

    // Lines as stored, and the prices their blocks give before any option:
    // a first update with no option puts the fixture in order.
    void store(const std::vector<LigneDocument>& lignes)
    {
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), lignes);
        run({});
    }
    // Returns the number of lines the update changed, counting the sections, works and subtotals
    // that follow a changed line. The totals are recomputed after the lines because they depend on
    // them, and devis() reads them.
    int run(const OptionsActualisation& o)
    {
        const int n = ActualiseLignesDocument(*db, QStringLiteral("DevisLigne"), QStringLiteral("D1"), 1, o, false,
                                              false, regles);
        EXPECT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), QStringLiteral("D1"), 1));
        return n;
    }
    // Numbers start at 0, as addLines() stores them, so line(0) is the first line given to
    // store(). Past the last line, at() throws.
    LigneDocument line(int numero)
    {
        return readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("D1")).at(std::size_t(numero));
    }
    double devis(const char* field) { return amount(QStringLiteral("SELECT * FROM Devis"), QString::fromLatin1(field)); }

    ReglesActualisation regles;
};

TEST_F(ActualiseTest, ALabourQuantityRatioGrowsTheLineItsSubtotalAndItsSection)
{
    store({head(u'T', 1, 1), priced(u'M', 2, 20, 10, 20), priced(u'F', 3, 10, 10, 20), subtotal()});
    const double section = line(0).Prix.PvNet;
    const double sousTotal = line(3).Prix.PvNet;
    const double net = line(1).Prix.PvNet;
    ASSERT_NEAR(sousTotal, section, cent) << "the fixture's subtotal closes the whole section";
    const double totalAvant = devis("TotalHT");

    OptionsActualisation o;
    // The ratio is an increase, not a factor: 2 becomes 2 × 1.10 = 2.2. At 26.40 a unit, the
    // section, the subtotal and the total each gain 0.2 × 26.40 = 5.28.
    o.ratioQteMO = 0.10;
    EXPECT_EQ(run(o), 3) << "the labour line, its section and its subtotal";
    EXPECT_DOUBLE_EQ(line(1).Qte, 2.2);
    EXPECT_NEAR(line(0).Prix.PvNet, section + net * 0.2, cent);
    EXPECT_NEAR(line(3).Prix.PvNet, sousTotal + net * 0.2, cent);
    EXPECT_DOUBLE_EQ(line(2).Qte, 3) << "supplies take no labour ratio";
    EXPECT_NEAR(devis("TotalHT"), totalAvant + net * 0.2, cent);
}

TEST_F(ActualiseTest, AnOptionLineChangesNoSectionLine)
{
    LigneDocument option = priced(u'F', 1, 100, 10, 20);
    option.Drapeaux.Variante = true;
    // The ordinary supply already has a profit rate of 30, with Pv 10 × 1.1 × 1.3 = 14.30. The
    // option below therefore leaves it as it is, and the option line is the one that can change.
    store({head(u'T', 1, 1), priced(u'F', 2, 10, 10, 30), option});
    const LigneDocument section = line(0);
    EXPECT_NEAR(section.Prix.Pv, 2 * 14.3, cent) << "the option is left out of the section";

    OptionsActualisation o;
    o.Ben = 30;
    EXPECT_EQ(run(o), 1) << "only the option line changed";
    EXPECT_DOUBLE_EQ(line(2).Prix.Ben, 30);
    EXPECT_DOUBLE_EQ(line(0).Prix.Pv, section.Prix.Pv);
}

TEST_F(ActualiseTest, AWorkFromItsCostWithOneRateKeepsThatRateExactly)
{
    // Must be set before store(), whose first update already uses these rules.
    regles.modeDebourse = true;
    LigneDocument ouvrage = head(u'O', 1, 1);
    ouvrage.Prix.FgF = ouvrage.Prix.FgMO = 20;
    ouvrage.Prix.Ben = 10;
    store({head(u'T', 1, 1), ouvrage, priced(u'F', 3, 1.01, 20, 10, 1), priced(u'M', 1.5, 2.03, 20, 10, 1)});
    // Compared exactly: a rate worked back from amounts rounded to the cent would come near 20
    // without being 20.
    EXPECT_EQ(line(1).Prix.Fg, 20.0);
    EXPECT_NEAR(line(1).Prix.Pr, Arrondit((3.03 + Arrondit(1.5 * 2.03, 2)) * 1.2, 2), cent) << "each amount rounded";

    OptionsActualisation o;
    o.Ben = 15;
    run(o);
    EXPECT_EQ(line(1).Prix.Fg, 20.0);
    EXPECT_DOUBLE_EQ(line(1).Prix.Ben, 15);
    // Here the price follows from the rounded Pr, unlike in priced(), which multiplies the cost by
    // the coefficient.
    EXPECT_NEAR(line(1).Prix.Pv, Arrondit(line(1).Prix.Pr * 1.15, 2), cent);
}

TEST_F(ActualiseTest, AWorkTakesItsContentsVatCodeOrZeroWhenTheyDiffer)
{
    LigneDocument mixte = priced(u'M', 1, 20, 10, 20, 1);
    mixte.Tva = 2;
    store({head(u'T', 1, 1), head(u'O', 1, 1), priced(u'F', 2, 10, 10, 20, 1), mixte});
    // The work was built with code 1; the 0 comes from the update in store(), which found codes 1
    // and 2 among its components.
    EXPECT_EQ(line(1).Tva, 0) << "mixed codes";

    OptionsActualisation o;
    o.Tva = 3;
    run(o);
    EXPECT_EQ(line(2).Tva, 3);
    EXPECT_EQ(line(3).Tva, 3);
    EXPECT_EQ(line(1).Tva, 3);
    EXPECT_EQ(line(0).Tva, 1) << "a section keeps its own code";
}

TEST_F(ActualiseTest, OnlyTheRowsThatChangedAreRewritten)
{
    // 500 lines: sections of twelve works of three components each; one
    // equipment line in the whole document.
    std::vector<LigneDocument> lignes;
    int equipement = 0;
    // A full section has 1 heading, 12 × 4 lines and 1 subtotal, 50 in all, so ten sections make
    // exactly 500. In the last one the twelfth work starts at size 495, just under the inner limit
    // of 496.
    for (int t = 0; lignes.size() < 500; ++t) {
        lignes.push_back(head(u'T', 1, 1));
        for (int o = 0; o < 12 && lignes.size() < 496; ++o) {
            lignes.push_back(head(u'O', 2, 1));
            lignes.push_back(priced(u'F', 2, 10, 10, 20, 1));
            lignes.push_back(priced(u'M', 1, 25, 10, 20, 1));
            if (t == 3 && o == 5) {
                // Taken before the push, so it is the index of the line about to be added, and
                // also its stored number. In the fourth section, sixth work, that is 150 + 1 + 20
                // + 3 = 174.
                equipement = int(lignes.size());
                lignes.push_back(priced(u'A', 4, 5, 10, 20, 1));
            } else {
                lignes.push_back(priced(u'F', 1, 3, 10, 20, 1));
            }
        }
        lignes.push_back(subtotal());
    }
    ASSERT_GT(equipement, 0);
    for (LigneDocument& l : lignes)
        l.IdSsTotal = QStringLiteral("01");
    store(lignes);
    // Three lines back from the equipment, past the labour and the supply, stands the work that
    // holds them: 174 - 3 = 171.
    const LigneDocument ouvrage = line(equipement - 3);
    ASSERT_EQ(ouvrage.Type, QChar(u'O'));

    OptionsActualisation o;
    o.ratioQteMat = 0.5;
    // The ten sections and ten subtotals carry the same codes, so a count of 4 also shows that the
    // other nine of each were left alone.
    EXPECT_EQ(run(o), 4) << "the line, its work, its section and the subtotal";
    EXPECT_DOUBLE_EQ(line(equipement).Qte, 6);
    // The quantity goes from 4 to 6, and two more units at 6.60 add 13.20 to the price of one
    // work.
    EXPECT_NEAR(line(equipement - 3).Prix.Pv, ouvrage.Prix.Pv + 2 * 6.6, cent);
}

TEST_F(ActualiseTest, EachOptionReachesTheLineTypesItNames)
{
    struct Case {
        const char* name;
        OptionsActualisation options;
        const char* changed; // the types of the lines that change, in line order: F, free, M, A
    };
    // Starts from default options and sets one field, so that a changed line can be traced to that
    // option alone.
    const auto with = [](auto set) {
        OptionsActualisation o;
        set(o);
        return o;
    };
    // The values differ from those of the lines (rates 10 and 20, code 1), or no change would
    // show. The space in a result is the type of the free line, so "F " means two lines and "F MA"
    // all four.
    const Case cases[] = {
        {"supply overhead", with([](OptionsActualisation& o) { o.FgF = 25; }), "F "},
        {"labour overhead", with([](OptionsActualisation& o) { o.FgMO = 25; }), "M"},
        {"equipment overhead", with([](OptionsActualisation& o) { o.FgMat = 25; }), "A"},
        {"profit rate", with([](OptionsActualisation& o) { o.Ben = 40; }), "F MA"},
        {"time ratio", with([](OptionsActualisation& o) { o.ratioTemps = 1; }), "F "},
        {"supplier", with([](OptionsActualisation& o) { o.fournisseur = QStringLiteral("FOU1"); }), "F "},
        {"VAT code", with([](OptionsActualisation& o) { o.Tva = 2; }), "F MA"},
        {"net prices", with([](OptionsActualisation& o) { o.recalculeNet = true; }), "M"},
    };
    for (const Case& c : cases) {
        // The cases share one document code, so the rows of the case before must go first.
        db->Execute(QStringLiteral("DELETE FROM DevisLigne"));
        LigneDocument libre = priced(u' ', 1, 8, 10, 20);
        libre.Temps = 0.5;
        LigneDocument fourniture = priced(u'F', 1, 10, 10, 20);
        fourniture.Temps = 0.5;
        store({fourniture, libre, priced(u'M', 1, 20, 10, 20), priced(u'A', 1, 30, 10, 20)});
        // A net price left stale: only "net prices" puts it right.
        db->Execute(QStringLiteral("UPDATE DevisLigne SET PvNet = 1 WHERE Type = 'M'"));
        // Read after the stale price is written, so that this edit does not itself count as a
        // change.
        const std::vector<LigneDocument> avant = readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("D1"));
        run(c.options);
        const std::vector<LigneDocument> apres = readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("D1"));
        QString changees;
        for (std::size_t i = 0; i < apres.size(); ++i) {
            const LigneDocument& a = avant[i];
            const LigneDocument& b = apres[i];
            // The prices are compared byte by byte, so a difference in the last bit of any of them
            // counts. This holds as long as LinePrices is plain numbers, with no pointers or
            // padding.
            if (std::memcmp(&a.Prix, &b.Prix, sizeof a.Prix) != 0 || a.Temps != b.Temps || a.Tva != b.Tva
                || a.FourSsTrait != b.FourSsTrait)
                changees += b.Type;
        }
        EXPECT_EQ(changees, QString::fromLatin1(c.changed)) << c.name;
    }
    // Reads what the last case left in the database, so "net prices" must stay at the end of the
    // table.
    EXPECT_DOUBLE_EQ(line(2).Prix.PvNet, line(2).Prix.Pv) << "the stale net price recomputed";
}

} // namespace
