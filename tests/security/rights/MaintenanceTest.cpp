/*
 * Checks the maintenance routines by damaging or repeating their work and reading the result back
 * through DAO. Each test makes its own data, runs a rebuild, and compares complete lists rather
 * than single rows, so lost, extra or reordered entries show up. The rebuilds must give the same
 * contents however often they run, and a rebuild of the rights that fails part way must leave the
 * earlier rows in place.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/WriteFault.h"
#include "platform/runtime/RuntimeError.h"
#include "security/maintenance/Maintenance.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace security;

namespace {

class MaintenanceTest : public ShellTest {
protected:
    // Takes the first field of each row in the order the recordset delivers, as text, so the query
    // decides which column and which order are compared.
    QStringList column(dao::Database& db, const QString& sql)
    {
        QStringList values;
        auto rs = db.OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext())
            values << rs->Fields(0).Value().toString();
        return values;
    }
    // Keeps the order of the collection, so comparing two of these lists checks the order of the
    // relations as well as their names.
    QStringList relationNames(dao::Database& db)
    {
        QStringList names;
        for (int i = 0; i < db.Relations().Count(); ++i)
            names << db.Relations()[i].Name();
        return names;
    }
};

TEST_F(MaintenanceTest, TheRightsTableHoldsTheCatalogueInOrder)
{
    auto db = dao::OpenDatabase(folder(createCompany()) + QStringLiteral("Pradel.mdb"));
    // The table is emptied and given a row of its own, so the test shows both that the full
    // catalogue is written and that a foreign row such as 999 does not survive.
    db->Execute(QStringLiteral("DELETE * FROM SysDroits"));
    db->Execute(QStringLiteral("INSERT INTO SysDroits (Code, Nom) VALUES ('999', 'Ancien droit')"));
    InitialiseDroits(db.get());
    // No ORDER BY here: the order in which the rows come back is itself under test. The codes are
    // text, and sorting them would put 10 before 2.
    const QStringList codes = column(*db, QStringLiteral("SELECT Code FROM SysDroits"));
    // The numbers 2 to 109 are 108 codes; without 4 and 108 there remain 106.
    ASSERT_EQ(codes.size(), 106);
    QStringList expected;
    for (int r = 2; r <= 109; ++r)
        if (r != 4 && r != 108)
            expected << QString::number(r);
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Nom FROM SysDroits WHERE Code='49'")), QStringList{"Devis : Saisie"});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Nom FROM SysDroits WHERE Code='109'")),
              QStringList{"Devis : Import/Export"});
}

// A disk that fills up half way leaves the rights as they were.
TEST_F(MaintenanceTest, AFailedRebuildKeepsTheRights)
{
    auto db = dao::OpenDatabase(folder(createCompany()) + QStringLiteral("Pradel.mdb"));
    const QStringList before = column(*db, QStringLiteral("SELECT Code FROM SysDroits"));
    // Two empty lists would compare equal at the end, so the test needs rights to lose.
    ASSERT_FALSE(before.isEmpty());
    {
        // The block ends the fault's life before the table is read again.
        dao::faults::WriteFault fault(20);
        EXPECT_THROW(InitialiseDroits(db.get()), runtime::RuntimeError);
    }
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Code FROM SysDroits")), before);
}

// The main company of the data directory, then the open one.
TEST_F(MaintenanceTest, RebuildingTheRelationsTwiceGivesTheSameNames)
{
    const QString dossier = createCompany();
    setCurrentFolderName(dossier);
    ASSERT_EQ(OuvreSociete(), 0);
    auto db = companyDatabase();
    Messages m(1);
    VerifieIntegrite();
    const QStringList first = relationNames(*db);
    // A copy, because the recorder goes on collecting. If the first run gave 3 messages, the
    // second run's begin at index 3, which is where mid() cuts below.
    const QStringList firstMessages = m.texts;
    VerifieIntegrite();
    EXPECT_EQ(relationNames(*db), first);
    EXPECT_EQ(m.texts.mid(firstMessages.size()), firstMessages);
    for (const char* name : {"Client_Devis", "Client_Facture", "Devis_DevisLigne", "Devis_DevisPoste", "Devis_Facture",
                             "Facture_FactureLigne", "FinancModeReg_FinancModeRegLig", "FinancModeReg_Client"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(name))) << name;
    // Tables this company does not hold are reported and skipped.
    EXPECT_TRUE(m.any(QStringLiteral("Erreur : 3011")));
    EXPECT_EQ(db->Relations()[QStringLiteral("Client_Devis")].Attributes(), 2);
    // The list in first came from the open company; the database in the data directory must have
    // received the same relations.
    auto main = dao::OpenDatabase(data() + QStringLiteral("Pradel.mdb"));
    EXPECT_EQ(relationNames(*main), first);
}

TEST_F(MaintenanceTest, ParameterDefaultsAreWrittenAfresh)
{
    CreeParamDefaut();
    {
        // The block lets go of the database before the next call writes it again.
        auto db = dao::OpenDatabase(data() + QStringLiteral("ParamDef.Mdb"));
        // One kind of damage each: rows that are gone and a row whose text was altered. The count
        // of 49 covers the first, the name of row 1 the second.
        db->Execute(QStringLiteral("DELETE * FROM ParamDef WHERE ID > 10"));
        db->Execute(QStringLiteral("UPDATE ParamDef SET Nom = 'changé' WHERE ID = 1"));
    }
    CreeParamDefaut();
    auto db = dao::OpenDatabase(data() + QStringLiteral("ParamDef.Mdb"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT ID FROM ParamDef ORDER BY ID")).size(), 49);
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Nom FROM ParamDef WHERE ID = 1")), QStringList{"Date"});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ParamDef WHERE Code = 'SalCode2'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value().toInt(), 37);
    EXPECT_EQ(rs->Fields(QStringLiteral("TypeChamp")).Value().toInt(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("Format")).Value().toString(), QStringLiteral("4;G;M;B;>0;R"));
    EXPECT_EQ(rs->Fields(QStringLiteral("ListeTable")).Value().toString(), QStringLiteral("Salarie"));
    // The default is a single space, not an empty text.
    EXPECT_EQ(rs->Fields(QStringLiteral("ListeSqlDef")).Value().toString(), QStringLiteral(" "));
    EXPECT_FALSE(rs->Fields(QStringLiteral("Système")).Value().toBool());
    // Recordset and database are closed before the file is removed, since an open file cannot be
    // deleted on every platform.
    rs->Close();
    db->Close();
    // A missing file is made with its rows.
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("ParamDef.Mdb")));
    CreeParamDefaut();
    db = dao::OpenDatabase(data() + QStringLiteral("ParamDef.Mdb"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Code FROM ParamDef WHERE ID = 25")), QStringList{"ArtType"});
}

} // namespace
