/*
 * Tests how works and articles from the library enter a document, and how a price typed afterwards
 * spreads through it. SetUp fills the library tables and loads the company settings; document()
 * stores a short estimate and opens it. A test then types a code through ValideCellule, or makes
 * an empty line with OpereLigne, reads its surroundings with contextAt and calls InsereArticle or
 * InsereOuvrage. The expected prices depend on the calculation mode: under S a work sums the sale
 * prices of its components, under D its price is built from cost and rates.
 */
#include "BodyFixture.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "documents/editor/LibraryInsertion.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/ScriptedSurvey.h"
#include "documents/editor/ValideCellule.h"
#include "documents/editor/WorkNesting.h"

using namespace body;

namespace {

// A library: the wall MUR holds a brick, labour and the sub-work ENDUIT,
// which holds plaster; SIMPLE holds labour only.
class LibraryInsertionTest : public BodyFixture {
protected:
    LibraryInsertionTest() : BodyFixture({"DefSte"}) {}

    void SetUp() override
    {
        BodyFixture::SetUp();
        // The company's 7 % overheads on labour and 3 % profit differ from the rates of the
        // articles and of MUR, so a price shows which rates were used.
        add(QStringLiteral("DefSte"), {{"RS", "Moreau"},
                                      {"FgF", 5.0},
                                      {"FgMO", 7.0},
                                      {"Ben", 3.0},
                                      {"DecQte", 2},
                                      {"DecPU", 2},
                                      {"DecPTot", 2},
                                      {"DossierEuro", false}});
        mode(QStringLiteral("S"));
        // The sale prices fit the cost and rates: 10 × 1.1 × 1.2 = 13.20, and likewise 26.40 and
        // 6.60 from costs of 20 and 5. The brick's designation is long enough to be cut over two
        // display lines, which later tests rely on.
        article("BRI", "F", 10, 10, 20, 13.2, QStringLiteral("Brique pleine rouge de parement"));
        article("MO", "M", 20, 10, 20, 26.4, QStringLiteral("Main d'oeuvre"));
        article("PLA", "F", 5, 10, 20, 6.6, QStringLiteral("Plâtre"));
        add(QStringLiteral("ElementOuv"),
            {{"Code", "MUR"}, {"libellestd", "Mur"}, {"FgF", 10.0}, {"FgMO", 20.0}, {"Ben", 10.0}, {"CodeTva", 1}});
        add(QStringLiteral("ElementOuv"), {{"Code", "ENDUIT"}, {"libellestd", "Enduit"}, {"CodeTva", 1}});
        add(QStringLiteral("ElementOuv"), {{"Code", "SIMPLE"}, {"libellestd", "Simple"}, {"CodeTva", 1}});
        compo("MUR", 1, "BRI", 2);
        compo("MUR", 2, "MO", 1);
        compo("MUR", 3, "ENDUIT", 3);
        compo("ENDUIT", 1, "PLA", 1);
        compo("SIMPLE", 1, "MO", 2);
        add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    }
    void TearDown() override
    {
        // The settings are shared by the process, so they are reset here; otherwise the next test
        // could start with this one's mode and rate.
        resetCompanyParameters();
        BodyFixture::TearDown();
    }

    // Switches the calculation mode for works. Changing the row is not enough: the settings have
    // to be loaded from it again, so the DefSte row must exist, and the euro rate is set after
    // that load.
    void mode(const QString& m)
    {
        base->Execute(QStringLiteral("UPDATE DefSte SET ModeCalcPVOuv = '%1'").arg(m));
        ChargeParametresSociete();
        documentSettings().TauxEuro = 6.55957;
    }
    void article(const char* code, const char* type, double pa, double fg, double ben, double pv, const QString& libelle)
    {
        add(QStringLiteral("ElementArt"), {{"Code", code},
                                          {"Type", type},
                                          {"PA", pa},
                                          {"Fg", fg},
                                          {"Ben", ben},
                                          {"coef", (1 + fg / 100) * (1 + ben / 100)},
                                          {"Pv", pv},
                                          {"CodeTva", 1},
                                          {"Unite", "U"},
                                          {"libellestd", libelle}});
    }
    void compo(const char* ouvrage, int numero, const char* code, double quantite)
    {
        add(QStringLiteral("ElementCompo"),
            {{"CodeOuv", ouvrage}, {"NumLig", numero}, {"CodeCompo", code}, {"Quantite", quantite}});
    }
    // A document: section, the work SIMPLE with its labour, a note.
    std::unique_ptr<BodyDocument> document()
    {
        LigneDocument tranche = line(kSection, 1, QStringLiteral("Gros oeuvre"));
        tranche.Qte = 1;
        LigneDocument ouvrage = line(kWork, 2, QStringLiteral("Ancien"), 1);
        ouvrage.CodeElem = QStringLiteral("SIMPLE");
        ouvrage.Qte = 1;
        LigneDocument mo = line(u'M', 3, QStringLiteral("Pose"), 1);
        mo.CodeElem = QStringLiteral("MO");
        mo.Qte = 2;
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
                 {tranche, ouvrage, mo, line(u' ', 4, QStringLiteral("Note"))});
        return open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    }
    // Sums up the store as type and nesting level, line by line. A free line has a blank type,
    // hence the two blanks before the last 0 in the expected text.
    static QString shape(const LineStore& s)
    {
        QString t;
        for (int i = 1; i <= s.count(); ++i)
            t += s.line(i).Type + QString::number(s.line(i).NivOuv) + QLatin1Char(' ');
        return t.trimmed();
    }
    static int find(const LineStore& s, const QString& code)
    {
        for (int i = 1; i <= s.count(); ++i)
            if (s.line(i).CodeElem == code)
                return i;
        return 0;
    }
};

TEST_F(LibraryInsertionTest, WorksNestOneLevelAndEachRefusalSaysWhy)
{
    // `niveau` and `type` describe the line at the place of insertion. Level 1 on a work line
    // still counts as outside, since the new lines go before that work; level 1 on a supply is
    // inside it.
    struct Case {
        const char* name;
        int niveau;
        QChar type;
        const char* code;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {"a work holding a work, in the open", 0, u' ', "MUR", true, ""},
        {"a work holding a work, before a work line", 1, kWork, "MUR", true, ""},
        {"a work holding a work, inside a work", 1, u'F', "MUR", false, "contient déjà un ouvrage"},
        {"a plain work inside a work", 1, u'F', "SIMPLE", true, ""},
        {"a plain work inside a sub-work", 2, u'F', "SIMPLE", false, "à l'intérieur d'un sous-ouvrage"},
    };
    for (const Case& c : cases) {
        MessageRecorder told;
        EXPECT_EQ(PeutIntegrerOuvrage(*base, c.niveau, c.type, QString::fromLatin1(c.code)), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(told.texts.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(told.texts.size(), 1) << c.name;
            EXPECT_TRUE(told.texts[0].contains(QString::fromUtf8(c.message))) << c.name << told.texts[0].toStdString();
            EXPECT_EQ(told.titles[0], QStringLiteral("Intégration impossible")) << c.name;
        }
    }
}

TEST_F(LibraryInsertionTest, TypingAWorkOverAWorkReplacesItAndItsContentsAtTheSameLevel)
{
    const auto corps = document();
    LineStore& s = corps->store();
    ASSERT_EQ(shape(s), QStringLiteral("T0 O1 M1  0"));

    MessageRecorder told;
    ASSERT_TRUE(ValideCellule(*corps, 2, 1, QStringLiteral("MUR")));
    EXPECT_TRUE(told.texts.isEmpty());
    // MUR, brick (cut over two display lines), labour, sub-work ENDUIT and its plaster; the note stays.
    EXPECT_EQ(shape(s), QStringLiteral("T0 O1 F1 E1 M1 o2 F2  0"));
    EXPECT_EQ(s.line(2).CodeElem, QStringLiteral("MUR"));
    EXPECT_EQ(s.line(6).CodeElem, QStringLiteral("ENDUIT"));
    EXPECT_DOUBLE_EQ(s.line(6).Qte, 3);
    EXPECT_EQ(s.line(8).Libelle, QStringLiteral("Note"));
    EXPECT_EQ(find(s, QStringLiteral("SIMPLE")), 0);
    // Mode "S": MUR = 2 × 13.2 + 26.4 + 3 × 6.6.
    EXPECT_DOUBLE_EQ(s.line(2).Prix.Pv, 26.4 + 26.4 + 19.8);
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Pv, s.line(2).Prix.Pv) << "the section follows";
    EXPECT_TRUE(corps->modified());
    s.checkInvariants();

    // MUR holds ENDUIT, so it would nest too deep here; the refusal must leave the lines as they
    // were.
    EXPECT_FALSE(ValideCellule(*corps, 5, 1, QStringLiteral("MUR"))) << "a labour line inside MUR";
    EXPECT_EQ(told.titles.value(0), QStringLiteral("Intégration impossible"));
    EXPECT_EQ(shape(s), QStringLiteral("T0 O1 F1 E1 M1 o2 F2  0"));
}

TEST_F(LibraryInsertionTest, ASalePriceTypedOnAWorkInModeDMovesItsProfitRate)
{
    mode(QStringLiteral("D"));
    const auto corps = document();
    LineStore& s = corps->store();
    ASSERT_TRUE(ValideCellule(*corps, 2, 1, QStringLiteral("MUR")));
    const int mur = find(s, QStringLiteral("MUR"));
    const int brique = find(s, QStringLiteral("BRI"));
    // Supplies 2 × 10 + 3 × 5 at 10 %, labour 20 at 20 %, profit 10 %.
    EXPECT_DOUBLE_EQ(s.line(mur).Prix.Deb, 55);
    EXPECT_DOUBLE_EQ(s.line(mur).Prix.Pr, 38.5 + 24);
    EXPECT_DOUBLE_EQ(s.line(mur).Prix.Pv, 68.75);
    EXPECT_DOUBLE_EQ(s.line(brique).Prix.Fg, 10) << "the work's rate for supplies";
    // The brick's own profit rate in the library is 20 %, so the 10 % found here is the one of
    // MUR.
    EXPECT_DOUBLE_EQ(s.line(brique).Prix.Ben, 10);

    MessageRecorder told;
    // The cost with overheads stays, so the rate absorbs the change: 75 / 62.50 = 1.2, a profit of
    // 20 %. The section has quantity 1 and shows the same 75.
    ASSERT_TRUE(ModifValeurLigne(*corps, mur, 10, 75.0));
    EXPECT_DOUBLE_EQ(s.line(mur).Prix.Pv, 75);
    EXPECT_DOUBLE_EQ(s.line(mur).Prix.Pr, 62.5);
    EXPECT_DOUBLE_EQ(s.line(mur).Prix.Ben, 20);
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Pv, 75);
}

TEST_F(LibraryInsertionTest, ASalePriceTypedOnAWorkInModeSMovesItsComponents)
{
    const auto corps = document();
    LineStore& s = corps->store();
    // Typing the code again replaces the stored lines by fresh ones from the library: 2 × 26.40 =
    // 52.80.
    ASSERT_TRUE(ValideCellule(*corps, 2, 1, QStringLiteral("SIMPLE")));
    const int simple = find(s, QStringLiteral("SIMPLE"));
    const int mo = find(s, QStringLiteral("MO"));
    ASSERT_DOUBLE_EQ(s.line(simple).Prix.Pv, 52.8);

    // The work's price is the sum of its components, so the new one is carried down: 60 over 2
    // units of labour is 30.
    ASSERT_TRUE(ModifValeurLigne(*corps, simple, 10, 60.0));
    EXPECT_DOUBLE_EQ(s.line(simple).Prix.Pv, 60);
    EXPECT_DOUBLE_EQ(s.line(mo).Prix.Pv, 30);
    MessageRecorder told;
    // 30 over 2 units would be 15, under the labour's cost of 20.
    ASSERT_TRUE(ModifValeurLigne(*corps, simple, 10, 30.0)); // below the cost, confirmed
    EXPECT_GE(s.line(mo).Prix.Pv, s.line(mo).Prix.Deb);
}

TEST_F(LibraryInsertionTest, AnArticleTakesItsCostInTheDocumentsCurrency)
{
    // Set directly rather than through the row: the library's cost of 5 and price of 6.60 now read
    // as euros, while D1 stays in francs.
    documentSettings().DossierEuro = true; // the company keeps euros
    const auto corps = document();
    LineStore& s = corps->store();
    ASSERT_FALSE(corps->dossierEuro());
    // An empty line must be made first: the insertion fills it, and contextAt describes the place
    // where it stands.
    const int place = s.OpereLigne(kInsertBefore, 4);
    const InsertionResult r = InsereArticle(*corps, place, QStringLiteral("PLA"), contextAt(*corps, place));
    ASSERT_TRUE(r.found);
    const LigneDocument& l = s.line(place);
    EXPECT_DOUBLE_EQ(l.Prix.Deb, 32.8) << "5 € × 6.55957";
    EXPECT_DOUBLE_EQ(l.Prix.PvEuro, 6.6);
    // The price is converted by itself, 6.60 × 6.55957 = 43.29, while Pr builds on the converted
    // cost: 32.80 × 1.1 = 36.08.
    EXPECT_DOUBLE_EQ(l.Prix.Pv, 43.29);
    EXPECT_DOUBLE_EQ(l.Prix.Pr, 36.08);
}

TEST_F(LibraryInsertionTest, AnArticleLineTakesItsDetailsFromTheLibrary)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"DossierEuro", false}});
    // NumPA picks the purchase price in use; the article is pointed at number 2, whose supplier
    // must end up on the line.
    add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "BRI"}, {"NumPA", 2}, {"CodeFour", "TUIL"}});
    base->Execute(QStringLiteral("UPDATE ElementArt SET NumPA = 2 WHERE Code = 'BRI'"));
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Gros oeuvre"));
    tranche.Qte = 1;
    tranche.Drapeaux.NonEdit = true;
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F1"), {tranche, line(u' ', 2)});
    // The third argument gives the VAT codes: here 2 for supplies and 3 for labour, in place of
    // the articles' own code 1.
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F1"), QStringLiteral("231"));
    LineStore& s = corps->store();
    const int place = s.OpereLigne(kInsertBefore, 2);
    InsertionContext c = contextAt(*corps, place);
    EXPECT_TRUE(c.nonEdit) << "the section's flag";
    const InsertionResult r = InsereArticle(*corps, place, QStringLiteral("BRI"), c);
    EXPECT_EQ(r.derniere, place + 1);
    EXPECT_EQ(r.visibles, 2);
    const LigneDocument& l = s.line(place);
    EXPECT_EQ(l.Type, QChar(u'F'));
    EXPECT_EQ(l.FourSsTrait, QStringLiteral("TUIL"));
    EXPECT_EQ(l.Tva, 2) << "the document's code for supplies";
    EXPECT_DOUBLE_EQ(l.Avt, 100);
    EXPECT_DOUBLE_EQ(l.Temps, 0);
    EXPECT_TRUE(l.Drapeaux.NonEdit);
    EXPECT_EQ(s.line(place + 1).Type, kText);
    EXPECT_TRUE(s.line(place + 1).Drapeaux.NonEdit);
    EXPECT_EQ(l.Libelle.trimmed() + QLatin1Char(' ') + s.line(place + 1).Libelle.trimmed(),
              QStringLiteral("Brique pleine rouge de parement"));

    // Inserted after `derniere`, not after `place`, which would split the brick from the rest of
    // its designation.
    const int mo = s.OpereLigne(kInsertAfter, r.derniere);
    InsereArticle(*corps, mo, QStringLiteral("MO"), contextAt(*corps, mo));
    EXPECT_DOUBLE_EQ(s.line(mo).Temps, 1);
    EXPECT_EQ(s.line(mo).Tva, 3);
    EXPECT_TRUE(s.line(mo).FourSsTrait.isEmpty());
    s.checkInvariants();
}

TEST_F(LibraryInsertionTest, AComponentInModeDWithoutWorkRatesTakesTheCompanyDefaults)
{
    mode(QStringLiteral("D"));
    const auto corps = document();
    LineStore& s = corps->store();
    const int place = s.OpereLigne(kInsertAfter, 3);
    s.at(place).NivOuv = 1;
    InsertionContext c = contextAt(*corps, place);
    ASSERT_EQ(c.niveau, 1);
    ASSERT_TRUE(c.ouvrage.has_value());
    // Labour at 20 with 7 % is 21.40, then 3 % gives 22.04; the article's own 10 % and 20 % play
    // no part.
    InsereArticle(*corps, place, QStringLiteral("MO"), c);
    EXPECT_DOUBLE_EQ(s.line(place).Prix.Fg, 7);
    EXPECT_DOUBLE_EQ(s.line(place).Prix.Ben, 3);
    EXPECT_DOUBLE_EQ(s.line(place).Prix.Pv, Arrondit(21.4 * 1.03, 2));
}

TEST_F(LibraryInsertionTest, ASubWorkWithASurveyTakesTheSurveysQuantity)
{
    const auto corps = document();
    ScriptedSurvey survey;
    corps->setSurvey(&survey);
    LineStore& s = corps->store();
    s.at(1).FormuleMetre = QStringLiteral("L=4");
    const int place = s.OpereLigne(kInsertAfter, 3);
    s.at(place).NivOuv = 1;
    InsertionContext c = contextAt(*corps, place);
    c.formuleMetre = QStringLiteral("L*2");
    ASSERT_TRUE(InsereOuvrage(*corps, place, QStringLiteral("ENDUIT"), c).found);
    const LigneDocument& sousOuvrage = s.line(place);
    EXPECT_EQ(sousOuvrage.Type, kSubWork);
    EXPECT_DOUBLE_EQ(sousOuvrage.Qte, 8) << "L from the section's survey, times 2";
    EXPECT_EQ(sousOuvrage.ResultatMetre, QStringLiteral("= 8"));
    EXPECT_TRUE(survey.calls.contains(QStringLiteral("Calcule L*2 1 1")));
    EXPECT_DOUBLE_EQ(sousOuvrage.Prix.Pv, 6.6);
    EXPECT_DOUBLE_EQ(s.line(2).Prix.Pv, Arrondit(2 * s.line(3).Prix.Pv + 8 * 6.6, 2))
        << "the work sums the sub-work for its quantity";
}

} // namespace
