/*
 * Runs the estimate update over test estimates and compares the stored lines, headers and report
 * with worked-out prices. Each test builds Options, calls run() with a list of codes, then reads
 * the base again through the fixture's helpers. During the run a responder records each question
 * and answers it, while a scripted progress object records the steps and can interrupt at a chosen
 * one. Questions and progress pile up over several runs of one test, so they are cleared or reset
 * where a later check depends on them. The last tests cover the choice of estimates and the texts
 * without a run.
 */
#include "QtPrinters.h"
#include "UpdateFixture.h"
#include "ScriptedProgress.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"

#include <cstring>
#include <functional>

using namespace estimateupdate;

namespace {

// Prices only: VAT, rates and accounts stay at their defaults. Both parameters are passed on as
// they are, so a test can vary one rule at a time.
Options tarifs(bool recalcul = true, bool sousTraitance = false)
{
    Options o;
    o.tarifs = true;
    o.recalculPV = recalcul;
    o.sousTraitance = sousTraitance;
    return o;
}

class EstimateUpdateTest : public UpdateTest {
protected:
    // Answers each question with the button `answer` gives for its text.
    void answer(std::function<int(const QString&)> f) { answer_ = std::move(f); }

    // The responder lives just as long as this call, so questions are answered only during the
    // run. With no answer set, button 1 is given, and `texts` and `titles` keep growing from one
    // run to the next.
    Resultat run(const Options& o, const QStringList& codes = {"D1", "D2", "D3"})
    {
        modal::ScopedResponder<messages::MessageRequest> responder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer_ ? answer_(r.text()) : 1;
        });
        return actualiseDevis(*base, o, codes, progress);
    }

    // Shared by all the runs of a test: `shown`, `steps` and `stopAt` carry over unless the test
    // changes them.
    ScriptedProgress progress;
    QStringList texts;
    QStringList titles;
    std::function<int(const QString&)> answer_;
};

TEST_F(EstimateUpdateTest, PricesComeFromTheLibraryAndTheTotalsAreComputedAgain)
{
    // Read before the run, as the header is overwritten; it is compared later with the "avant"
    // figure of the report.
    const double debAvant = header("D1", "TotalDeb");
    const Resultat r = run(tarifs());
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.actualises, 3);
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));

    // Outside any work: the library's purchase and sale prices.
    const LinePrices hors = line("D1", 1).Prix;
    // Cost 2 gives Pr 2 x 1.10 = 2.2. The sale price 5 comes from the library, so margin and
    // coefficient are derived from it: 5 / 2.2 gives 127.2727 %, and 5 / 2 gives 2.5. In euros, 5
    // / 6.55957 rounds to 0.76.
    EXPECT_DOUBLE_EQ(hors.Deb, 2);
    EXPECT_DOUBLE_EQ(hors.Pr, 2.2);
    EXPECT_DOUBLE_EQ(hors.Pv, 5);
    EXPECT_DOUBLE_EQ(hors.PvEuro, 0.76);
    EXPECT_DOUBLE_EQ(hors.Ben, 127.2727);
    EXPECT_DOUBLE_EQ(hors.coef, 2.5);
    // Inside a work: the new purchase price at the line's coefficient.
    const LinePrices dans = line("D1", 3).Prix;
    // Here the coefficient 1.5 is what stays fixed: 10 x 1.5 = 15, whatever the sale price in the
    // library. The margin follows as 15 / 11, or 36.3636 %.
    EXPECT_DOUBLE_EQ(dans.Deb, 10);
    EXPECT_DOUBLE_EQ(dans.Pr, 11);
    EXPECT_DOUBLE_EQ(dans.Pv, 15);
    EXPECT_DOUBLE_EQ(dans.PvEuro, 2.29);
    EXPECT_DOUBLE_EQ(dans.Ben, 36.3636);
    EXPECT_DOUBLE_EQ(dans.coef, 1.5);
    // The work follows its component.
    EXPECT_DOUBLE_EQ(line("D1", 2).Prix.Deb, 20);

    ASSERT_EQ(r.lignes.size(), 3);
    const LigneRapport& d1 = r.lignes[0];
    EXPECT_EQ(d1.code, QStringLiteral("D1"));
    EXPECT_EQ(d1.libelle, QStringLiteral("Devis du 02/03/2026 - Dupont"));
    EXPECT_DOUBLE_EQ(d1.avant.deb, debAvant);
    EXPECT_DOUBLE_EQ(d1.apres.deb, header("D1", "TotalDeb"));
    // Written out by hand, 200 + 200 = 400, so that the total is checked against something other
    // than the value the run itself stored.
    EXPECT_DOUBLE_EQ(d1.apres.deb, 100 * 2 + 10 * 20);
    EXPECT_DOUBLE_EQ(d1.apres.ttc, header("D1", "TotalTTC"));
    EXPECT_NE(d1.apres.ttc, d1.avant.ttc);
    // The first entry is the opening of the progress window with its maximum of 3; the following
    // ones are a count and a code for each estimate.
    EXPECT_EQ(progress.shown.value(0), QStringLiteral("Actualisation des tarifs|3|Actualisation des devis|Devis [D1]"));
    EXPECT_EQ(progress.shown.mid(1), QStringList({"1|Devis [D1]", "2|Devis [D2]", "3|Devis [D3]"}));
    EXPECT_TRUE(progress.finished);

    // Nothing left to bring up to date: a second run updates none.
    EXPECT_EQ(run(tarifs()).actualises, 0);
}

TEST_F(EstimateUpdateTest, SubcontractedAndUnpricedLinesKeepTheirPrices)
{
    // The order of the cases matters, because both run on the same base. The subcontracted line
    // must first be seen keeping 1.5; once the second case has set it to 2, the first could no
    // longer be checked.
    const struct {
        bool sousTraitance;
        double briqueSousTraitee;
    } cases[] = {{false, 1.5}, {true, 2}};
    for (const auto& c : cases) {
        run(tarifs(true, c.sousTraitance), {"D2"});
        EXPECT_DOUBLE_EQ(line("D2", 1).Prix.Deb, c.briqueSousTraitee) << c.sousTraitance;
        // The line's own supplier gives its price; a supplier without a
        // price for the article leaves the line as it was.
        EXPECT_DOUBLE_EQ(line("D2", 2).Prix.Deb, 9);
        // Sale price 18 on cost 9. The next line has a supplier without a price for the article
        // and keeps both its 8 and its 12.
        EXPECT_DOUBLE_EQ(line("D2", 2).Prix.Pv, 18);
        EXPECT_DOUBLE_EQ(line("D2", 3).Prix.Deb, 8);
        EXPECT_DOUBLE_EQ(line("D2", 3).Prix.Pv, 12);
    }
}

TEST_F(EstimateUpdateTest, AnEstimateInEurosOfAFrancCompanyTakesPricesDividedByTheRate)
{
    run(tarifs(), {"D3"});
    const LinePrices p = line("D3", 0).Prix;
    // The cost is converted first: 2 / 6.55957 rounds to 0.30, then Pr is 0.30 x 1.10 = 0.33.
    // Margin and coefficient use the rounded euro amounts, 0.76 / 0.33 and 0.76 / 0.30, hence
    // values slightly different from those of the franc estimate.
    EXPECT_DOUBLE_EQ(p.Deb, 0.30);
    EXPECT_DOUBLE_EQ(p.Pr, 0.33);
    EXPECT_DOUBLE_EQ(p.PvEuro, 0.76);
    EXPECT_DOUBLE_EQ(p.Pv, 5);
    EXPECT_DOUBLE_EQ(p.Ben, 130.303);
    EXPECT_DOUBLE_EQ(p.coef, 2.533333);
}

TEST_F(EstimateUpdateTest, WithoutRecomputingTheSalePriceOnlyCostAndMarginMove)
{
    run(tarifs(false), {"D1"});
    const LinePrices p = line("D1", 1).Prix;
    EXPECT_DOUBLE_EQ(p.Deb, 2);
    EXPECT_DOUBLE_EQ(p.Pr, 2.2);
    // The sale price keeps its 2.25 while the cost rises to 2, so the margin shrinks to 2.25 /
    // 2.2, or 2.2727 %, and the coefficient to 2.25 / 2 = 1.125.
    EXPECT_DOUBLE_EQ(p.Pv, 2.25);
    EXPECT_DOUBLE_EQ(p.Ben, 2.2727);
    EXPECT_DOUBLE_EQ(p.coef, 1.125);
}

TEST_F(EstimateUpdateTest, AnEstimateHeldElsewhereIsReportedUnchanged)
{
    {
        ScopedTaskContext onB(b);
        // An empty result means that the reservation was granted. The inner block ends the other
        // task context before the run, but the reservation stays and makes the run find D2 taken.
        ASSERT_TRUE(security::ReserveDocument(49, QStringLiteral("D2")).isEmpty());
    }
    const QString avant = content("D2");
    // Going on after the refusal.
    Resultat r = run(tarifs());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("Réseau"));
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Souhaitez-vous poursuivre l'actualisation\ndes autres devis ?")))
        << qPrintable(texts[0]);
    // A refused estimate still gets its line in the report, with a label in place of the title and
    // the same totals before and after. Only `actualises` leaves it out.
    ASSERT_EQ(r.lignes.size(), 3);
    EXPECT_EQ(r.lignes[1].libelle, QStringLiteral("<Accès réseau non autorisé>"));
    EXPECT_EQ(r.lignes[1].avant, r.lignes[1].apres);
    EXPECT_EQ(content("D2"), avant);
    EXPECT_EQ(r.actualises, 2);

    // Stopping there; and a single estimate stops without a question.
    answer([](const QString&) { return 2; });
    // Cleared because texts accumulate. Button 2 ends the run at D2, so the report holds D1 and D2
    // and nothing for D3.
    texts.clear();
    r = run(tarifs());
    EXPECT_EQ(r.lignes.size(), 2);
    texts.clear();
    r = run(tarifs(), {"D2"});
    // With D2 as the only code there are no other estimates to go on with, so the question would
    // make no sense and must not appear.
    EXPECT_TRUE(texts.isEmpty());
    ASSERT_EQ(r.lignes.size(), 1);
    EXPECT_EQ(r.actualises, 0);

    // The run released its own reservations.
    ScopedTaskContext onB(b);
    // D1 was handled by the runs above; a reservation left behind would make this one, asked from
    // the other context, return a message.
    EXPECT_TRUE(security::ReserveDocument(49, QStringLiteral("D1")).isEmpty());
}

TEST_F(EstimateUpdateTest, TheCompanyRatesAloneChangeRatesAndTotalsAndCountAsAnUpdate)
{
    // No price option is set: only VAT and the company rates. The rates and the total including
    // tax must move, and that alone counts as an update.
    Options o;
    o.tva = true;
    o.tauxDossier = true;
    const double ttcAvant = header("D1", "TotalTTC");
    const LinePrices ligneAvant = line("D1", 1).Prix;
    const Resultat r = run(o);
    EXPECT_EQ(r.actualises, 3);
    EXPECT_DOUBLE_EQ(header("D1", "Taux1"), 7);
    EXPECT_DOUBLE_EQ(header("D1", "Taux2"), 20);
    EXPECT_DOUBLE_EQ(header("D1", "Taux3"), 10);
    EXPECT_DOUBLE_EQ(header("D1", "Taux4"), 0);
    EXPECT_NE(header("D1", "TotalTTC"), ttcAvant);
    EXPECT_DOUBLE_EQ(r.lignes[0].apres.ttc, header("D1", "TotalTTC"));
    const LinePrices ligneApres = line("D1", 1).Prix;
    // Compares the whole price structure byte by byte, so a change in any member shows, even one
    // that this test does not name.
    EXPECT_EQ(std::memcmp(&ligneAvant, &ligneApres, sizeof ligneAvant), 0);
}

TEST_F(EstimateUpdateTest, AnInterruptionAnsweredNoLeavesTheEstimateAsItWas)
{
    const QString avant = content("D1");
    // Interrupts at the first step, while D1 is being handled. Button 2 then discards the work
    // done on it, and the run ends with a single report line.
    progress.stopAt = 1;
    answer([](const QString&) { return 2; });
    Resultat r = run(tarifs());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Souhaitez-vous prendre en compte\nl'actualisation du devis 'D1' ?"));
    EXPECT_EQ(content("D1"), avant);
    ASSERT_EQ(r.lignes.size(), 1);
    EXPECT_EQ(r.lignes[0].libelle, QStringLiteral("<Actualisation annulée>"));
    EXPECT_EQ(r.actualises, 0);

    // "Oui" keeps it, and the run stops all the same.
    progress.steps = 0;
    answer([](const QString&) { return 1; });
    r = run(tarifs());
    EXPECT_EQ(r.actualises, 1);
    EXPECT_EQ(r.lignes.size(), 1);
    EXPECT_DOUBLE_EQ(line("D1", 1).Prix.Deb, 2);
    // D2 would have gone from 8 to 9 had the run reached it; keeping D1 does not make the run
    // continue.
    EXPECT_DOUBLE_EQ(line("D2", 2).Prix.Deb, 8);
}

TEST_F(EstimateUpdateTest, LockedAndEmptyEstimatesArePassedOver)
{
    base->Execute(QStringLiteral("UPDATE Devis SET Locked = True WHERE Code = 'D2'"));
    estimate("D4", false, "Vide");
    const Resultat r = run(tarifs(), {"D1", "D2", "D3", "D4"});
    QStringList codes;
    for (const LigneRapport& l : r.lignes)
        codes << l.code;
    EXPECT_EQ(codes, QStringList({"D1", "D3"}));
    EXPECT_DOUBLE_EQ(line("D2", 2).Prix.Deb, 8);
    // One opening entry plus one for each of the four codes: locked and empty estimates advance
    // the progress although they get no report line.
    EXPECT_EQ(progress.shown.size(), 5);
}

TEST_F(EstimateUpdateTest, VatCodesComeFromTheLibraryOrOneCodeForAll)
{
    Options fiches;
    fiches.tva = true;
    fiches.codesFiches = true;
    run(fiches, {"D1", "D2"});
    // Code, line index and expected VAT code. The lines of one estimate end up with different
    // codes, which shows that each takes its own rather than a common one.
    const struct {
        const char* code;
        int index;
        int tva;
    } expected[] = {{"D1", 1, 2}, {"D1", 2, 3}, {"D1", 3, 3}, {"D2", 0, 3}, {"D2", 1, 3}, {"D2", 2, 1}};
    for (const auto& e : expected)
        EXPECT_EQ(line(e.code, e.index).Tva, e.tva) << e.code << " " << e.index;

    Options unique;
    unique.tva = true;
    unique.tauxDossier = true;
    unique.tauxUnique = true;
    unique.codeTva = 1;
    unique.comptes = true;
    run(unique, {"D1"});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line("D1", i).Tva, 1) << i;
    EXPECT_EQ(line("D1", 1).Compte, QStringLiteral("706110"));
}

TEST_F(EstimateUpdateTest, TheFirstCodeDecidesWhetherARunHasEstimates)
{
    EXPECT_EQ(devisATraiter(*base, Portee::Tous, QString(), {}), QStringList({"D1", "D2", "D3"}));
    // The order of the selection is kept, D3 before D1, not sorted by code.
    EXPECT_EQ(devisATraiter(*base, Portee::Selection, QString(), {"D3", "D1"}), QStringList({"D3", "D1"}));
    EXPECT_EQ(devisATraiter(*base, Portee::UnDevis, QStringLiteral("D2"), {}), QStringList({"D2"}));
    // An unknown first code empties the whole result, even though D1 after it exists.
    EXPECT_TRUE(devisATraiter(*base, Portee::Selection, QString(), {"X9", "D1"}).isEmpty());
    EXPECT_TRUE(devisATraiter(*base, Portee::UnDevis, QStringLiteral("X9"), {}).isEmpty());
}

TEST_F(EstimateUpdateTest, TheKindOfAWindowsChoiceDecidesItsEstimates)
{
    using documents::BatchChoice;
    // Whatever else the choice still holds, its kind decides.
    const struct {
        BatchChoice choice;
        Portee portee;
        QStringList codes;
    } cases[] = {
        {{BatchChoice::All, QStringLiteral("D2"), {"D3"}}, Portee::Tous, {"D1", "D2", "D3"}},
        {{BatchChoice::Selection, QStringLiteral("D2"), {"D3", "D1"}}, Portee::Selection, {"D3", "D1"}},
        {{BatchChoice::One, QStringLiteral("D2"), {"D3"}}, Portee::UnDevis, {"D2"}},
    };
    for (const auto& c : cases) {
        // The kind is checked twice: as the scope it maps to, and through the list of codes that
        // scope gives.
        EXPECT_EQ(portee(c.choice), c.portee) << int(c.choice.kind);
        EXPECT_EQ(devisATraiter(*base, c.choice), c.codes) << int(c.choice.kind);
    }
}

TEST(EstimateUpdateTextsTest, OptionsAreRefusedOrConfirmed)
{
    Options none;
    EXPECT_TRUE(refusOptions(none).startsWith(QStringLiteral("i#Le traitement ne peut s'effectuer")));
    Options vatAlone;
    // VAT alone is refused until it is told where its codes come from; `codesFiches` is enough.
    // The same object, now acceptable, serves again in the confirmation cases below.
    vatAlone.tva = true;
    EXPECT_TRUE(refusOptions(vatAlone).startsWith(QStringLiteral("i#L'actualisation de la TVA")));
    vatAlone.codesFiches = true;
    EXPECT_TRUE(refusOptions(vatAlone).isEmpty());
    EXPECT_TRUE(refusOptions(tarifs()).isEmpty());

    Options both = tarifs();
    both.tva = true;
    const struct {
        Options o;
        Portee portee;
        const char* text;
    } cases[] = {
        {both, Portee::UnDevis, "?#Confirmez-vous l'actualisation des prix et@des taux de TVA du devis 'D1' ?"},
        {tarifs(), Portee::Selection, "?#Confirmez-vous l'actualisation des prix@des devis sélectionnés ?"},
        {vatAlone, Portee::Tous, "?#Confirmez-vous l'actualisation des taux@de TVA de tous les devis ?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texteConfirmation(c.o, c.portee, QStringLiteral("D1")), QString::fromUtf8(c.text));
    // The text takes only the total, as it is meant for a run that updated nothing: 3 gives "0 /
    // 3".
    EXPECT_EQ(texteAucunActualise(3), QStringLiteral("i#0 / 3 devis actualisé."));
}

} // namespace
