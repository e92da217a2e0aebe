/*
 * Exports two articles from a company database into a table of a second database, CIBLE.MDB, and
 * checks the table and its rows. The path is createTargetTable(), then checkTargetTable(), then a
 * query from requeteExport() that exportToDatabase() runs on the source while writing to the
 * target. checkTargetTable() returns an empty string when the table fits the columns and a message
 * when it does not.
 */
#include "exchange/export/ExportBase.h"
#include "exchange/export/LignesExport.h"

#include "platform/dao/Database.h"

#include "support/SchemaCompany.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

class DatabaseTargetTest : public SchemaCompanyTest {
protected:
    DatabaseTargetTest() : SchemaCompanyTest({"ElementArt"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("ElementArt", {{"Code", "ART1"}, {"Libelle", "Vis"}, {"Pv", 1.5}});
        add("ElementArt", {{"Code", "ART2"}, {"Libelle", "Boulon"}, {"Pv", 2.5}});
        // Stays open for the whole test. TearDown closes it, so a test that closes it must open it
        // again.
        target = dao::CreateDatabase(dir.filePath(QStringLiteral("CIBLE.MDB")));
    }
    void TearDown() override
    {
        target->Close();
        target.reset();
        SchemaCompanyTest::TearDown();
    }
    // Only Code and Pv are exported, so the table made has two fields although the articles also
    // have a Libelle.
    const QList<ExportFieldColumn> columns = {{"Code", "Code", 10, 15, ""}, {"Pv", "Pv", 7, 15, ""}};
    std::shared_ptr<dao::Database> target;
};

TEST_F(DatabaseTargetTest, AMissingTableIsMadeFromTheSourceFieldsAndFilled)
{
    createTargetTable(*base, QStringLiteral("ElementArt"), *target, QStringLiteral("Tarifs"), columns);
    EXPECT_EQ(checkTargetTable(*target, QStringLiteral("Tarifs"), columns), QString());
    const QString sql = requeteExport(QStringLiteral("ElementArt"), columns, QString(), QStringLiteral("[ElementArt].[Code]"));
    const CompteExportBase n = exportToDatabase(*base, sql, *target, QStringLiteral("Tarifs"));
    EXPECT_EQ(n.ecrits, 2);
    EXPECT_EQ(n.ignores, 0);
    auto rs = target->OpenRecordset(QStringLiteral("SELECT Code, Pv FROM Tarifs ORDER BY Code"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("ART1"));
    EXPECT_DOUBLE_EQ(rs->Fields(1).Value().toDouble(), 1.5);
    // The recordset belongs to `target` and is released before that database is closed.
    rs.reset();

    // Another reader of the file sees the same rows and fields (in the
    // order written: it has not our engine's collation).
    target->Close();
    // Runs the sqlite3 command-line program, which must be installed. It prints one line per row
    // with fields parted by `|`.
    QProcess reader;
    reader.start(QStringLiteral("sqlite3"), {dir.filePath(QStringLiteral("CIBLE.MDB")),
                                              QStringLiteral("SELECT Code, Pv FROM Tarifs ORDER BY rowid;")});
    ASSERT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.readAllStandardOutput(), QByteArray("ART1|1.5\nART2|2.5\n"))
        << reader.readAllStandardError().toStdString();
    // Opened again because TearDown calls Close() on it.
    target = dao::OpenDatabase(dir.filePath(QStringLiteral("CIBLE.MDB")), false, false);
}

TEST_F(DatabaseTargetTest, AnExistingTableOfAnotherShapeIsRefused)
{
    target->Execute(QStringLiteral("CREATE TABLE Tarifs (Code TEXT(15), Pv DOUBLE, Remise DOUBLE)"));
    EXPECT_EQ(checkTargetTable(*target, QStringLiteral("Tarifs"), columns),
              QStringLiteral("!#La table Tarifs contient 3 champs .@ Vous essayez d'en exporter 2"));
    // Here the number of fields agrees, two and two, but the first is called Ref instead of Code,
    // which leads to the other message.
    target->Execute(QStringLiteral("CREATE TABLE Autre (Ref TEXT(15), Pv DOUBLE)"));
    EXPECT_TRUE(checkTargetTable(*target, QStringLiteral("Autre"), columns)
                    .startsWith(QStringLiteral("!#La structure de la table Autre est différente")));
}

} // namespace
