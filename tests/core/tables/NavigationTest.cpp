/*
 * Walks three clients in key order with the four move helpers, which return the asked field of the
 * record they land on. A move past either end returns null and leaves the current record where it
 * was, so each step depends on the one before.
 */
#include "core/tables/Navigation.h"

#include "TablesFixture.h"

using NavigationTest = TablesTest;

TEST_F(NavigationTest, RecordNavigationStopsAtEitherEnd)
{
    addClient(mine.get(), "C1", "ALBERT");
    addClient(mine.get(), "C2", "BERNARD");
    addClient(mine.get(), "C3", "CLAUDE");
    auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("PrimaryKey"));

    EXPECT_EQ(AllerDernier(rs.get(), "Nom").toString(), "CLAUDE");
    EXPECT_TRUE(AllerSuivant(rs.get(), "Nom").isNull());
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "C3") << "left on the last record";
    EXPECT_EQ(AllerPrecedent(rs.get(), "Nom").toString(), "BERNARD");
    EXPECT_EQ(AllerPremier(rs.get(), "Code").toString(), "C1");
    EXPECT_TRUE(AllerPrecedent(rs.get(), "Nom").isNull());
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "C1") << "left on the first record";
    EXPECT_EQ(AllerSuivant(rs.get(), "Nom").toString(), "BERNARD");

    // With no row to stand on, all four moves must return null. The table is reopened because the
    // recordset above still stands on C1.
    mine->Execute("DELETE FROM Client");
    auto empty = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
    for (auto move : {AllerPremier, AllerDernier, AllerPrecedent, AllerSuivant})
        EXPECT_TRUE(move(empty.get(), "Nom").isNull());
}
