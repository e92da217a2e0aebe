/*
 * Checks the rules for one line of payment terms apart from the window and the database.
 * applyLineRules() corrects a TermsLine in place and tells which cells may be entered,
 * leaveCellError() gives the message that keeps the user in a cell, and copyLineToRecord() carries
 * a line into a ClsRgl. TermsTotal keeps the running sum of the shares, which must count an
 * offered share once and follow later edits.
 */
#include "taxes/payment/ClsRgl.h"
#include "taxes/payment/PaymentLineRules.h"
#include "taxes/payment/PaymentTermsTotal.h"

#include <gtest/gtest.h>

using taxes::TermsLine;

namespace {

// `before` and `after` list share, type, whole months, days, day and means, in that order; the
// flags say which cells stay open to entry once the rules have run.
struct RuleCase {
    const char* name;
    TermsLine before;
    TermsLine after;
    bool type, modeP, moisEntier, nj, jour;
};

// The preference for whole months is "O" in every case, to show which types take it.
const RuleCase kRules[] = {
    {"EmptyLineLocksAll", {0, "", "O", 30, 5, "V"}, {0, "", "", 0, 0, ""}, false, false, false, false, false},
    {"EmptyTypeWithShareKeepsTypeOpen", {50, "", "", 0, 0, ""}, {50, "", "", 0, 0, ""}, true, false, false, false, false},
    {"CashClearsDelayAndKeepsCashMeans", {50, "C", "O", 60, 10, "B"}, {50, "C", "N", 0, 0, "B"}, true, true, false, false, false},
    {"CashReplacesBillMeans", {50, "C", "", 0, 0, "T"}, {50, "C", "N", 0, 0, "C"}, true, true, false, false, false},
    {"NetTakesDefaultsAndOneDay", {50, "N", "", 0, 7, ""}, {50, "N", "O", 30, 0, "C"}, true, true, true, true, false},
    {"EndOfMonthMayKeepNoDays", {50, "F", "N", 0, 0, "V"}, {50, "F", "N", 0, 0, "V"}, true, true, true, true, false},
    {"DecadeForcesWholeMonthsAnd30Days", {50, "D", "N", 0, 0, "C"}, {50, "D", "O", 30, 0, "C"}, true, true, false, true, false},
    {"NetOnDayNeedsADay", {50, "L", "N", 0, 0, "C"}, {50, "L", "N", 1, 1, "C"}, true, true, true, true, true},
    {"WholeMonthsRoundDown", {50, "M", "O", 75, 10, "C"}, {50, "M", "O", 60, 10, "C"}, true, true, true, true, true},
    {"WholeMonthsRoundUpToOneMonth", {50, "N", "O", 20, 0, "C"}, {50, "N", "O", 30, 0, "C"}, true, true, true, true, false},
};

class PaymentLineRulesTest : public testing::TestWithParam<RuleCase> {};

// The line passed in is changed by the call, so a copy is made to leave the shared table
// untouched. Under the preference "O", a net line with no days takes whole months, 30 days and
// means C, and loses its day 7.
TEST_P(PaymentLineRulesTest, ForceTheLineCoherent)
{
    const RuleCase& c = GetParam();
    TermsLine l = c.before;
    const taxes::LineCells cells = taxes::applyLineRules(l, QStringLiteral("O"));
    EXPECT_EQ(l.pour, c.after.pour);
    EXPECT_EQ(l.typeP, c.after.typeP);
    EXPECT_EQ(l.moisEntier, c.after.moisEntier);
    EXPECT_EQ(l.nj, c.after.nj);
    EXPECT_EQ(l.jour, c.after.jour);
    EXPECT_EQ(l.modeP, c.after.modeP);
    EXPECT_EQ(cells.type, c.type);
    EXPECT_EQ(cells.modeP, c.modeP);
    EXPECT_EQ(cells.moisEntier, c.moisEntier);
    EXPECT_EQ(cells.nj, c.nj);
    EXPECT_EQ(cells.jour, c.jour);
}

INSTANTIATE_TEST_SUITE_P(ByType, PaymentLineRulesTest, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

TEST(PaymentLineRulesChoicesTest, CashOffersFiveMeansAndEndOfMonthAcceptsZeroDays)
{
    TermsLine cash{100, "C", "", 0, 0, ""};
    // Cash has no "Traite" among its means, which is why the table above replaces "T" by "C" on a
    // cash line.
    EXPECT_EQ(taxes::applyLineRules(cash, "N").modeChoices,
              QStringLiteral("&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;#F"));
    TermsLine net{100, "N", "", 0, 0, ""};
    const taxes::LineCells n = taxes::applyLineRules(net, "N");
    EXPECT_TRUE(n.modeChoices.contains(QStringLiteral("&Traite")));
    // The two formats differ in their lower bound: a net line asks for at least one day, an
    // end-of-month line accepts zero.
    EXPECT_EQ(n.njFormat, QStringLiteral("3.0;>1;B"));
    TermsLine end{100, "F", "", 0, 0, ""};
    EXPECT_EQ(taxes::applyLineRules(end, "N").njFormat, QStringLiteral("3.0;>0;B"));
}

TEST(PaymentLineRulesLeaveCellTest, RefusesDaysAndDaysOfMonthTheTypeNeeds)
{
    // The message depends on the cell being left as much as on the line. In whole months 45 is
    // refused and 60 accepted; a zero delay is refused for L but not for F. The day is needed by L
    // and M and ignored for N, and leaving MP reports nothing even on a line still lacking its
    // days.
    EXPECT_TRUE(taxes::leaveCellError("NJ", {50, "N", "O", 45, 0, "C"}).contains("multiple de 30"));
    EXPECT_TRUE(taxes::leaveCellError("NJ", {50, "N", "O", 60, 0, "C"}).isEmpty());
    const QString noDays = taxes::leaveCellError("NJ", {50, "L", "N", 0, 5, "C"});
    EXPECT_TRUE(noDays.contains(QStringLiteral("sélectionné (L),@le nombre de jour ne peut être nul")));
    EXPECT_TRUE(taxes::leaveCellError("NJ", {50, "F", "N", 0, 0, "C"}).isEmpty());
    EXPECT_TRUE(taxes::leaveCellError("JOUR", {50, "L", "N", 30, 0, "C"}).contains("'Net Le'"));
    EXPECT_TRUE(taxes::leaveCellError("JOUR", {50, "M", "N", 30, 0, "C"}).contains("'Fin de mois le'"));
    EXPECT_TRUE(taxes::leaveCellError("JOUR", {50, "N", "N", 30, 0, "C"}).isEmpty());
    EXPECT_TRUE(taxes::leaveCellError("MP", {50, "L", "N", 0, 0, ""}).isEmpty());
}

TEST(PaymentLineRulesCopyLineTest, KeepsEndOfMonthWithoutDaysOverAnEarlierLine)
{
    ClsRgl record;
    taxes::copyLineToRecord(record, 1, {60, "N", "N", 45, 0, "V"});
    // Copied over a net line of 45 days, the new line has to end as F with zero days and not as
    // cash, although the record's setters react to one another.
    taxes::copyLineToRecord(record, 1, {60, "F", "N", 0, 0, "T"});
    EXPECT_EQ(record.vTypeP(1), "F");
    EXPECT_EQ(record.vNj(1), 0);
    EXPECT_EQ(record.vModeP(1), "T");
    taxes::copyLineToRecord(record, 2, {40, "D", "O", 30, 0, "C"});
    EXPECT_TRUE(record.vMoisEntier(2));
    // A zero share empties a line that was filled before.
    taxes::copyLineToRecord(record, 2, {0, "", "", 0, 0, ""});
    EXPECT_EQ(record.vPour(2), 0);
    EXPECT_EQ(record.vTypeP(2), "");
}

} // namespace

namespace {

TEST(PaymentLineRulesRunningTotalTest, FillsTheEmptyShareAndCountsItOnce)
{
    taxes::TermsTotal total;
    total.add(33.33);
    total.add(26.67);
    // 33.33 + 26.67 leaves 40 to offer, and the offer is added to the total at once.
    EXPECT_EQ(total.fillOnEntry(0), std::optional<double>(40));
    EXPECT_TRUE(total.complete());
    // The filled cell left as it is: entered holding 40 (after the fill)
    // and left holding 40 changes nothing.
    total.cellLeft(40, 40);
    EXPECT_EQ(total.value(), 100);
    EXPECT_EQ(total.fillOnEntry(0), std::nullopt);
    EXPECT_EQ(total.fillOnEntry(10), std::nullopt);
    // The new share comes first, the one held on entry second: 100 - 40 + 30 = 90. Completing then
    // takes out the line's own 30 before filling: 100 - 60 = 40.
    total.cellLeft(30, 40);
    EXPECT_EQ(total.value(), 90);
    // Ctrl+M on a line holding 30 gives it the 40 that completes 100.
    EXPECT_EQ(total.completeWith(30), 40);
    EXPECT_EQ(total.value(), 100);
}

} // namespace
