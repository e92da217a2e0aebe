/*
 * Checks that ListeExports fills a list definition for the name "export", given here in lower
 * case, and leaves the definition as it was when the name is a different or a null one.
 */
#include "lists/sql/ListeExports.h"

#include <gtest/gtest.h>

TEST(ExportsTest, OnlyTheExportListIsDefined)
{
    lists::DefListe d;
    lists::ListeExports(QStringLiteral("export"), d);
    EXPECT_EQ(d.typeListe, "EXPORT");
    EXPECT_EQ(d.table, "EXPORT");
    EXPECT_EQ(d.titre, "Exports");
    EXPECT_TRUE(d.simple);
    EXPECT_EQ(d.sqlDefaut, "SELECT EXPORT.Nom,EXPORT.Table,EXPORT.TypeExport FROM EXPORT ORDER BY EXPORT.Nom;");

    lists::DefListe other;
    other.titre = QStringLiteral("Clients");
    lists::ListeExports(QStringLiteral("CLIENT"), other);
    lists::ListeExports(QString(), other);
    EXPECT_EQ(other.titre, "Clients");
    EXPECT_TRUE(other.table.isEmpty());
}
