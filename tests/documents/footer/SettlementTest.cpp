/*
 * These tests cover the last steps of the footer: building the payment schedule and validating the
 * figures. The schedule functions work on a list of due lines in which the retention entry is
 * flagged and kept out of the sums. validateFooter then compares totals, cost, deposit and
 * schedule, asks its questions through a callback, and returns either acceptance, refusal or the
 * place the user must go to.
 */
#include "documents/footer/FooterValidation.h"
#include "documents/footer/Schedule.h"

#include <gtest/gtest.h>

namespace {

// Builds a due line with no payment mode or date, as completeDueLine and scheduleToWrite may
// receive it.
LigneEcheance due(double montant, bool rg = false)
{
    LigneEcheance e;
    e.Montant = montant;
    e.FlRG = rg;
    return e;
}

TEST(SettlementScheduleTest, ComplementFillsWhatIsMissingAndNeverGoesBelowZero)
{
    const DueDates e{due(100), due(355.5), due(23.28, true)};
    EXPECT_EQ(scheduleTotal(e, 2), 455.5) << "the retention entry is not counted";
    EXPECT_NEAR(complementAmount(e, 1, 465.5, 2), 365.5, 1e-9);
    EXPECT_NEAR(complementAmount(e, 0, 465.5, 2), 110, 1e-9);
    EXPECT_EQ(complementAmount(e, 1, 400, 2), 300);
    EXPECT_EQ(complementAmount(e, 1, 50, 2), 0) << "an over-full schedule gives nothing";
}

TEST(SettlementScheduleTest, ALineLeftIsCompletedOrClearedAndTheRetentionIsWrittenLast)
{
    const QDate doc(2025, 1, 15);
    const QDate today(2025, 3, 1);
    // The default is the later of the document date and today, so it also passes dueDateOk, which
    // accepts the document's own day but not the day before.
    EXPECT_EQ(defaultDueDate(doc, today), today);
    EXPECT_EQ(defaultDueDate(QDate(2025, 6, 1), today), QDate(2025, 6, 1));
    EXPECT_FALSE(dueDateOk(QDate(2025, 1, 14), doc));
    EXPECT_TRUE(dueDateOk(doc, doc));

    LigneEcheance filled = due(50);
    completeDueLine(filled, today);
    EXPECT_EQ(filled.ModeP, QStringLiteral("C"));
    EXPECT_EQ(filled.DateEcheance, today);
    // An amount of zero clears the mode and the date already entered, so no half-filled line
    // remains.
    LigneEcheance empty = due(0);
    empty.ModeP = QStringLiteral("V");
    empty.DateEcheance = doc;
    completeDueLine(empty, today);
    EXPECT_TRUE(empty.ModeP.isEmpty());
    EXPECT_FALSE(empty.DateEcheance.isValid());

    // The amounts fit together: 100 + 342.22 + 23.28 = 465.50, and 23.28 is 5 % of it. Three lines
    // go in and three come out, because the empty one is dropped and the retention is added at the
    // end.
    const DueDates written = scheduleToWrite({due(100), due(0), due(342.22)}, 23.28, 5, QDate(), today);
    ASSERT_EQ(written.size(), 3) << "the empty line is not written";
    EXPECT_TRUE(written.last().FlRG);
    EXPECT_EQ(written.last().DateEcheance, today) << "no retention date: today";
    EXPECT_EQ(written.last().ModeP, QStringLiteral("C"));
    EXPECT_EQ(written.last().Pourcentage, 5);
    EXPECT_EQ(scheduleToWrite({due(100)}, 0, 0, QDate(), today).size(), 1) << "nothing retained, no entry";
}

TEST(SettlementFooterValidationTest, EachCheckAsksOrRefusesInItsTurn)
{
    // A consistent invoice that passes without a question. The cases below each disturb a few of
    // its figures.
    ValidationFigures ok;
    ok.facture = true;
    ok.totalHT = 400;
    ok.deb = 260;
    ok.totalTTC = 465.5;
    ok.netAPayer = 465.5;
    ok.netApresRG = 465.5;
    ok.echeances = 465.5;
    ok.devise = QStringLiteral("FrF");
    struct Case {
        const char* name;
        std::function<void(ValidationFigures&)> change;
        int answer;
        Validation expected;
        const char* title;
    };
    // An answer of 1 confirms and 2 declines. In the progress chain the answer is 2 and the result
    // is still Accepted with no title, which shows that the cost question is not asked there. A
    // deposit of 500 on 465.5 leaves -34.5 and is refused even with answer 1, while a negative
    // total including VAT is treated as a credit note that can be confirmed.
    const Case cases[] = {
        {"all right", [](ValidationFigures&) {}, 1, Validation::Accepted, nullptr},
        {"below cost, confirmed", [](ValidationFigures& v) { v.deb = 500; }, 1, Validation::Accepted, "Attention"},
        {"below cost, refused", [](ValidationFigures& v) { v.deb = 500; }, 2, Validation::FocusPriceUpdate, "Attention"},
        {"below cost in a progress chain", [](ValidationFigures& v) { v.deb = 500; v.progressChain = true; }, 2,
         Validation::Accepted, nullptr},
        {"discount too large", [](ValidationFigures& v) { v.postes = -500; v.netAPayer = -100; v.totalTTC = -120; }, 1,
         Validation::OpenFooterLines, "Validation"},
        {"credit note accepted", [](ValidationFigures& v) { v.netAPayer = v.totalTTC = -120; v.echeances = 0; }, 1,
         Validation::Accepted, "Avoir"},
        {"credit note cancelled", [](ValidationFigures& v) { v.netAPayer = v.totalTTC = -120; }, 2, Validation::Refused, "Avoir"},
        {"deposit above the total", [](ValidationFigures& v) { v.acompte = 500; v.netAPayer = -34.5; }, 1,
         Validation::Refused, "Validation"},
        {"schedule short", [](ValidationFigures& v) { v.echeances = 455.5; }, 1, Validation::FocusSchedule, "Echéancier"},
        {"estimate without schedule", [](ValidationFigures& v) { v.facture = false; v.echeances = 0; }, 1,
         Validation::Accepted, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so one case does not affect the next.
        ValidationFigures v = ok;
        c.change(v);
        QStringList titles;
        const Validation r = validateFooter(v, [&](const QString&, const QString& titre, const QString&) {
            titles << titre;
            return c.answer;
        }, 2);
        EXPECT_EQ(r, c.expected);
        // The last title tells which check had the final word, and an empty one means nothing was
        // asked.
        EXPECT_EQ(titles.isEmpty() ? QString() : titles.last(), c.title ? QString::fromUtf8(c.title) : QString());
    }
}

} // namespace
