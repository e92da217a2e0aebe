/*
 * Checks how the figures of an update become a report: the margin formula, the text columns of a
 * row, and the answers given to the print engine. No database is needed, as the rows are built by
 * hand from a set of totals before the update and one after. The two currency flags of a row
 * decide how costs and net amounts are shown and whether the cost is converted before the margin
 * is taken.
 */
#include "estimate_tools/estimateupdate/UpdateReport.h"

#include "core/settings/DocumentSettings.h"
#include "printing/engine/EditionCaller.h"

#include <gtest/gtest.h>

using namespace estimateupdate;

namespace {

TEST(UpdateReportTest, TheMarginIsTakenOnTheNetTotalInTheComputationCurrency)
{
    // Of the five totals, the second (pr) and the third (ht) make the margin: (100 - 80) / 100
    // gives 20. A net total of 0 gives 0 instead of a division by zero, and 1 / 3 is rounded to
    // 33.33.
    const struct {
        Totaux t;
        bool calculEuro, dossierEuro;
        double marge;
    } cases[] = {
        {{0, 80, 0, 0, 0}, false, false, 0},
        {{0, 80, 100, 0, 0}, false, false, 20},
        {{0, 80, 100, 0, 0}, true, true, 20},
        {{0, 2, 3, 0, 0}, false, false, 33.33},
        // Costs in euros, computed in francs: 10 E are 65.60 F.
        {{0, 10, 100, 0, 0}, false, true, 34.4},
        // Costs in francs, computed in euros: 65.60 F are 10 E.
        {{0, 65.6, 100, 0, 0}, true, false, 90},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(margeRapport(c.t, c.calculEuro, c.dossierEuro, 6.55957, 2), c.marge) << c.t.pr << " " << c.t.ht;
}

TEST(UpdateReportTest, AmountsShowTheirCurrencyAndANullNetGivesAnEmptyMargin)
{
    // colonnesRapport takes no rate as an argument, so the one behind the converted margin is set
    // here.
    documentSettings().TauxEuro = 6.55957;
    LigneRapport l{QStringLiteral(" D1 "), QStringLiteral("Devis du 02/03/2026 - Dupont "), {100, 120, 0, 0, 0},
                   {110, 130, 200, 40, 240}, false, true};
    // Columns 4 to 9 hold the totals before the update and 10 to 15 those after, each group ending
    // with the margin. Here costs are in euros and net amounts in francs. Code and label come back
    // trimmed.
    const QStringList c = colonnesRapport(l);
    ASSERT_EQ(c.size(), kColonnesRapport);
    EXPECT_EQ(c[0], QStringLiteral("D1"));
    EXPECT_EQ(c[1], QStringLiteral("Devis du 02/03/2026 - Dupont"));
    EXPECT_EQ(c[4], QStringLiteral("100,00 E"));
    EXPECT_EQ(c[5], QStringLiteral("120,00 E"));
    EXPECT_EQ(c[6], QStringLiteral(" F"));
    EXPECT_EQ(c[9], QString());
    EXPECT_EQ(c[12], QStringLiteral("200,00 F"));
    EXPECT_EQ(c[13], QStringLiteral("40,00 F"));
    EXPECT_EQ(c[14], QStringLiteral("240,00 F"));
    // 130 E are 852.74 F: (200 - 852.74) / 200.
    EXPECT_EQ(c[15], QStringLiteral("-326,37"));
    EXPECT_EQ(titresMode(5), QStringList({"% Marge précédente", "% Marge actualisée"}));
    // Mode 2 is the net total, found at 4 + 2 before the update and at 10 + 2 after it.
    EXPECT_EQ(colonnePrecedente(2), 6);
    EXPECT_EQ(colonneActualisee(2), 12);
}

TEST(UpdateReportTest, PrintAnswersWalkTheRowsThenSayEmpty)
{
    ReportPrintAnswers answers;
    QList<LigneRapport> rows;
    for (int i = 1; i <= 3; ++i)
        rows << LigneRapport{QStringLiteral("D%1").arg(i), QStringLiteral("Devis %1").arg(i), {1.0 * i, 2, 4, 5, 6},
                             {10.0 * i, 20, 40, 50, 60}, false, false};
    answers.setLignes(rows);
    using namespace printing;
    // The second pass shows that a copy start takes the walk back to the first row after it has
    // run off the end.
    for (int copy = 0; copy < 2; ++copy) {
        answers.answer(kCallCopyStart, {});
        QStringList codes;
        for (int i = 0; i < 4; ++i)
            codes << answers.answer(kCallValue, {QStringLiteral("CODECOURANT")}).toString();
        EXPECT_EQ(codes, QStringList({"D1", "D2", "D3", "_VIDE"}));
    }
    answers.answer(kCallCopyStart, {});
    // Each request for the current code moves one row on, whatever the case of the name, so these
    // two calls leave D2 as the current row.
    answers.answer(kCallValue, {QStringLiteral("CodeCourant")});
    answers.answer(kCallValue, {QStringLiteral("CODECOURANT")});
    // Unlike in the text columns, the margin comes before the VAT here: field 4 is (4 - 2) / 4 and
    // field 10 is (40 - 20) / 40, both 50.
    const struct {
        int field;
        QVariant value;
    } fields[] = {{1, 2.0}, {2, 2.0}, {3, 4.0}, {4, 50.0}, {5, 5.0}, {6, 6.0},
                  {7, 20.0}, {8, 20.0}, {9, 40.0}, {10, 50.0}, {11, 50.0}, {12, 60.0}, {13, QStringLiteral("Devis 2")}};
    for (const auto& f : fields)
        EXPECT_EQ(answers.answer(kCallHeading, {f.field}), f.value) << f.field;
    // The code of the layout's list, when it gives one, names the row.
    EXPECT_EQ(answers.answer(kCallHeading, {7, QStringLiteral("D3")}).toDouble(), 30.0);
}

} // namespace
