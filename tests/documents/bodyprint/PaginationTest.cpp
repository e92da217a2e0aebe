/*
 * Checks the record of page starts, a text of NumBuf values, against small lists of lines. A page
 * is found from a line's NumBuf and not from its position, so lines may be moved or deleted after
 * the pagination and the answers follow them. Lines and pages count from 1, and 0 means not found.
 */
#include "documents/bodyprint/Pagination.h"

#include <gtest/gtest.h>

using body::Pagination;

namespace {

// Display lines by NumBuf, as the body holds them.
std::vector<LigneDocument> lines(std::initializer_list<qint32> numBufs)
{
    std::vector<LigneDocument> out;
    for (qint32 n : numBufs) {
        LigneDocument l;
        l.NumBuf = n;
        out.push_back(l);
    }
    return out;
}

TEST(PaginationTest, TheTextStartsWithABlankAndHoldsEachPageStartFollowedByABlank)
{
    Pagination p;
    EXPECT_FALSE(p.exists());
    EXPECT_EQ(p.pageCount(), 1);
    p.append(12);
    p.append(40);
    p.append(77);
    EXPECT_EQ(p.text(), QStringLiteral(" 12 40 77 "));
    // Page 1 is implied: three starts make four pages, and an empty pagination counts as one.
    EXPECT_EQ(p.pageCount(), 4);
    p.clear();
    EXPECT_EQ(p.text(), QString());
}

TEST(PaginationTest, APageIsFoundWalkingUpFromTheLineAndNotByPartOfANumber)
{
    // Pages 2 and 3 start at the lines whose NumBuf are 12 and 2 (a line
    // moved up after the pagination keeps its NumBuf).
    Pagination p;
    p.append(12);
    p.append(2);
    const std::vector<LigneDocument> ls = lines({1, 5, 12, 7, 2, 21, 9});
    const struct {
        int line;
        int page;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {99, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(p.pageOf(ls, c.line), c.page) << "line " << c.line;
}

TEST(PaginationTest, TheFirstLineOfAPageIsWhereItsNumBufStandsNowAndNothingBeyondThePagination)
{
    Pagination p;
    p.append(12);
    p.append(40);
    const std::vector<LigneDocument> ls = lines({3, 12, 8, 40, 41});
    EXPECT_EQ(p.firstLineOf(ls, 1), 1);
    EXPECT_EQ(p.firstLineOf(ls, 2), 2);
    EXPECT_EQ(p.firstLineOf(ls, 3), 4);
    EXPECT_EQ(p.firstLineOf(ls, 4), 0);
    EXPECT_EQ(p.firstLineOf(ls, 0), 0);
    // The line that started page 3 was deleted since.
    EXPECT_EQ(p.firstLineOf(lines({3, 12, 8, 41}), 3), 0);
}

TEST(PaginationTest, ALineThatGoesOnOverTwoPagesBelongsToTheFirst)
{
    Pagination p;
    p.append(4);
    p.append(4);
    p.append(9);
    const std::vector<LigneDocument> ls = lines({1, 4, 9});
    EXPECT_EQ(p.pageCount(), 4);
    EXPECT_EQ(p.pageOf(ls, 2), 2);
    EXPECT_EQ(p.pageOf(ls, 3), 4);
    EXPECT_EQ(p.firstLineOf(ls, 3), 2);
}

} // namespace
