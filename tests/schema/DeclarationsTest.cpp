/*
 * Checks the built-in template declarations without opening or writing a database file. The tests
 * walk templateDatabases() and run problems() over each declaration, then query the same set
 * through findTemplate and findTemplateTable. Lookups hand back pointers, null when nothing
 * matches, so they are asserted before use.
 */
#include "schema/Validation.h"
#include "schema/templates/Templates.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace schema;

TEST(DeclarationsTest, EveryDeclaredDatabaseIsSound)
{
    ASSERT_FALSE(templateDatabases().isEmpty());
    for (const DatabaseDecl& db : templateDatabases()) {
        EXPECT_FALSE(db.tables.isEmpty()) << qPrintable(db.fileName);
        // An empty list means no fault; comparing lists rather than testing for emptiness makes a
        // failure print the faults themselves.
        EXPECT_EQ(problems(db), QStringList()) << qPrintable(db.fileName);
    }
}

TEST(DeclarationsTest, FileNamesAreDistinct)
{
    // Names are lowered first because lookup ignores case: two files differing only in case would
    // be one name to findTemplate.
    QSet<QString> names;
    for (const DatabaseDecl& db : templateDatabases())
        names.insert(db.fileName.toLower());
    EXPECT_EQ(names.size(), templateDatabases().size());
}

TEST(DeclarationsTest, LookupIgnoresCase)
{
    const DatabaseDecl* company = findTemplate(QStringLiteral("pradel.MDB"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->fileName, QStringLiteral("Pradel.mdb"));

    const TableDecl* vues = findTemplateTable(QStringLiteral("PRADEL.mdb"), QStringLiteral("sysvues"));
    ASSERT_NE(vues, nullptr);
    EXPECT_EQ(vues->name, QStringLiteral("SysVues"));
    const FieldDecl* defaut = vues->field(QStringLiteral("DÉFAUT"));
    ASSERT_NE(defaut, nullptr);
    EXPECT_EQ(defaut->name, QStringLiteral("Défaut"));
    // Compares pointers, so both calls must lead to the same index object and not merely to equal
    // ones.
    EXPECT_EQ(vues->findIndex(QStringLiteral("primaire")), vues->primaryIndex());
}

TEST(DeclarationsTest, LookupOfUnknownNamesFindsNothing)
{
    EXPECT_EQ(findTemplate(QStringLiteral("Nowhere.mdb")), nullptr);
    EXPECT_EQ(findTemplateTable(QStringLiteral("Nowhere.mdb"), QStringLiteral("SysVues")), nullptr);
    // Date.mdb does exist, so this shows that the search stays inside the named database.
    EXPECT_EQ(findTemplateTable(QStringLiteral("Date.mdb"), QStringLiteral("SysVues")), nullptr);
    EXPECT_EQ(findTemplateTable(QStringLiteral("Pradel.mdb"), QString()), nullptr);
}

TEST(DeclarationsTest, EachTemplateHoldsItsOwnTables)
{
    EXPECT_NE(findTemplateTable(QStringLiteral("Date.mdb"), QStringLiteral("JoursAlarmes")), nullptr);
    EXPECT_NE(findTemplateTable(QStringLiteral("PrmEdt.mdb"), QStringLiteral("Param")), nullptr);
    EXPECT_NE(findTemplateTable(QStringLiteral("Pradel.mdb"), QStringLiteral("DefSte")), nullptr);
    EXPECT_EQ(findTemplateTable(QStringLiteral("Pradel.mdb"), QStringLiteral("Param")), nullptr);
}

TEST(DeclarationsTest, RightsCatalogueHoldsEveryRightOnce)
{
    const TableDecl* rights = findTemplateTable(QStringLiteral("Pradel.mdb"), QStringLiteral("SysDroits"));
    ASSERT_NE(rights, nullptr);
    QSet<int> codes;
    // Codes must rise strictly from above 0, which also rules out duplicates and text that toInt()
    // turns into 0.
    int previous = 0;
    for (const Row& row : rights->rows) {
        const int code = row.value(QStringLiteral("Code")).toString().toInt();
        EXPECT_GT(code, previous) << "catalogue order";
        previous = code;
        codes.insert(code);
        EXPECT_FALSE(row.value(QStringLiteral("Nom")).toString().isEmpty());
    }
    EXPECT_EQ(codes.size(), 106);
    for (int missing : {1, 4, 108, 110})
        EXPECT_FALSE(codes.contains(missing)) << missing;
    EXPECT_EQ(rights->rows[3].value(QStringLiteral("Nom")).toString(), QStringLiteral("Droits d'accès"));
}
