#include "platform/dao/sql/Translate.h"

#include <gtest/gtest.h>

using dao::sql::translate;

namespace {

struct ShapeCase {
    const char* engine;
    const char* table;      // null: rows are not rows of one table
    const char* qualifier;
};

// A dynaset keys its rows by the rowid of the one table they come from, and
// is updatable only then: any query whose rows are not that table's must say so.
const ShapeCase kShapes[] = {
    {"SELECT * FROM Client", "Client", R"("Client")"},
    {"SELECT Code, Nom FROM [Table X] AS T WHERE Code > 'A' ORDER BY Nom", "Table X", R"("T")"},
    {"SELECT c.* FROM Client c", "Client", R"("c")"},
    {"SELECT TOP 5 Code FROM Devis ORDER BY Code DESC", "Devis", R"("Devis")"},
    {"SELECT DISTINCTROW Tiers.* FROM Tiers", "Tiers", R"("Tiers")"},
    {"SELECT * FROM (Client)", "Client", R"("Client")"},
    {"PARAMETERS P Text; SELECT * FROM Client WHERE Code = P", "Client", R"("Client")"},
    // Aggregates and grouping elsewhere than the select list leave the rows alone.
    {"SELECT * FROM t WHERE a IN (SELECT Max(a) FROM u GROUP BY b)", "t", R"("t")"},
    {"SELECT * FROM t WHERE EXISTS (SELECT * FROM u UNION SELECT * FROM v)", "t", R"("t")"},
    // Rows that are not one table's.
    {"SELECT DISTINCT Etat FROM Devis", nullptr, nullptr},
    {"SELECT DISTINCTROW a.* FROM a INNER JOIN b ON a.k = b.k", nullptr, nullptr},
    {"SELECT Count(*) FROM Client", nullptr, nullptr},
    {"SELECT Sum(Qte) AS Total FROM Ligne", nullptr, nullptr},
    {"SELECT Code, (SELECT Max(Qte) FROM Ligne) AS M FROM Client", nullptr, nullptr},
    {"SELECT Code FROM Ligne GROUP BY Code", nullptr, nullptr},
    {"SELECT Code FROM Ligne HAVING Code > 'A'", nullptr, nullptr},
    {"SELECT Code FROM a UNION SELECT Code FROM b", nullptr, nullptr},
    {"SELECT * FROM a, b", nullptr, nullptr},
    {"SELECT * FROM a LEFT JOIN b ON a.k = b.k", nullptr, nullptr},
    {"SELECT * FROM (SELECT * FROM Client) AS s", nullptr, nullptr},
    {"SELECT 1", nullptr, nullptr},
    {"DELETE FROM Client", nullptr, nullptr},
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, NameTheOneTableTheRowsComeFrom)
{
    const ShapeCase& c = GetParam();
    const auto t = translate(QString::fromUtf8(c.engine));
    ASSERT_EQ(t.shape.isSingleTable(), c.table != nullptr) << c.engine;
    if (!c.table)
        return;
    EXPECT_EQ(t.shape.table.toStdString(), c.table) << c.engine;
    EXPECT_EQ(t.shape.qualifier.toStdString(), c.qualifier) << c.engine;
    // The select list starts there: a key column goes in front of it.
    EXPECT_TRUE(t.sql.left(t.shape.selectListAt) == QLatin1String("SELECT")) << c.engine;
    EXPECT_TRUE(t.sql.at(t.shape.selectListAt) == QLatin1Char(' ')) << c.engine;
}

INSTANTIATE_TEST_SUITE_P(Dialect, ShapeTest, ::testing::ValuesIn(kShapes));

} // namespace
