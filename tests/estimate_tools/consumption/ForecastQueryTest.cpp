/*
 * Checks forecastQuery in two ways: first the exact text of the statement for several sets of
 * options, then the rows it returns from a table filled by fillForecastTable. The options decide
 * the type filter, the grouping columns and the sort order.
 */
#include "estimate_tools/consumption/ForecastFill.h"
#include "estimate_tools/consumption/ForecastQuery.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include "ForecastFixture.h"

using namespace consumption;

namespace {

// Type and FlagSsTrait are not grouped on, so they need an aggregate. With true stored as -1, MIN
// marks a group as subcontracted as soon as one of its rows is. The IIf keeps a group whose
// quantities cancel out from dividing by zero.
const QString kSelect = QStringLiteral(
    "SELECT Code, Libelle, Unite, SsTrait, SUM(Qtt) AS SumQtt, SUM(DebourseTot) AS SumTot,"
    " IIf(SUM(Qtt) = 0, 0, SUM(DebourseTot) / SUM(Qtt)) AS AvgDeb, MIN(Type) AS Type,"
    " MIN(FlagSsTrait) AS FlagSsTrait");

// f, m and a switch on the types F, M and A. analyse picks the grouping (G, F, T or O), and
// classement sorts by Code for C and by Libelle for D.
ForecastOptions options(bool f, bool m, bool a, bool sousTraitance, char analyse, char classement)
{
    ForecastOptions o;
    o.fournitures = f;
    o.mainOeuvre = m;
    o.materiel = a;
    o.sousTraitance = sousTraitance;
    o.analyse = QLatin1Char(analyse);
    o.classement = QLatin1Char(classement);
    return o;
}

TEST(ForecastQueryTest, StatementWordForWord)
{
    struct Case {
        ForecastOptions o;
        const char* rest; // after the SELECT part
    };
    // A single type M or A is matched with LIKE, several with IN, and type F brings the blank type
    // along. Without sousTraitance a condition on FlagSsTrait is added; 'O' also demands NivOuv =
    // 1.
    const Case cases[] = {
        {options(true, false, false, true, 'G', 'C'),
         " FROM TempPrev01 WHERE Type IN (\"F\", \" \") GROUP BY Code, Libelle, Unite, SsTrait ORDER BY Code"},
        {options(false, true, false, true, 'G', 'D'),
         " FROM TempPrev01 WHERE Type LIKE \"M\" GROUP BY Code, Libelle, Unite, SsTrait ORDER BY Libelle"},
        {options(false, false, true, false, 'F', 'C'),
         " FROM TempPrev01 WHERE Type LIKE \"A\" AND FlagSsTrait = 0 GROUP BY Code, Libelle, Unite, SsTrait"
         " ORDER BY SsTrait, Code"},
        {options(true, true, true, true, 'T', 'D'),
         ", NumTranche, NivTr FROM TempPrev01 WHERE Type IN (\"F\", \" \", \"M\", \"A\") GROUP BY Code, Libelle,"
         " Unite, SsTrait, NumTranche, NivTr ORDER BY NumTranche, Libelle"},
        {options(false, true, true, false, 'O', 'C'),
         ", NumTranche, NumOuvrage FROM TempPrev01 WHERE Type IN (\"M\", \"A\") AND FlagSsTrait = 0 AND NivOuv = 1"
         " GROUP BY Code, Libelle, Unite, SsTrait, NumTranche, NumOuvrage ORDER BY NumTranche, NumOuvrage, Code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forecastQuery(c.o, QStringLiteral("TempPrev01")), kSelect + QString::fromUtf8(c.rest));
}

class ForecastQueryQueryTest : public ForecastTest {
protected:
    struct Row {
        QString code;
        QString ssTrait;
        double sumQtt;
        double sumTot;
        double avgDeb;
        QString type;
    };
    // Refills the table on each call, so runs with different options do not depend on each other.
    // The labels are not needed here.
    std::vector<Row> run(const QString& code, const ForecastOptions& o)
    {
        ForecastLabels labels;
        EXPECT_TRUE(fillForecastTable(*base, QStringLiteral("TempPrev01"), code, labels));
        std::vector<Row> rows;
        auto rs = base->OpenRecordset(forecastQuery(o, QStringLiteral("TempPrev01")), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows.push_back({rs->Fields(QStringLiteral("Code")).Value().toString(),
                            rs->Fields(QStringLiteral("SsTrait")).Value().toString(),
                            rs->Fields(QStringLiteral("SumQtt")).Value().toDouble(),
                            rs->Fields(QStringLiteral("SumTot")).Value().toDouble(),
                            rs->Fields(QStringLiteral("AvgDeb")).Value().toDouble(),
                            rs->Fields(QStringLiteral("Type")).Value().toString()});
        return rows;
    }
};

// CIMENT shows that the average is weighted: (3 × 10 + 1 × 14) / 4 = 11, where the plain mean of
// 10 and 14 is 12.
TEST_F(ForecastQueryQueryTest, CancellingLinesGiveAnAverageOfZero)
{
    estimate(QStringLiteral("D1"), {article("BRIQUE", 2, 2), article("BRIQUE", -2, 2), article("CIMENT", 3, 10),
                                    article("CIMENT", 1, 14)});
    const std::vector<Row> rows = run(QStringLiteral("D1"), ForecastOptions());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, QStringLiteral("BRIQUE"));
    EXPECT_DOUBLE_EQ(rows[0].sumQtt, 0);
    EXPECT_DOUBLE_EQ(rows[0].avgDeb, 0);
    EXPECT_DOUBLE_EQ(rows[1].sumQtt, 4);
    EXPECT_DOUBLE_EQ(rows[1].sumTot, 44);
    EXPECT_DOUBLE_EQ(rows[1].avgDeb, 11);
    EXPECT_EQ(rows[1].type, QStringLiteral("F"));
}

TEST_F(ForecastQueryQueryTest, TypesAndSubcontractingFilterTheRows)
{
    estimate(QStringLiteral("D1"),
             {article("MO", 2, 30, 0, QLatin1Char('M'), 1), article("GRUE", 1, 50, 0, QLatin1Char('A'), 2),
              article("", 1, 5, 0, QLatin1Char(' ')), supplied(work(1, "Mur"), "SOUSTR"), article("BRIQUE", 4, 2, 1),
              supplied(article("CIMENT", 3, 10), "LAFARGE")});
    // The free line has an empty code, so a result that includes it starts with a comma.
    const auto codes = [&](const ForecastOptions& o) {
        QStringList out;
        for (const Row& r : run(QStringLiteral("D1"), o))
            out << r.code;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(codes(options(true, false, false, true, 'G', 'C')), QStringLiteral(",BRIQUE,CIMENT"));
    // BRIQUE goes because its work is subcontracted; CIMENT stays, since a supplier of its own
    // does not set the flag.
    EXPECT_EQ(codes(options(true, false, false, false, 'G', 'C')), QStringLiteral(",CIMENT"));
    EXPECT_EQ(codes(options(false, true, false, true, 'G', 'C')), QStringLiteral("MO"));
    EXPECT_EQ(codes(options(false, true, true, true, 'G', 'C')), QStringLiteral("GRUE,MO"));
    EXPECT_EQ(codes(options(true, true, true, true, 'O', 'C')), QStringLiteral("BRIQUE"));
    // Suppliers sort as empty, LAFARGE, SOUSTR, which puts CIMENT before BRIQUE.
    EXPECT_EQ(codes(options(true, false, false, true, 'F', 'C')), QStringLiteral(",CIMENT,BRIQUE"));
}

} // namespace
