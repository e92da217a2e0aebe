/*
 * Feeds cells of an opened estimate with typed values and checks what reaches the line store. Each
 * test writes its reference records first, then opens the document through estimate(), then enters
 * values: ValideCellule takes the typed text and runs the column's checks, while ModifValeurLigne
 * is handed a value directly. Results are read back from the store, from the boxes caught by
 * MessageRecorder and from the hooks. The accounting link and the line change hooks outlive a
 * single call, so a test that fills them must see them emptied again.
 */
#include "BodyFixture.h"

#include "company/services/AccountingLink.h"
#include "core/format/Arrondit.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/SupplierStep.h"
#include "documents/editor/ValideCellule.h"

#include <cmath>

using namespace body;

namespace {

class CellChecksTest : public BodyFixture {
protected:
    // The hooks set on the accounting link capture local variables of the test that set them. They
    // are dropped here, even after a failed ASSERT has left the test early, so that no later test
    // calls into variables that are gone.
    void TearDown() override
    {
        resetAccountingLink();
        BodyFixture::TearDown();
    }
    // Builds a line whose prices agree with each other, so that a later recalculation starts from
    // a coherent state. With deb 10 and overheads of 10 %, Pr is 11; a profit of 20 % on top gives
    // Pv 13.2, which is the same as 10 times the coefficient 1.32. The label is "L" followed by
    // the id, and the accounting test relies on it.
    static LigneDocument priced(QChar type, qint32 id, double deb, const QString& code = QString(), quint8 nivOuv = 0)
    {
        LigneDocument l = line(type, id, QStringLiteral("L%1").arg(id), nivOuv);
        l.CodeElem = code;
        l.Qte = 1;
        l.Prix.Deb = deb;
        l.Prix.Fg = 10;
        l.Prix.Pr = Arrondit(deb * 1.1, 2);
        l.Prix.Ben = 20;
        l.Prix.coef = 1.32;
        l.Prix.Pv = Arrondit(deb * 1.32, 2);
        l.Prix.PvNet = l.Prix.Pv;
        return l;
    }
    // Stores header D1 and its lines, then opens the document from the database. The code is
    // fixed, so a test that calls this more than once has to delete the earlier rows first.
    // DossierEuro is false, which makes it a document in francs.
    std::unique_ptr<BodyDocument> estimate(const std::vector<LigneDocument>& lignes)
    {
        add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), lignes);
        return open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    }
};

TEST_F(CellChecksTest, ANewVatCodeGivesTheLineTheSalesAccountOfThatCode)
{
    add(QStringLiteral("Tva"), {{"Code", 2}, {"Taux", 5.5}, {"CompteVenteF", "70612"}});
    add(QStringLiteral("ElementArt"), {{"Code", "BRI"}, {"Type", "F"}, {"CodeTva", 1}, {"CompteVenteTva2", "70622"}});
    LigneDocument libre = priced(u' ', 2, 10);
    // Starting from a filled account shows that the change of VAT code replaces it and does not
    // merely fill an empty one.
    libre.Compte = QStringLiteral("70000");
    const auto corps = estimate({priced(u'F', 1, 10, QStringLiteral("BRI")), libre});

    ASSERT_TRUE(ModifValeurLigne(*corps, 1, 19, 2));
    EXPECT_EQ(corps->store().line(1).Tva, 2);
    EXPECT_EQ(corps->store().line(1).Compte, QStringLiteral("70622")) << "the article's own account for the code";
    ASSERT_TRUE(ModifValeurLigne(*corps, 2, 19, 2));
    EXPECT_EQ(corps->store().line(2).Compte, QStringLiteral("70612")) << "without reference: the supply account";
}

TEST_F(CellChecksTest, AnAccountUnknownToTheAccountingProgramIsRefused)
{
    const auto corps = estimate({priced(u'F', 1, 10, QStringLiteral("BRI"))});
    QStringList asked;
    accountingLink().programLinked = [] { return true; };
    // Notes each question as account/label and accepts 706 alone, so the test can check both the
    // answer obeyed and what was asked.
    accountingLink().checkAccount = [&](QObject*, const QString& compte, const QString& libelle) {
        asked << compte + QLatin1Char('/') + libelle;
        return compte == QLatin1String("706");
    };
    EXPECT_FALSE(ValideCellule(*corps, 1, 21, QStringLiteral("999")));
    EXPECT_TRUE(corps->store().line(1).Compte.isEmpty());
    EXPECT_TRUE(ValideCellule(*corps, 1, 21, QStringLiteral("706")));
    EXPECT_EQ(corps->store().line(1).Compte, QStringLiteral("706"));
    // One entry per typed value, in order: a refused account is asked about once, and the label
    // sent along is that of the edited line.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("999/L1"), QStringLiteral("706/L1")}));

    // The same 999 that was refused above now passes, which shows that the refusal came from the
    // link and not from the column itself.
    resetAccountingLink();
    EXPECT_TRUE(ValideCellule(*corps, 1, 21, QStringLiteral("999"))) << "without a link every account goes";
}

TEST_F(CellChecksTest, ASupplierMustExistAndBringsTheArticlesPurchasePrice)
{
    add(QStringLiteral("Fournisseur"), {{"Code", "FOU1"}});
    add(QStringLiteral("Fournisseur"), {{"Code", "FOU2"}});
    // Only FOU1 has a purchase price for BRI. FOU2 exists as a supplier but has no price, which is
    // a different case from the unknown NOPE.
    add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "BRI"}, {"NumPA", 1}, {"CodeFour", "FOU1"}, {"PaNet", 8.0}});
    const auto corps = estimate({priced(u'F', 1, 10, QStringLiteral("BRI")), priced(u'M', 2, 20, QStringLiteral("MO"))});
    LineStore& s = corps->store();
    MessageRecorder told(2); // "-&Annuler" when asked

    EXPECT_FALSE(ValideCellule(*corps, 1, 20, QStringLiteral("NOPE")));
    EXPECT_TRUE(told.texts.isEmpty()) << "the record check says it itself";
    EXPECT_TRUE(s.line(1).FourSsTrait.isEmpty());

    ASSERT_TRUE(ValideCellule(*corps, 1, 20, QStringLiteral("FOU1")));
    EXPECT_EQ(s.line(1).FourSsTrait, QStringLiteral("FOU1"));
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Deb, 8) << "the supplier's price is the new cost";
    // The cost price is worked out again from the new cost with the line's 10 % overheads: 8 * 1.1
    // = 8.8.
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Pr, 8.8);

    // FOU2 passes the existence check, but the missing price raises a question. The recorder
    // answers it with the cancel button, so the entry is refused and FOU1 stays.
    EXPECT_FALSE(ValideCellule(*corps, 1, 20, QStringLiteral("FOU2")));
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_EQ(told.texts[0], QStringLiteral("Aucun tarif de cet article n'a\nété défini pour ce fournisseur."));
    EXPECT_EQ(s.line(1).FourSsTrait, QStringLiteral("FOU1"));

    EXPECT_TRUE(SetFourSsTrait(*corps, 0, QStringLiteral("NOPE"), 2)) << "labour has no supplier to check";
    EXPECT_TRUE(ValideCellule(*corps, 1, 20, QString())) << "an empty code is no supplier";
}

TEST_F(CellChecksTest, AWorkCodeIsCheckedAgainstTheNestingRules)
{
    add(QStringLiteral("ElementOuv"), {{"Code", "MUR"}});
    add(QStringLiteral("ElementOuv"), {{"Code", "LOT"}});
    add(QStringLiteral("ElementOuv"), {{"Code", "SOUS"}});
    add(QStringLiteral("ElementCompo"), {{"CodeOuv", "LOT"}, {"NumLig", 1}, {"CodeCompo", "SOUS"}});
    add(QStringLiteral("ElementArt"), {{"Code", "BRI"}, {"Type", "F"}});
    const auto corps = estimate({priced(kWork, 1, 10, QStringLiteral("W"), 1), priced(u'F', 2, 10, QStringLiteral("BRI"), 1),
                                 priced(kSubWork, 3, 10, QStringLiteral("S"), 2),
                                 priced(u'F', 4, 10, QStringLiteral("BRI"), 2), priced(u'F', 5, 10, QStringLiteral("BRI"))});
    const QString dansSousOuvrage =
        QStringLiteral("Vous ne pouvez pas intégrer un ouvrage\nà l'intérieur d'un sous-ouvrage !");
    const QString contientOuvrage = QStringLiteral("L'ouvrage 'LOT' contient déjà un ouvrage !\n\nUn ouvrage ne peut "
                                                   "contenir un ouvrage\nqui contient lui-même un ouvrage.");
    struct Case {
        int ligne;
        const char* code;
        bool accepted;
        QString message;
    };
    // The cases share one document, so their order matters. The refused entries come first, while
    // the lines still have their original types, and the entry that replaces the enclosing work
    // comes last.
    const Case cases[] = {
        {4, "MUR", false, dansSousOuvrage},  // a component of a sub-work
        {2, "LOT", false, contientOuvrage},  // a component: LOT would become a sub-work
        {3, "LOT", false, contientOuvrage},  // the sub-work itself
        {2, "MUR", true, {}},
        {5, "LOT", true, {}},                // in the open
        {1, "LOT", true, {}},                // over a work
    };
    for (const Case& c : cases) {
        MessageRecorder told;
        EXPECT_EQ(ValideCellule(*corps, c.ligne, 1, QString::fromUtf8(c.code)), c.accepted) << c.ligne << c.code;
        // value(0) yields an empty string when no box was shown, which matches the empty message
        // of the accepted cases; a plain index would fail there.
        EXPECT_EQ(told.texts.value(0), c.message) << c.ligne << c.code;
    }
}

TEST_F(CellChecksTest, ATypedNumberRenumbersTheFollowingLines)
{
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Lot"));
    tranche.Qte = 1;
    // This line has neither quantity nor price, so it gets no number until the end of the test.
    // The hidden line below has figures but stays without a number throughout.
    LigneDocument sansChiffres = line(u' ', 4, QStringLiteral("Note"));
    LigneDocument cache = priced(u'F', 5, 10);
    cache.Drapeaux.NonEdit = true;
    LigneDocument tranche2 = line(kSection, 7, QStringLiteral("Lot 2"));
    tranche2.Qte = 1;
    const auto corps = estimate({tranche, priced(u'F', 2, 10), priced(kWork, 3, 10, QStringLiteral("W"), 1), sansChiffres,
                                 cache, priced(u'M', 6, 5), tranche2, priced(u'F', 8, 1)});
    LineStore& s = corps->store();
    ASSERT_TRUE(corps->settings().numerotation);
    RenumeroteLignes(s, 1, 0);
    // Reads the store afresh at each call, so the same lambda serves after every change.
    const auto numbers = [&] {
        QStringList n;
        for (int i = 1; i <= s.count(); ++i)
            n << s.line(i).Numerotation;
        return n;
    };
    EXPECT_EQ(numbers(), (QStringList{"1", "1.1", "1.2", "", "", "1.3", "2", "2.1"}));

    // The typed number becomes the new starting point inside its section: 1.7 is followed by 1.8
    // and 1.9, the unnumbered lines are skipped, and section 2 is left alone.
    ASSERT_TRUE(ValideCellule(*corps, 2, 2, QStringLiteral("1.7")));
    EXPECT_EQ(numbers(), (QStringList{"1", "1.7", "1.8", "", "", "1.9", "2", "2.1"}));
    // A new section number reaches further. Its lines restart under the new prefix, so the 1.7
    // typed before becomes A.1, and the next section continues the series with B.
    ASSERT_TRUE(ValideCellule(*corps, 1, 2, QStringLiteral("A")));
    EXPECT_EQ(numbers(), (QStringList{"A", "A.1", "A.2", "", "", "A.3", "B", "B.1"}));

    // A free line that gains figures takes its number.
    ASSERT_TRUE(ModifValeurLigne(*corps, 4, 14, 2.0));
    EXPECT_EQ(numbers(), (QStringList{"A", "A.1", "A.2", "A.3", "", "A.4", "B", "B.1"}));
}

TEST_F(CellChecksTest, ASideFormHandsBackALineAndItsWorkFollows)
{
    const auto corps = estimate({priced(kWork, 1, 10, QStringLiteral("W"), 1), priced(u'F', 2, 10, QStringLiteral("B"), 1)});
    LineStore& s = corps->store();
    std::vector<int> shown;
    // The hook writes into the local vector, and TearDown above does not clear this one, so it is
    // removed right after the call. Nothing between the two may leave the test early.
    lineChangeHooks().majInfos = [&](BodyDocument&, int ligne) { shown.push_back(ligne); };
    LigneDocument changee = s.line(2);
    changee.Prix.Deb = 20;
    changee.Prix.Pr = 22;
    changee.Prix.Pv = 26.4;
    // A wrong identity is planted in the block handed back, to show that it is not copied into the
    // stored line.
    changee.NumBuf = 99;
    EXPECT_TRUE(MajBlocExterne(*corps, 2, changee, true));
    lineChangeHooks().majInfos = nullptr;
    EXPECT_EQ(s.line(2).NumBuf, 2) << "the line keeps its identity";
    // The component has quantity 1, so the work takes its new unit prices as they are: 20 for the
    // cost and 26.4 for the sale price.
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Deb, 20);
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Pv, 26.4);
    EXPECT_TRUE(corps->modified());
    EXPECT_EQ(shown, std::vector<int>{2});
    // Two ways to be refused: no block handed back, and a line number past the two lines of the
    // document.
    EXPECT_FALSE(MajBlocExterne(*corps, 2, std::nullopt, false));
    EXPECT_FALSE(MajBlocExterne(*corps, 9, changee, true));
}

} // namespace

// A value that never went through the cell's entry control is held to the
// column's format all the same: nothing past its bounds, no infinity.
TEST_F(CellChecksTest, ANumberPastTheColumnsFormatIsRefusedWithItsMessage)
{
    struct Case {
        int colonne;
        const char* texte;
        bool accepted;
    };
    const Case cases[] = {
        {14, "1e308", false},     // quantity: would be stored as infinity
        {14, "1234567", false},   // past the six digits of "6.Q"
        {5, "-5", false},         // cost: ">0"
        {5, "123456789", false},  // past the eight digits of "8.P"
        {14, "12,5", true},
        {14, "-3", true},         // a negative quantity is allowed
        {5, "", true},            // blank is zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colonne) + " " + c.texte);
        // Each case opens D1 from scratch, so the rows of the previous one have to go before
        // estimate() adds them again.
        base->Execute(QStringLiteral("DELETE FROM DevisLigne"));
        base->Execute(QStringLiteral("DELETE FROM Devis"));
        const auto corps = estimate({priced(u'F', 1, 10)});
        // Clears the flag so that the check at the end speaks of this entry alone.
        corps->setModified(false);
        // A copy, not a reference: it has to keep the values from before the entry for the
        // comparison below.
        const LigneDocument avant = corps->store().line(1);
        MessageRecorder m;
        EXPECT_EQ(ValideCellule(*corps, 1, c.colonne, QString::fromLatin1(c.texte)), c.accepted);
        const LigneDocument& l = corps->store().line(1);
        EXPECT_TRUE(std::isfinite(l.Qte) && std::isfinite(l.Prix.Deb) && std::isfinite(l.Prix.PvNet));
        if (c.accepted) {
            EXPECT_EQ(m.texts, QStringList());
            continue;
        }
        ASSERT_EQ(m.texts.size(), 1);
        // Only the start of the message is compared, because the bounds that follow depend on the
        // column.
        EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Vous devez saisir une valeur\ncomprise entre ")))
            << m.texts[0].toStdString();
        EXPECT_EQ(m.titles[0], QStringLiteral("Erreur de saisie"));
        EXPECT_EQ(l.Qte, avant.Qte);
        EXPECT_EQ(l.Prix.Deb, avant.Prix.Deb);
        EXPECT_FALSE(corps->modified());
    }
}
