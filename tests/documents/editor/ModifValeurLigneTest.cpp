/*
 * Changes single cells through ModifValeurLigne() and ValideCellule() and follows the effect on
 * the rest of the document. An accepted value reworks its line, then the work around it, and moves
 * the section by the difference, so the totals must be consistent beforehand; tests get there with
 * recomputeWholeBody() or by storing ready sums. Refusals are observed through MessageRecorder and
 * must leave the lines untouched. The main fixture looks lines up by stored id, as loading can add
 * lines and shift the numbers.
 */
#include "BodyFixture.h"

#include "core/format/Arrondit.h"
#include "documents/editor/BodyRecompute.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/editor/ValideCellule.h"

using namespace body;

namespace {

class ModifValeurLigneTest : public BodyFixture {
protected:
    // Derives the prices from deb so that they agree with one another: Pr is deb × 1.1 and Pv is
    // deb × 1.32, rounded to cents. A deb of 10 gives 11 and 13.20. The coefficient is 1.1 × 1.2,
    // so it must follow if Fg or Ben is changed here.
    static LigneDocument priced(QChar type, qint32 id, double qte, double deb, quint8 nivOuv = 0)
    {
        LigneDocument l = line(type, id, QStringLiteral("L%1").arg(id), nivOuv);
        l.Qte = qte;
        l.Prix.Deb = deb;
        l.Prix.Fg = 10;
        l.Prix.Pr = Arrondit(deb * 1.1, 2);
        l.Prix.Ben = 20;
        l.Prix.coef = 1.32;
        l.Prix.Pv = Arrondit(deb * 1.32, 2);
        l.Prix.PvNet = l.Prix.Pv;
        return l;
    }
    static LigneDocument section(qint32 id)
    {
        LigneDocument t = line(kSection, id, QStringLiteral("Gros oeuvre"));
        t.Qte = 1;
        return t;
    }

    // Returns 0 when no line has the id, which cannot be mistaken for a line since they count from
    // 1.
    int lineOf(const LineStore& s, qint32 id) const
    {
        for (int i = 1; i <= s.count(); ++i)
            if (s.line(i).NumBuf == id)
                return i;
        return 0;
    }
};

TEST_F(ModifValeurLigneTest, AChangedComponentCarriesIntoItsWorkAndSection)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    // Section: a work of 2 × (brick 10 + labour 20) and a loose supply of 3 × 5.
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {section(1), priced(kWork, 2, 2, 30, 1), priced(u'F', 3, 1, 10, 1), priced(u'M', 4, 1, 20, 1),
              priced(u'F', 5, 3, 5)});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    // As a save leaves it: the section holds the sums of its lines, which
    // a change then moves by its difference.
    recomputeWholeBody(*corps);
    LineStore& s = corps->store();
    const int brique = lineOf(s, 3);
    ASSERT_GT(brique, 0);

    // Column 5 is Deb. Going from 10 to 15 takes the work from 30 to 35, and the section, which
    // counts the work twice, from 75 to 85.
    ASSERT_TRUE(ModifValeurLigne(*corps, brique, 5, 15.0));
    EXPECT_TRUE(corps->modified());
    const LinePrices& ouvrage = s.line(lineOf(s, 2)).Prix;
    EXPECT_DOUBLE_EQ(ouvrage.Deb, 35);
    EXPECT_DOUBLE_EQ(ouvrage.Pr, 38.5);
    // The work's price is the sum of its components, 15 × 1.32 and 20 × 1.32, or 46.20. The
    // section then holds 2 × 46.20 + 3 × 6.60 = 112.20.
    EXPECT_DOUBLE_EQ(ouvrage.Pv, 19.8 + 26.4);
    const LinePrices& tranche = s.line(lineOf(s, 1)).Prix;
    EXPECT_DOUBLE_EQ(tranche.Deb, 2 * 35 + 3 * 5);
    EXPECT_DOUBLE_EQ(tranche.Pv, 2 * 46.2 + 3 * 6.6);
}

TEST_F(ModifValeurLigneTest, InAEuroDocumentBlocksSumTheEuroPricesOnce)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", true}});
    // Takes the Pv set by priced() as the euro price and replaces it with the franc amount, so it
    // has to be applied after priced(), and once.
    auto euros = [](LigneDocument l) {
        l.Prix.PvEuro = l.Prix.Pv;
        l.Prix.Pv = Arrondit(l.Prix.PvEuro * 6.55957, 2);
        return l;
    };
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {section(1), euros(priced(kWork, 2, 1, 30, 1)), euros(priced(u'F', 3, 1, 10, 1)),
              euros(priced(u'M', 4, 1, 20, 1)), euros(priced(u'F', 5, 3, 5))});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    ASSERT_TRUE(corps->dossierEuro());
    LineStore& s = corps->store();
    recomputeWholeBody(*corps);
    const LinePrices& ouvrage = s.line(lineOf(s, 2)).Prix;
    EXPECT_DOUBLE_EQ(ouvrage.PvEuro, 13.2 + 26.4);
    EXPECT_DOUBLE_EQ(ouvrage.Pv, Arrondit(39.6 * 6.55957, 2));
    const LinePrices& tranche = s.line(lineOf(s, 1)).Prix;
    EXPECT_DOUBLE_EQ(tranche.PvEuro, 39.6 + 3 * 6.6);
    // 59.40 × 6.55957 gives 389.64. Adding franc amounts already rounded, 259.76 + 3 × 43.29,
    // would give 389.63.
    EXPECT_DOUBLE_EQ(tranche.Pv, Arrondit(59.4 * 6.55957, 2)) << "the euro sum × the rate, once";

    // Column 14 is the quantity: going from 3 to 1 takes 2 × 6.60 off the section, leaving 46.20.
    ASSERT_TRUE(ModifValeurLigne(*corps, lineOf(s, 5), 14, 1.0));
    EXPECT_DOUBLE_EQ(s.line(lineOf(s, 1)).Prix.PvEuro, 39.6 + 6.6);
}

TEST_F(ModifValeurLigneTest, ARefusedValueLeavesTheDocumentAlone)
{
    // In place before the document opens, so the single title expected below also shows that
    // loading raised no message.
    MessageRecorder told;
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    // As a save leaves it: the section holds the sums of its line.
    LigneDocument tranche0 = section(1);
    tranche0.Prix.Deb = 10;
    tranche0.Prix.Pr = 11;
    tranche0.Prix.Pv = tranche0.Prix.PvNet = 13.2;
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {tranche0, priced(u'F', 2, 1, 10)});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    const int n = lineOf(s, 2);
    // A copy, not a reference: it must keep the values from before the attempt.
    const LigneDocument tranche = s.line(lineOf(s, 1));

    // Proposes 5 in column 7 for a line whose Deb is 10. The refusal has to come before anything
    // is written, so the line, its section and the modified flag are checked in turn.
    EXPECT_FALSE(ModifValeurLigne(*corps, n, 7, 5.0));
    EXPECT_EQ(told.titles, QStringList{QStringLiteral("Valeur incorrecte")});
    EXPECT_DOUBLE_EQ(s.line(n).Prix.Pr, 11);
    EXPECT_DOUBLE_EQ(s.line(lineOf(s, 1)).Prix.Pv, tranche.Prix.Pv);
    EXPECT_FALSE(corps->modified());
}

TEST_F(ModifValeurLigneTest, TheOutOfSectionRecordTakesChangesWithoutABlock)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {priced(u'F', 2, 1, 10)});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    const LigneDocument premiere = corps->store().line(1);
    // This constant addresses the record held apart from the numbered lines. Column 22 is Info.
    ASSERT_TRUE(ModifValeurLigne(*corps, kOutOfSectionLine, 22, QStringLiteral("Hors lot")));
    EXPECT_EQ(corps->store().outOfSection().Info, QStringLiteral("Hors lot"));
    EXPECT_TRUE(corps->store().line(1).Info.isEmpty()) << "never line 1 nor the whole document";
    EXPECT_DOUBLE_EQ(corps->store().line(1).Prix.Pv, premiere.Prix.Pv);
}

TEST_F(ModifValeurLigneTest, ProgressIsComparedWithTheSameLineOfThePreviousInvoice)
{
    // The apostrophe makes the lookup of the previous invoice cope with a quote inside the code.
    add(QStringLiteral("Facture"), {{"Code", "F'1"}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"FacPrec", "F'1"}});
    LigneDocument avant = priced(u'F', 7, 6, 10);
    avant.QteOrig = 10;
    avant.Avt = 60;
    avant.Unite = QStringLiteral("m2");
    LigneDocument maintenant = avant;
    maintenant.Qte = 7;
    maintenant.Avt = 70;
    // In F'1 the matching line comes second, after id 3, while in F2 it is first. Only a match by
    // id 7 finds the right one.
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F'1"), {priced(u'F', 3, 1, 1), avant});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F2"), {maintenant});
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F2"));
    const int n = lineOf(corps->store(), 7);

    MessageRecorder told;
    // The previous invoice stands at 60 % and 6 m2, so 50 % and a quantity of 5 would both go
    // backwards and are refused.
    EXPECT_FALSE(ModifValeurLigne(*corps, n, 25, 50.0));
    EXPECT_FALSE(ModifValeurLigne(*corps, n, 14, 5.0));
    ASSERT_EQ(told.texts.size(), 2);
    EXPECT_TRUE(told.texts[0].endsWith(QStringLiteral("précédente : 60,00 %")));
    EXPECT_TRUE(told.texts[1].endsWith(QStringLiteral("précédente : 6,00 m2")));
    EXPECT_DOUBLE_EQ(corps->store().line(n).Qte, 7);
    EXPECT_TRUE(ModifValeurLigne(*corps, n, 25, 80.0));
    // 80 % is taken of QteOrig, 10, and not of the 7 invoiced so far.
    EXPECT_DOUBLE_EQ(corps->store().line(n).Qte, 8);
}

// Progress typed on a section moves its lines, and the subtotal among them
// with them: 50 % of 2 × 13.20 is 13.20, not the 26.40 of the whole line.
TEST_F(ModifValeurLigneTest, ProgressTypedOnASectionReachesTheSubtotalAmongItsLines)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}});
    LigneDocument brique = priced(u'F', 2, 2, 10);
    LigneDocument enduit = priced(u'F', 3, 1, 20);
    // Both lines start fully invoiced, with their full quantity and price kept beside the current
    // ones for progress to be worked from.
    for (LigneDocument* l : {&brique, &enduit}) {
        l->QteOrig = l->Qte;
        l->PvOrig = l->Prix.Pv;
        l->Avt = 100;
    }
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F1"), {section(1), brique, enduit});
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    recomputeWholeBody(*corps);
    LineStore& s = corps->store();
    // The subtotal lands ahead of the line with id 3 and sums the one above it, 2 × 13.20.
    // Covering both lines would give 52.80.
    const int st = InsereSousTotal(s, lineOf(s, 3), recalculSettings(*corps));
    ASSERT_GT(st, 0);
    ASSERT_DOUBLE_EQ(s.line(st).Prix.PvNet, 26.4);

    ASSERT_TRUE(ModifValeurLigne(*corps, lineOf(s, 1), kProgressColumn, 50.0));
    EXPECT_DOUBLE_EQ(s.line(lineOf(s, 2)).Qte, 1);
    EXPECT_DOUBLE_EQ(s.line(st).Prix.PvNet, 13.2);
    // Half of each line, 13.20 twice. The subtotal is not added in, or the section would reach
    // 39.60.
    EXPECT_DOUBLE_EQ(s.line(lineOf(s, 1)).Prix.PvNet, 13.2 + 13.2);
}

TEST_F(ModifValeurLigneTest, AReferenceWithAQuoteListsOnlyItsOwnPurchasePrices)
{
    // Two prices for each of three references. The other two resemble the one searched for: one
    // stops where its quote begins, the other contains several quotes. The filter must treat the
    // quote as part of the value to tell them apart.
    for (const char* code : {"A'B", "A", "A' OR '1'='1"})
        for (int numero : {1, 2})
            add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", QString::fromUtf8(code)}, {"NumPA", numero}});
    const QString reference = QStringLiteral("A'B");
    auto rs = base->OpenRecordset(QStringLiteral("SELECT ElementPrixAchat.CodeElem FROM ElementPrixAchat WHERE ")
                                      + purchasePriceFilter(reference),
                                  dao::dbOpenSnapshot);
    int lignes = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        EXPECT_EQ(rs->Fields(0).Value().toString(), reference);
        ++lignes;
    }
    // The count matters as much as the comparison in the loop, which an empty result would pass
    // without checking anything.
    EXPECT_EQ(lignes, 2);
}

} // namespace

namespace {

class ModifValeurLigneValidationTest : public BodyFixture {};

TEST_F(ModifValeurLigneValidationTest, ReferencesAndSubcontractorsAreCheckedBeforeTheCursorLeaves)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    // Articles and works live in separate tables, and the table where a reference is found decides
    // the type the line takes.
    add(QStringLiteral("ElementArt"), {{"Code", "MO1"}, {"Type", "M"}});
    add(QStringLiteral("ElementOuv"), {{"Code", "MUR"}});
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Plomberie"));
    tranche.FourSsTrait = QStringLiteral("ST01");
    LigneDocument pose = line(u'M', 2, QStringLiteral("Pose"));
    pose.CodeElem = QStringLiteral("POSE");
    pose.FourSsTrait = QStringLiteral("ST01");
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {tranche, pose, line(u' ', 3, QStringLiteral("Note"))});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();

    MessageRecorder told;
    EXPECT_FALSE(ValideCellule(*corps, 2, 1, QString())) << "a line with a reference is deleted by F10 only";
    EXPECT_EQ(told.texts.value(0), QStringLiteral("Utilisez la touche F10 pour supprimer cette ligne."));
    EXPECT_FALSE(ValideCellule(*corps, 2, 20, QStringLiteral("ST02")));
    EXPECT_EQ(told.titles.value(1), QStringLiteral("Sous-traitant"));
    EXPECT_EQ(s.line(2).FourSsTrait, QStringLiteral("ST01"));
    add(QStringLiteral("Fournisseur"), {{"Code", "ST02"}});
    EXPECT_TRUE(ValideCellule(*corps, 3, 20, QStringLiteral("ST02"))) << "a free line may name its own";
    EXPECT_EQ(s.line(3).FourSsTrait, QStringLiteral("ST02"));
    // Still the two refusals: the accepted entry raised no message.
    EXPECT_EQ(told.texts.size(), 2);

    EXPECT_TRUE(ValideCellule(*corps, 3, 1, QStringLiteral("MUR")));
    EXPECT_EQ(s.line(3).Type, kWork) << "found among the works";
    EXPECT_TRUE(ValideCellule(*corps, 2, 1, QStringLiteral("MO1")));
    EXPECT_EQ(s.line(2).CodeElem, QStringLiteral("MO1"));
    EXPECT_EQ(s.line(2).Type, QChar(u'M')) << "the article's own type";
}

} // namespace
