/*
 * Checks the price rules of an article and the defaults it takes from its type. The price tests
 * work in memory: edit() hands AppliqueRegle the prices before the edit, the field and the typed
 * value, and gets back new prices, a verdict and a reason for the change. Answers replies to the
 * questions asked on the way and keeps their texts. The type tests need a database, because rates
 * and accounts are loaded from the company and VAT tables before AppliqueTypeArticle is called.
 */
#include "library/articles/PrixArticle.h"
#include "library/articles/ReglesPrix.h"
#include "library/articles/TypeArticle.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include "support/SchemaCompany.h"

#include <QQueue>

#include <cmath>

namespace {

// Answers the questions in turn (then "Non") and keeps every text, coded.
class Answers {
public:
    // Questions are answered for as long as the object lives. Once the list is used up the answer
    // is 2, so a question a test did not foresee is declined and its text still shows in the
    // comparison.
    explicit Answers(QList<int> answers = {})
        : queue_(answers), scope_([this](const messages::MessageRequest& r) {
              // Codes a message as icon, beeps and lines: icon 2 with one beep and two lines gives
              // "?#first@second". A negative icon adds no sign, and the icon must not exceed 2,
              // the last index of the three signs.
              texts << (r.icon >= 0 ? QString(QStringLiteral("!i?").at(r.icon)) : QString())
                           + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
              titles << r.title;
              return queue_.isEmpty() ? 2 : queue_.dequeue();
          })
    {
    }
    QStringList texts;
    QStringList titles;

private:
    QQueue<int> queue_;
    // Declared last, so it is set up after the lists its function writes to and taken down before
    // them.
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

// Two "@" in a row are an empty line between the statement and the question.
const QString kBelowCostPrice = "?#Le prix de vente est inférieur au déboursé !@@Confirmez-vous le prix saisi ?";
const QString kBelowCostCoef = "?#Le prix de vente est inférieur au déboursé !@@Confirmez-vous le coefficient saisi ?";
const QString kBelowCostRates = "?#Le prix de vente est inférieur au déboursé !@@Confirmez-vous votre saisie ?";
const QString kDryCost = "?#Souhaitez-vous recalculer le@déboursé correspondant ?";

class ArticlesPriceChainTest : public ::testing::Test {
protected:
    // The list of VAT rates is shared by the whole process: code 1 is 20 % and code 2 is 5.5 %
    // here, and TearDown leaves code 0 alone in it for the next tests.
    void SetUp() override { setListeTva(QStringLiteral("&0 - Aucun;&1 - 20,00 %;&2 - 5,50 %;#F")); }
    void TearDown() override { setListeTva(QStringLiteral("&0 - Aucun;#F")); }

    // Priced from a dry cost, an overhead rate and a coefficient, the profit
    // rate agreeing with them.
    static PrixArticle priced(double pa, double fg, double coef, int tva = 1)
    {
        PrixArticle p;
        p.PA = pa;
        p.Fg = fg;
        p.coef = coef;
        p.CodeTva = tva;
        // The profit rate is what remains of the coefficient once overheads are taken out: 1.5 /
        // 1.2 = 1.25, so 25 %. It is rounded to four decimals, and the 0.500001 instead of 0.5
        // carries up a half that binary arithmetic left slightly short.
        p.Ben = std::floor((coef / (1 + fg / 100) - 1) * 100 * 10000 + 0.500001) / 10000;
        CalculePrixArticle(p, 2);
        return p;
    }
    ResultatRegle edit(ChampPrix champ, const PrixArticle& p, double valeur)
    {
        return AppliqueRegle(champ, p, valeur, context);
    }
    ContexteArticle context;
};

TEST_F(ArticlesPriceChainTest, FromTheDryCost)
{
    PrixArticle p;
    p.PA = 10;
    p.Fg = 20;
    p.coef = 1.5;
    p.CodeTva = 1;
    CalculePrixArticle(p, 2);
    // 10 plus 20 % is 12; 10 x 1.5 is 15; 20 % VAT makes 18. The margin is 15 - 12 = 3, and 3 / 15
    // gives 20 %.
    EXPECT_DOUBLE_EQ(p.Pr, 12);
    EXPECT_DOUBLE_EQ(p.Pv, 15);
    EXPECT_DOUBLE_EQ(p.PvTTC, 18);
    EXPECT_DOUBLE_EQ(p.Marge, 3);
    EXPECT_DOUBLE_EQ(p.MargePct, 20);

    PrixArticle fixed;
    fixed.Pv = 10;
    CalculePrixArticle(fixed, 2);
    EXPECT_DOUBLE_EQ(fixed.MargePct, 99.99) << "100 % shows as 99.99";
    // A sale price with no cost behind it has no real coefficient or profit rate, so both take the
    // values that mark a price fixed by hand.
    EXPECT_DOUBLE_EQ(fixed.coef, kCoefPrixFixe);
    EXPECT_DOUBLE_EQ(fixed.Ben, kBenPrixFixe);

    PrixArticle nothing;
    CalculePrixArticle(nothing, 2);
    // Without a sale price the percentage would divide by zero; it is 0 instead.
    EXPECT_DOUBLE_EQ(nothing.MargePct, 0);
}

TEST_F(ArticlesPriceChainTest, SalePriceFixedByHandStaysUntilACostAndACoefficientComeBack)
{
    PrixArticle p;  // no dry cost, no cost price
    // 2 declines the recalculation of the dry cost, so the price stands alone and becomes a fixed
    // one.
    Answers answers({2});
    ResultatRegle r = edit(ChampPrix::Pv, p, 25);
    ASSERT_TRUE(r.accepte);
    EXPECT_EQ(answers.texts, QStringList{kDryCost});
    EXPECT_DOUBLE_EQ(r.prix.Pv, 25);
    EXPECT_DOUBLE_EQ(r.prix.coef, kCoefPrixFixe);
    EXPECT_DOUBLE_EQ(r.prix.Ben, kBenPrixFixe);

    r = edit(ChampPrix::Fg, r.prix, 30);
    EXPECT_DOUBLE_EQ(r.prix.Pv, 25) << "a rate does not derive the price";
    r = edit(ChampPrix::PA, r.prix, 10);
    EXPECT_DOUBLE_EQ(r.prix.Pv, 25) << "nor does a cost alone";
    // The cost price is still derived while the sale price is fixed: 10 plus the 30 % typed before
    // gives 13.
    EXPECT_DOUBLE_EQ(r.prix.Pr, 13);
    r = edit(ChampPrix::coef, r.prix, 1.5);
    EXPECT_DOUBLE_EQ(r.prix.Pv, 15) << "the coefficient typed with a cost derives it again";
    EXPECT_EQ(r.motif, "Coef. multiplicateur");
}

TEST_F(ArticlesPriceChainTest, ProfitRateWithoutCostClearsTheSalePriceUnlessFixed)
{
    PrixArticle p;
    p.Pv = 40;
    p.coef = kCoefPrixFixe;
    p.Ben = kBenPrixFixe;
    // Typing a real rate ends the fixed price, and with no cost to apply it to, the sale price
    // falls to 0. Typing the marker itself keeps the 40.
    EXPECT_DOUBLE_EQ(edit(ChampPrix::Ben, p, 25).prix.Pv, 0);
    EXPECT_DOUBLE_EQ(edit(ChampPrix::Ben, p, kBenPrixFixe).prix.Pv, 40);
}

TEST_F(ArticlesPriceChainTest, QuestionsAndRefusals)
{
    const PrixArticle costed = priced(10, 20, 1.5);  // Pr 12, Pv 15, Ben 25
    PrixArticle free;                                // no cost at all
    free.Fg = 25;
    // One edit: the prices when the field got the focus, the value typed, the answers given in
    // turn, the messages expected, then the dry cost, cost price and sale price after it. For a
    // refused edit these are the starting prices.
    struct Case {
        const char* name;
        ChampPrix champ;
        PrixArticle atFocus;
        double value;
        QList<int> answers;
        QStringList texts;
        bool accepted;
        double pa, pr, pv;
    };
    // Accepted edits keep the rates that were not typed. A cost price of 13 on 10 makes overheads
    // of 30 % and a sale price of 13 x 1.25 = 16.25. With 25 % overheads and no dry cost, 50 gives
    // back 50 / 1.25 = 40. A price of 24 with VAT is 24 / 1.2 = 20, and 6 is 5, below the dry
    // cost. A margin of 40 % gives 12 / 0.6 = 20; at 100 % that division has no result, hence the
    // refusal.
    const Case cases[] = {
        {"cost price below the dry cost", ChampPrix::Pr, costed, 9, {},
         {"!#Le prix de revient ne peut être inférieur au déboursé !"}, false, 10, 12, 15},
        {"cost price: its overheads", ChampPrix::Pr, costed, 13, {}, {}, true, 10, 13, 16.25},
        {"cost price without dry cost, recalculated", ChampPrix::Pr, free, 50, {1}, {kDryCost}, true, 40, 50, 0},
        {"cost price without dry cost, kept", ChampPrix::Pr, free, 50, {2}, {kDryCost}, true, 0, 0, 0},
        {"coefficient below 1, refused", ChampPrix::coef, costed, 0.8, {2}, {kBelowCostCoef}, false, 10, 12, 15},
        {"coefficient below 1, confirmed", ChampPrix::coef, costed, 0.8, {1}, {kBelowCostCoef}, true, 10, 12, 8},
        {"coefficient below 1 without cost", ChampPrix::coef, free, 0.8, {}, {}, true, 0, 0, 0},
        {"sale price below the dry cost, refused", ChampPrix::Pv, costed, 8, {2}, {kBelowCostPrice}, false, 10, 12, 15},
        {"sale price below the dry cost, confirmed", ChampPrix::Pv, costed, 8, {1}, {kBelowCostPrice}, true, 10, 12, 8},
        {"price incl. VAT below the dry cost", ChampPrix::PvTTC, costed, 6, {2}, {kBelowCostPrice}, false, 10, 12, 15},
        {"price incl. VAT", ChampPrix::PvTTC, costed, 24, {}, {}, true, 10, 12, 20},
        {"sale price from nothing, cost recalculated", ChampPrix::Pv, free, 50, {1}, {kDryCost}, true, 40, 50, 50},
        {"profit rate making a loss, refused", ChampPrix::Ben, costed, -50, {2}, {kBelowCostRates}, false, 10, 12, 15},
        {"profit rate making a loss, confirmed", ChampPrix::Ben, costed, -50, {1}, {kBelowCostRates}, true, 10, 12, 6},
        {"net margin", ChampPrix::Marge, costed, 6, {}, {}, true, 10, 12, 18},
        {"margin percentage", ChampPrix::MargePct, costed, 40, {}, {}, true, 10, 12, 20},
        {"margin of 100 %", ChampPrix::MargePct, costed, 100, {},
         {"!#Vous devez saisir une valeur@comprise entre -99,99 et 99,99"}, false, 10, 12, 15},
    };
    for (const Case& c : cases) {
        // A new object for each case, so answers left unused do not reach the next one.
        Answers answers(c.answers);
        const ResultatRegle r = edit(c.champ, c.atFocus, c.value);
        EXPECT_EQ(answers.texts, c.texts) << c.name << ": " << answers.texts.join(" / ").toStdString();
        EXPECT_EQ(r.accepte, c.accepted) << c.name;
        EXPECT_DOUBLE_EQ(r.prix.PA, c.pa) << c.name;
        EXPECT_DOUBLE_EQ(r.prix.Pr, c.pr) << c.name;
        EXPECT_DOUBLE_EQ(r.prix.Pv, c.pv) << c.name;
        // The three prices alone would not show a rate that was changed and left behind by a
        // refused edit.
        if (!c.accepted) {
            EXPECT_DOUBLE_EQ(r.prix.coef, c.atFocus.coef) << c.name << ": a refused edit changes nothing";
            EXPECT_DOUBLE_EQ(r.prix.Ben, c.atFocus.Ben) << c.name;
            EXPECT_DOUBLE_EQ(r.prix.Fg, c.atFocus.Fg) << c.name;
        }
    }
}

TEST_F(ArticlesPriceChainTest, SupplierRowsMayRefuseANewDryCost)
{
    context.numPA = 2;
    // A non-empty text refuses the new dry cost and is shown; an empty one accepts it. Here
    // supplier row 2 refuses costs above 100.
    context.modifPaNetExterne = [](int numPA, double pa) {
        return numPA == 2 && pa > 100 ? QStringLiteral("!#Le prix net du fournisseur est verrouillé.") : QString();
    };
    const PrixArticle p = priced(10, 20, 1.5);
    Answers answers;
    EXPECT_FALSE(edit(ChampPrix::PA, p, 150).accepte);
    // The rule adds an empty line and the advice about F7 to the text the callback gave.
    EXPECT_EQ(answers.texts, QStringList{"!#Le prix net du fournisseur est verrouillé.@@Appuyez sur la touche F7 "
                                         "pour consulter@la liste des fournisseurs."});
    EXPECT_EQ(answers.titles, QStringList{"Contrôle de saisie"});
    const ResultatRegle r = edit(ChampPrix::PA, p, 20);
    EXPECT_TRUE(r.accepte);
    // 20 x 1.5: the coefficient is kept and the sale price follows the new cost.
    EXPECT_DOUBLE_EQ(r.prix.Pv, 30);
    EXPECT_EQ(r.motif, "Déboursé sec");

    context.type = QStringLiteral("M");  // only supplies have supplier rows
    // 150 passes this time, because for labour the callback is not consulted.
    EXPECT_TRUE(edit(ChampPrix::PA, p, 150).accepte);
}

TEST_F(ArticlesPriceChainTest, ClampsAtTheirBounds)
{
    const PrixArticle p = priced(10, 20, 1.5);
    // 200000 on a dry cost of 10 would need overheads of 1,999,900 %.
    EXPECT_DOUBLE_EQ(edit(ChampPrix::Pr, p, 200000).prix.Fg, 999.9999);
    // -2000 on a cost price of 12 would be about -16,667 %.
    EXPECT_DOUBLE_EQ(edit(ChampPrix::Marge, p, -2000).prix.Ben, -999.9999);
    const PrixArticle cheap = priced(0.01, 0, 1);
    // 50000 / 0.01 would be a coefficient of 5,000,000. The last line stays within its bounds: 2 /
    // 1.2 = 1.666667, so 66.6667 %.
    EXPECT_DOUBLE_EQ(edit(ChampPrix::Pv, cheap, 50000).prix.coef, 999.999999);
    EXPECT_DOUBLE_EQ(edit(ChampPrix::coef, p, 2).prix.Ben, 66.6667);
}

TEST(ArticlesChangeReasonsTest, FromTheFieldLabels)
{
    EXPECT_EQ(MotifModification("Coef. multiplicateur:"), "Coef. multiplicateur");
    EXPECT_EQ(MotifModification("Famille :"), "Famille");
    // The reason is the label without its colon and the space before it, cut at 20 characters.
    EXPECT_EQ(MotifModification("Libellé d'une longueur démesurée:"), "Libellé d'une longue");
}

// A company with a rate and accounts for each type of article, and three VAT codes of which code 1
// alone has accounts of its own. This makes both sources visible: the account of the VAT code when
// there is one, otherwise that of the company.
class ArticlesTypeDefaultsTest : public SchemaCompanyTest {
protected:
    ArticlesTypeDefaultsTest() : SchemaCompanyTest({"DefSte", "DefSteCompta", "Tva"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("DefSte", {{"FgF", 10}, {"FgMO", 20}, {"FgMat", 30}, {"Ben", 15}});
        add("DefSteCompta", {{"CompteF", "701000000"}, {"CompteAchatF", "601000000"}, {"CompteMO", "704000000"},
                             {"CompteMat", "706100000"}});
        // Reads the company rows, so it comes after them, just as ListeCodesTva comes after the
        // VAT rows.
        ChargeParametresSociete();
        add("Tva", {{"Code", 0}, {"Taux", 0}});
        add("Tva", {{"Code", 1}, {"Taux", 20}, {"CompteVenteF", "701200000"}, {"CompteMO", "704200000"}});
        add("Tva", {{"Code", 2}, {"Taux", 5.5}});
        ListeCodesTva();
    }
    void TearDown() override
    {
        resetCompanyParameters();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        SchemaCompanyTest::TearDown();
    }
};

TEST_F(ArticlesTypeDefaultsTest, NewArticlesTakeTheCompanysRatesUnitAndAccounts)
{
    struct Case {
        const char* type;
        const char* unite;
        double fg;
        const char* unit;
        const char* vente;
        const char* achat;
        std::array<const char*, 6> ventes;
        std::array<const char*, 6> achats;
    };
    // The arrays are indexed by VAT code. For supplies and labour, code 1 has its own sales
    // account and code 2 falls back on the company's; equipment has none under code 1 and takes
    // 706100000 for both. Code 0 and the codes absent from the table stay empty, as do the
    // purchase accounts of labour and equipment. The unit "m" is emptied for a supply where "kg"
    // stays, and the other two types impose "H" and "Hm".
    const Case cases[] = {
        {"F", "m", 10, "", "701200000", "601000000", {"", "701200000", "701000000", "", "", ""},
         {"", "601000000", "601000000", "", "", ""}},
        {"F", "kg", 10, "kg", "701200000", "601000000", {"", "701200000", "701000000", "", "", ""},
         {"", "601000000", "601000000", "", "", ""}},
        {"M", "", 20, "H", "704200000", "", {"", "704200000", "704000000", "", "", ""}, {"", "", "", "", "", ""}},
        {"A", "U", 30, "Hm", "706100000", "", {"", "706100000", "706100000", "", "", ""}, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        PrixArticle p;
        p.CodeTva = 1;
        const DefautsType d = AppliqueTypeArticle(c.type, p, c.unite);
        EXPECT_TRUE(d.sansCout);
        EXPECT_DOUBLE_EQ(d.prix.Fg, c.fg) << c.type;
        EXPECT_DOUBLE_EQ(d.prix.Ben, 15) << c.type;
        // Overheads and the 15 % profit multiplied, then rounded to six decimals: 1.1 x 1.15 =
        // 1.265 for a supply, 1.38 for labour, 1.495 for equipment.
        EXPECT_DOUBLE_EQ(d.prix.coef, std::floor((1 + c.fg / 100) * 1.15 * 1e6 + 0.500001) / 1e6) << c.type;
        EXPECT_EQ(d.unite, c.unit) << c.type;
        EXPECT_EQ(d.compteVente, c.vente) << c.type;
        EXPECT_EQ(d.compteAchat, c.achat) << c.type;
        for (int code = 0; code < 6; ++code) {
            EXPECT_EQ(d.comptesVente[size_t(code)], c.ventes[size_t(code)]) << c.type << code;
            EXPECT_EQ(d.comptesAchat[size_t(code)], c.achats[size_t(code)]) << c.type << code;
        }
    }
}

// Once there is a dry cost, a change of type must not reprice the article: rates, coefficient and
// unit come back as given. The sales account is the company's labour account, since VAT code 2 has
// none of its own.
TEST_F(ArticlesTypeDefaultsTest, AnArticleWithACostChangesOnlyItsTwoAccounts)
{
    PrixArticle p;
    p.PA = 10;
    p.Fg = 5;
    p.Ben = 7;
    p.coef = 1.1235;
    p.CodeTva = 2;
    const DefautsType d = AppliqueTypeArticle("M", p, "U");
    EXPECT_FALSE(d.sansCout);
    EXPECT_EQ(d.compteVente, "704000000");
    EXPECT_EQ(d.compteAchat, "");
    EXPECT_DOUBLE_EQ(d.prix.Fg, 5);
    EXPECT_DOUBLE_EQ(d.prix.coef, 1.1235);
    EXPECT_EQ(d.unite, "U");
    // VAT code 1 does have a labour account, 704200000, but the table of accounts per code is left
    // unfilled here.
    EXPECT_EQ(d.comptesVente[1], "");
}

} // namespace
