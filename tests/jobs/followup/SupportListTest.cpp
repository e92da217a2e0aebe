/*
 * Checks the support list, a text in which each code stands between tabs, for searching, ranking,
 * adding and removing. The framing is what tells "D1" from "D10", so the edits must preserve it.
 */
#include "jobs/followup/SupportList.h"

#include <gtest/gtest.h>

namespace {

const QString kD1AndD10 = QStringLiteral("\tD1\tD10\t");

TEST(SupportListTest, ACodeIsFoundOnlyBetweenTabs)
{
    const struct {
        const char* code;
        bool held;
        // Ranks count from 1, which leaves 0 to mean that the code is not in the list.
        int rank;
    } cases[] = {{"D1", true, 1}, {"D10", true, 2}, {"1", false, 0}, {"D", false, 0}, {"10", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(followup::holdsSupport(kD1AndD10, QString::fromLatin1(c.code)), c.held) << c.code;
        EXPECT_EQ(followup::supportRank(kD1AndD10, QString::fromLatin1(c.code)), c.rank) << c.code;
    }
}

TEST(SupportListTest, AddingAndRemovingKeepTheFramingAndNeverRepeatACode)
{
    EXPECT_EQ(followup::withSupport(QString(), QStringLiteral("D1")), QStringLiteral("\tD1\t"));
    EXPECT_EQ(followup::withSupport(kD1AndD10, QStringLiteral("1")), QStringLiteral("\tD1\tD10\t1\t"));
    EXPECT_EQ(followup::withSupport(kD1AndD10, QStringLiteral("D10")), kD1AndD10);
    EXPECT_EQ(followup::withoutSupport(kD1AndD10, QStringLiteral("D10")), QStringLiteral("\tD1\t"));
    EXPECT_EQ(followup::withoutSupport(kD1AndD10, QStringLiteral("1")), kD1AndD10);
    // Removing the last code leaves an empty text, not a lone tab, so adding can start again from
    // nothing.
    EXPECT_EQ(followup::withoutSupport(QStringLiteral("\tD1\t"), QStringLiteral("D1")), QString());
}

} // namespace
