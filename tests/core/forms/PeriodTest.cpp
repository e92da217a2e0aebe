/*
 * Checks that two date fields are exchanged when the start is later than the end and left alone
 * otherwise.
 */
#include "core/forms/Periode.h"
#include "platform/ctl/StdSais.h"

#include <gtest/gtest.h>

namespace {

TEST(PeriodTest, SwapsOnlyWhenReversed)
{
    ctl::StdSais debut, fin;
    debut.setEntryFormat("D");
    fin.setEntryFormat("D");
    debut.SetText("15/03/26");
    fin.SetText("01/03/26");
    VerifiePeriode(&debut, &fin);
    EXPECT_EQ(debut.Text(), "01/03/26");
    EXPECT_EQ(fin.Text(), "15/03/26");
    // Now in order, so a second call must not swap them back.
    VerifiePeriode(&debut, &fin);
    EXPECT_EQ(debut.Text(), "01/03/26");
    fin.SetText("");
    VerifiePeriode(&debut, &fin);
    EXPECT_EQ(debut.Text(), "01/03/26");
}

} // namespace
