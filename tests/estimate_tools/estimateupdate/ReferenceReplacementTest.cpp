/*
 * Checks the replacement of one article by another in the lines of estimates, from single line
 * rules up to whole runs with stored totals. run() hands the old code, the new code and the
 * keep-supplier choice to the replacement, answers its questions through a responder and returns
 * the report; tests then read lines and contents back from the base. One test skips the run and
 * gives a single line straight to remplaceLignes with its own rules, which isolates type, level
 * and settings. The closing test covers the checks made on the two chosen articles and the
 * confirmation texts.
 */
#include "QtPrinters.h"
#include "ReplacementFixture.h"
#include "ScriptedProgress.h"

#include "core/format/Arrondit.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "estimate_tools/estimateupdate/LibraryPrices.h"
#include "estimate_tools/estimateupdate/LineWalk.h"
#include "estimate_tools/estimateupdate/ReferenceReplacement.h"

#include <functional>

using namespace estimateupdate;

namespace {

// The three estimates of the fixture, in the order in which the report and the progress entries
// are expected.
const QStringList kTous{"D1", "D2", "D3"};

class ReferenceReplacementTest : public ReplacementTest {
protected:
    // With no answer set, questions get button 1. The recorded texts are not cleared between runs,
    // so a test that counts them after a second run has to clear them itself.
    Resultat run(const QString& ancien, const QString& nouveau, bool conserve = false, const QStringList& codes = kTous)
    {
        modal::ScopedResponder<messages::MessageRequest> responder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
        return remplaceReference(*base, {ancien, nouveau, conserve}, codes, progress);
    }

    ScriptedProgress progress;
    QStringList texts;
    QStringList titles;
    // Set directly by the tests. It receives the text of the question and returns the button
    // number, 1 or 2.
    std::function<int(const QString&)> answer;
};

TEST_F(ReferenceReplacementTest, ArticleLinesTakeTheNewArticleAndOtherLinesKeepTheCode)
{
    // Copies taken before the run of three lines the replacement must not touch: another article,
    // a free line and a work line.
    const LigneDocument briqueAvant = line("D3", 0);
    const LigneDocument libreAvant = line("D3", 2);
    const LigneDocument ouvrageAvant = line("D3", 3);
    const Resultat r = run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"));
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.actualises, 3);

    // Outside any work: the article's rates; its main supplier.
    const LigneDocument d2 = line("D2", 2);
    EXPECT_EQ(d2.CodeElem, QStringLiteral("CIMENT2"));
    EXPECT_EQ(d2.Libelle, QStringLiteral("Ciment prompt 25 kg"));
    EXPECT_EQ(d2.Type, QLatin1Char('F'));
    EXPECT_EQ(d2.Unite, QStringLiteral("SAC"));
    EXPECT_EQ(d2.Compte, QStringLiteral("706300"));
    EXPECT_EQ(d2.Tva, 1);
    EXPECT_EQ(d2.FourSsTrait, QStringLiteral("VICAT"));
    EXPECT_DOUBLE_EQ(d2.Prix.Deb, 12);
    // The rates of the new article are applied to its cost: Pr = 12 x 1.15 = 13.8, Pv = 13.8 x
    // 1.40 = 19.32, coefficient 19.32 / 12 = 1.61. In euros, 19.32 / 6.55957 rounds to 2.95.
    EXPECT_DOUBLE_EQ(d2.Prix.Fg, 15);
    EXPECT_DOUBLE_EQ(d2.Prix.Ben, 40);
    EXPECT_DOUBLE_EQ(d2.Prix.Pr, 13.8);
    EXPECT_DOUBLE_EQ(d2.Prix.Pv, 19.32);
    EXPECT_DOUBLE_EQ(d2.Prix.PvEuro, 2.95);
    EXPECT_DOUBLE_EQ(d2.Prix.PvNet, 19.32);
    EXPECT_DOUBLE_EQ(d2.Prix.coef, 1.61);
    EXPECT_EQ(line("D2", 3).FourSsTrait, QStringLiteral("VICAT"));

    // Inside a work: the line's own rates; the work follows.
    const LigneDocument d1 = line("D1", 3);
    EXPECT_EQ(d1.CodeElem, QStringLiteral("CIMENT2"));
    EXPECT_DOUBLE_EQ(d1.Prix.Deb, 12);
    // The line keeps its own 10 % and 36.3636 %, so the new cost gives 12 x 1.10 = 13.2 and then
    // 18. The sale price is thus still 1.5 times the cost, as the estimator had set it.
    EXPECT_DOUBLE_EQ(d1.Prix.Fg, 10);
    EXPECT_DOUBLE_EQ(d1.Prix.Ben, 36.3636);
    EXPECT_DOUBLE_EQ(d1.Prix.Pr, 13.2);
    EXPECT_DOUBLE_EQ(d1.Prix.Pv, 18);
    // The work line itself is not replaced, but its cost is computed again from the new component.
    EXPECT_DOUBLE_EQ(line("D1", 2).Prix.Deb, 24);

    // An estimate in euros of a franc company: the cost divided by the rate.
    const LinePrices euro = line("D3", 1).Prix;
    // Each amount is rounded before the next one uses it: 12 / 6.55957 gives 1.83, Pr 2.10, PvEuro
    // 2.94, and Pv 19.29 converted back from euros. The franc line above has 19.32, so the order
    // of the roundings shows in the result.
    EXPECT_DOUBLE_EQ(euro.Deb, 1.83);
    EXPECT_DOUBLE_EQ(euro.Pr, Arrondit(1.83 * 1.15, 2));
    EXPECT_DOUBLE_EQ(euro.PvEuro, Arrondit(euro.Pr * 1.4, 2));
    EXPECT_DOUBLE_EQ(euro.Pv, Arrondit(euro.PvEuro * 6.55957, 2));

    // The free line, the work line and the other articles are left alone.
    for (const auto& [avant, index] : {std::pair{briqueAvant, 0}, {libreAvant, 2}, {ouvrageAvant, 3}}) {
        // Code, label and type are compared, the fields a replacement would have overwritten;
        // prices are left out.
        const LigneDocument apres = line("D3", index);
        EXPECT_EQ(apres.CodeElem, avant.CodeElem) << index;
        EXPECT_EQ(apres.Libelle, avant.Libelle) << index;
        EXPECT_EQ(apres.Type, avant.Type) << index;
    }

    ASSERT_EQ(r.lignes.size(), 3);
    EXPECT_EQ(r.lignes[0].libelle, QStringLiteral("Devis du 02/03/2026 - Dupont"));
    EXPECT_EQ(progress.shown.value(0),
              QStringLiteral("Remplacement de référence|3|Remplacement de référence|Devis [D1]"));
    EXPECT_TRUE(progress.finished);

    // What is stored is what the engine computes from the lines.
    OptionsActualisation recalcul;
    recalcul.recalculeNet = true;
    for (const char* code : {"D1", "D2", "D3"}) {
        // Read before the recalculation below, which writes to the same estimate. The figures kept
        // here are therefore those of the replacement run.
        const Totaux ecrits = stored(code);
        // The digit of the code gives the report index: "D1" is 0 and "D3" is 2. This holds only
        // while the run uses the codes in that order.
        EXPECT_EQ(r.lignes[code[1] - '1'].apres, ecrits) << code;
        EXPECT_NE(r.lignes[code[1] - '1'].avant, ecrits) << code;
        // D3 is the estimate in euros, so its lines have to be recalculated with the euro flags
        // set; with the franc ones the comparison would fail.
        const bool euro = QByteArray(code) == "D3";
        EXPECT_EQ(ActualiseLignesDocument(*base, QStringLiteral("DevisLigne"), QString::fromLatin1(code), 1,
                                          recalcul, euro, euro),
                  0)
            << code;
        total(code);
        // Totals computed afresh from the stored lines must equal those the run wrote, otherwise
        // opening and saving the estimate would change its amounts.
        EXPECT_EQ(stored(code), ecrits) << code;
    }
}

TEST_F(ReferenceReplacementTest, KeepingTheSupplierTakesItsPriceOrElseTheArticles)
{
    run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"), true, {"D2"});
    // LAFARGE has its own price for the new article, 10.5, and the line takes it. AUTRE2 has none,
    // so the line falls back on the article's 12 but still keeps AUTRE2 as its supplier.
    const struct {
        int index;
        const char* fournisseur;
        double deb;
    } expected[] = {{2, "LAFARGE", 10.5}, {3, "AUTRE2", 12}};
    for (const auto& e : expected) {
        const LigneDocument l = line("D2", e.index);
        EXPECT_EQ(l.FourSsTrait, QString::fromLatin1(e.fournisseur));
        EXPECT_DOUBLE_EQ(l.Prix.Deb, e.deb) << e.fournisseur;
    }
}

TEST_F(ReferenceReplacementTest, AnArticleReplacedByItselfTakesItsRecordAgain)
{
    // The library record is changed first, since replacing an article by itself is of use only
    // when its record has moved on since the estimate was written.
    base->Execute(QStringLiteral("UPDATE ElementArt SET LibelleStd = 'Ciment gris 35 kg', PA = 11, NumPA = 1, "
                                 "Fg = 20, Ben = 25 WHERE Code = 'CIMENT'"));
    const Resultat r = run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT"));
    EXPECT_EQ(r.actualises, 3);
    const LigneDocument l = line("D2", 3);
    EXPECT_EQ(l.CodeElem, QStringLiteral("CIMENT"));
    EXPECT_EQ(l.Libelle, QStringLiteral("Ciment gris 35 kg"));
    // The supplier is not kept in this run, so the line, which had AUTRE2, goes back to the main
    // one of the article.
    EXPECT_EQ(l.FourSsTrait, QStringLiteral("LAFARGE"));
    EXPECT_DOUBLE_EQ(l.Prix.Deb, 11);
    // From the new record: 11 x 1.20 = 13.2, then 13.2 x 1.25 = 16.5.
    EXPECT_DOUBLE_EQ(l.Prix.Pr, 13.2);
    EXPECT_DOUBLE_EQ(l.Prix.Pv, 16.5);
}

TEST_F(ReferenceReplacementTest, ARunThatMatchesNoLineUpdatesNothing)
{
    // The three contents are joined into one string, so a change in any of the estimates shows in
    // a single comparison.
    const QString avant = content("D1") + content("D2") + content("D3");
    const Resultat r = run(QStringLiteral("POSE"), QStringLiteral("CIMENT2"));
    EXPECT_EQ(r.actualises, 0);
    // The total counts the estimates examined, so it stays at 3 even when no line matches.
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(content("D1") + content("D2") + content("D3"), avant);
    EXPECT_EQ(texteAucunActualise(r.total), QStringLiteral("i#0 / 3 devis actualisé."));
    // A replacement article missing from the library changes no line either.
    EXPECT_EQ(run(QStringLiteral("CIMENT"), QStringLiteral("ABSENT")).actualises, 0);
    EXPECT_EQ(content("D1") + content("D2") + content("D3"), avant);
}

TEST_F(ReferenceReplacementTest, AnEstimateHeldElsewhereIsReportedWithItsTotalsUnchanged)
{
    {
        ScopedTaskContext onB(b);
        // Taken under work 49, whereas the run reserves under 53: a document held for one work
        // must also stop the other.
        ASSERT_TRUE(security::ReserveDocument(49, QStringLiteral("D2")).isEmpty());
    }
    const QString avant = content("D2");
    const Resultat r = run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"));
    // One question for the one refused estimate. The default button 1 lets the run go on to D3,
    // hence three report lines and two updates.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("Réseau"));
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\n\nSouhaitez-vous poursuivre le remplacement\nsur les autres devis ?")))
        << qPrintable(texts[0]);
    ASSERT_EQ(r.lignes.size(), 3);
    EXPECT_EQ(r.lignes[1].libelle, QStringLiteral("<Accès réseau non autorisé>"));
    EXPECT_EQ(r.lignes[1].avant, r.lignes[1].apres);
    EXPECT_EQ(content("D2"), avant);
    EXPECT_EQ(r.actualises, 2);
    // Its own reservations, under work 53, are released.
    ScopedTaskContext onB(b);
    // Asks for D1, which the run did update, under 49 from the other context; a reservation of the
    // run still in place would refuse it.
    EXPECT_TRUE(security::ReserveDocument(49, QStringLiteral("D1")).isEmpty());
}

TEST_F(ReferenceReplacementTest, ALockedEstimateIsOnlyCounted)
{
    base->Execute(QStringLiteral("UPDATE Devis SET Locked = True WHERE Code = 'D2'"));
    const QString avant = content("D2");
    const Resultat r = run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"));
    EXPECT_TRUE(texts.isEmpty());
    // Unlike an estimate held elsewhere, a locked one raises no question and gets no report line.
    // It still appears in the progress entries, so the count reaches 3.
    ASSERT_EQ(r.lignes.size(), 2);
    EXPECT_EQ(r.lignes[1].code, QStringLiteral("D3"));
    EXPECT_EQ(r.actualises, 2);
    EXPECT_EQ(content("D2"), avant);
    EXPECT_EQ(progress.shown.mid(1), QStringList({"1|Devis [D1]", "2|Devis [D2]", "3|Devis [D3]"}));
}

TEST_F(ReferenceReplacementTest, AnInterruptionAnsweredNoLeavesTheEstimateAsItWas)
{
    const QString avant = content("D1");
    // The interruption falls on D1. Button 2 must undo the replacement fully, so the content is
    // compared as a whole rather than line by line.
    progress.stopAt = 1;
    answer = [](const QString&) { return 2; };
    Resultat r = run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Souhaitez-vous prendre en compte\nla mise à jour du devis 'D1' ?"));
    EXPECT_EQ(titles[0], QStringLiteral("Remplacement de référence"));
    EXPECT_EQ(content("D1"), avant);
    ASSERT_EQ(r.lignes.size(), 1);
    EXPECT_EQ(r.lignes[0].libelle, QStringLiteral("<Remplacement annulé>"));
    EXPECT_EQ(r.actualises, 0);

    // "Oui" keeps it and ends the run.
    progress.steps = 0;
    answer = [](const QString&) { return 1; };
    r = run(QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"));
    EXPECT_EQ(r.actualises, 1);
    EXPECT_EQ(line("D1", 3).CodeElem, QStringLiteral("CIMENT2"));
    // The old code in D2 shows that the run ended after D1 even though the answer was to keep the
    // work.
    EXPECT_EQ(line("D2", 2).CodeElem, QStringLiteral("CIMENT"));
}

// One line through the replacement, by its type, place and the company's
// settings.
TEST_F(ReferenceReplacementTest, LineRulesByTypeLevelAndSettings)
{
    // Each case changes little from the one it is compared with, so a failure points to one rule.
    // The last five members are the expected time, cost, rates and supplier.
    const struct {
        const char* name;
        char type;
        quint8 nivOuv;
        bool tempsMat;
        bool pvBibliotheque;
        bool conserve;
        const char* fournisseur;
        double temps, deb, fg, ben;
        const char* fournisseurApres;
    } cases[] = {
        {"supply keeps its time", 'F', 0, false, false, false, "LAFARGE", 2.5, 12, 15, 40, "VICAT"},
        {"labour takes one hour", 'M', 0, false, false, false, "", 1, 12, 15, 40, "VICAT"},
        {"equipment without time", 'A', 0, false, false, false, "", 0, 12, 15, 40, "VICAT"},
        {"equipment with time", 'A', 0, true, false, false, "", 1, 12, 15, 40, "VICAT"},
        {"inside a work, own rates", 'F', 1, false, false, false, "", 2.5, 12, 10, 36.3636, "VICAT"},
        {"inside a work, library rates", 'F', 1, false, true, false, "", 2.5, 12, 15, 40, "VICAT"},
        {"kept supplier with a price", 'F', 0, false, false, true, "LAFARGE", 2.5, 10.5, 15, 40, "LAFARGE"},
        {"kept supplier without one", 'F', 0, false, false, true, "AUTRE2", 2.5, 12, 15, 40, "AUTRE2"},
        {"no supplier to keep", 'F', 0, false, false, true, "", 2.5, 12, 15, 40, ""},
    };
    LibraryPrices bibliotheque(*base);
    // Dereferenced without a check: the library of the fixture must contain CIMENT2.
    ArticleRemplacement y = *litArticleRemplacement(*base, QStringLiteral("CIMENT2"));
    for (const auto& c : cases) {
        LigneDocument l = article("CIMENT", 2, 8, c.nivOuv);
        l.Type = QLatin1Char(c.type);
        // A starting time other than 0 and 1, so that a kept time, one hour and no time can be
        // told apart in the result.
        l.Temps = 2.5;
        l.FourSsTrait = QString::fromLatin1(c.fournisseur);
        // The new article is given the type of the line, since lines keep their type here and the
        // time rule depends on it.
        y.type = QLatin1Char(c.type);
        WalkRules regles;
        regles.tempsMat = c.tempsMat;
        // Matters inside a work only: with it the line takes 15 and 40 from the library, without
        // it the line keeps 10 and 36.3636. Outside a work the library rates apply even when it is
        // off.
        regles.pvBibliotheque = c.pvBibliotheque;
        std::vector<LigneDocument> lignes{l};
        // Returns the number of lines replaced; 1 confirms that the line was recognised by its
        // code before its fields are examined.
        EXPECT_EQ(remplaceLignes(lignes, {QStringLiteral("CIMENT"), QStringLiteral("CIMENT2"), c.conserve}, y, regles,
                                 bibliotheque),
                  1)
            << c.name;
        const LigneDocument& apres = lignes[0];
        EXPECT_EQ(apres.Type, QLatin1Char(c.type)) << c.name;
        EXPECT_DOUBLE_EQ(apres.Temps, c.temps) << c.name;
        EXPECT_DOUBLE_EQ(apres.Prix.Deb, c.deb) << c.name;
        EXPECT_DOUBLE_EQ(apres.Prix.Fg, c.fg) << c.name;
        EXPECT_DOUBLE_EQ(apres.Prix.Ben, c.ben) << c.name;
        // Derived from the expected cost and rate, not from the values just computed: 12 at 10 %
        // must give 13.2, and 12 at 15 % must give 13.8.
        EXPECT_DOUBLE_EQ(apres.Prix.Pr, Arrondit(c.deb * (1 + c.fg / 100), 2)) << c.name;
        EXPECT_EQ(apres.FourSsTrait, QString::fromLatin1(c.fournisseurApres)) << c.name;
    }
}

TEST(ReferenceReplacementTextsTest, ChecksInTheirOrderAndTheConfirmation)
{
    const ArticleChoisi ciment{QStringLiteral("CIMENT"), QStringLiteral("F"), 1};
    const ArticleChoisi ciment2{QStringLiteral("CIMENT2"), QStringLiteral("F"), 1};
    const ArticleChoisi blanc{QStringLiteral("CIMENTB"), QStringLiteral("F"), 2};
    const ArticleChoisi pose{QStringLiteral("POSE"), QStringLiteral("M"), 2};
    const ArticleChoisi vide;
    // `champ` tells which of the two codes is at fault, 1 for the article to replace and 2 for the
    // new one; 0 goes with no refusal.
    const struct {
        ArticleChoisi ancien, nouveau;
        bool identiquesAcceptes;
        RefusRemplacement::Genre genre;
        int champ;
        const char* debut;
    } cases[] = {
        {vide, vide, false, RefusRemplacement::Manquant, 1, "!#Vous devez définir le code@de l'article à remplacer"},
        {ciment, vide, false, RefusRemplacement::Manquant, 2, "!#Vous devez définir le code de@l'article de rempl"},
        {ciment, ciment, false, RefusRemplacement::Identiques, 2, "?#Vous avez défini deux codes identiques."},
        {ciment, ciment, true, RefusRemplacement::Aucun, 0, ""},
        // The type is checked before the VAT code.
        {ciment, pose, false, RefusRemplacement::Different, 2, "!#Les deux articles doivent être de même type !"},
        {ciment, blanc, false, RefusRemplacement::Different, 2, "!#Les deux articles doivent être soumis@au même"},
        {ciment, ciment2, false, RefusRemplacement::Aucun, 0, ""},
    };
    // The article of type M also has another VAT code, so both checks would refuse it; the message
    // on the type proves which comes first. Identical codes are a question, and pass once they
    // have been accepted.
    for (const auto& c : cases) {
        const RefusRemplacement r = controleRemplacement(c.ancien, c.nouveau, c.identiquesAcceptes);
        EXPECT_EQ(r.genre, c.genre) << c.debut;
        EXPECT_EQ(r.champ, c.champ) << c.debut;
        const QString debut = QString::fromUtf8(c.debut);
        // Only the start of the message is compared. An empty expected text matches anything, so
        // the accepted cases are really judged by `genre` and `champ`.
        EXPECT_EQ(r.message.left(debut.size()), debut);
    }
    // The code appears only in the text for a single estimate; the other two scopes are worded
    // without it and get an empty one.
    EXPECT_EQ(texteConfirmationRemplacement(Portee::UnDevis, QStringLiteral("D1")),
              QStringLiteral("?#Confirmez-vous le remplacement de la référence@du devis 'D1' ?"));
    EXPECT_EQ(texteConfirmationRemplacement(Portee::Selection, {}),
              QStringLiteral("?#Confirmez-vous le remplacement de la référence@dans les devis sélectionnés ?"));
    EXPECT_EQ(texteConfirmationRemplacement(Portee::Tous, {}),
              QStringLiteral("?#Confirmez-vous le remplacement de la référence@dans tous les devis ?"));
}

} // namespace
