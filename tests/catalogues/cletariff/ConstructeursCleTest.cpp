/*
 * Checks the copying of agencies, manufacturers and discount families from the tariff CD into the
 * company database, and the marking of manufacturers as usual. Cd builds both sides as small
 * temporary databases, tables for the disc and societe for the company. litConstructeurs() works
 * out the usual manufacturers from the RemiseCle rows, so the second test calls it again after its
 * changes to see what they really did.
 */
#include "catalogues/cletariff/ConstructeursCle.h"
#include "catalogues/cletariff/SourcesCle.h"

#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cletariff;

namespace {

// Gives one string per record with its fields joined by |, so a result set compares with a literal
// list. Null and empty text look the same in it.
QStringList lignesCd(dao::Database& db, const QString& sql)
{
    QStringList out;
    for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->Eof(); rs->MoveNext()) {
        QStringList champs;
        for (const QVariant& v : rs->Values())
            champs << v.toString();
        out << champs.join(QLatin1Char('|'));
    }
    return out;
}

// dir is declared first and so destroyed last: both databases are released before their folder is
// removed.
struct Cd {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> tables;
    std::unique_ptr<dao::Database> societe;

    // The rows are set in contrast. LEGRAND (12) has discounts and SCHNEIDER (7) has none, agency
    // AUTRE belongs to company 4, family 999 names a manufacturer absent from CONSTRUCTEURS, and
    // 99/OLD is a leftover that the rebuild has to drop.
    Cd()
    {
        tables = dao::CreateDatabase(dir.filePath("CDROM.sqlite"));
        tables->Execute("CREATE TABLE AGENCES (Id_Societe TEXT(5), ID_AGENCE TEXT(20), Agence TEXT(60), Resp TEXT(30),"
                        " Adr1 TEXT(50), Adr2 TEXT(50), Cp TEXT(15), Ville TEXT(25), Tel TEXT(20), Fax TEXT(20))");
        tables->Execute("CREATE TABLE CONSTRUCTEURS (ID_CONSTRUCTEUR TEXT(5), CONSTRUCTEUR TEXT(50))");
        tables->Execute("CREATE TABLE Remises (ID_CONSTRUCTEUR TEXT(5), CONSTRUCTEUR TEXT(50), CODE_REMISE TEXT(5))");
        tables->Execute("CREATE TABLE Familles (CONSTRUCTEUR TEXT(50), CODE_FAMILLE TEXT(5))");
        tables->Execute("INSERT INTO AGENCES VALUES ('3', 'LYON1', 'AGENCE DE LYON GERLAND AVEC UN NOM TRES LONG', 'M. PIC',"
                        " '1 rue A', '', '69007', 'LYON', '0400000000', '')");
        tables->Execute("INSERT INTO AGENCES VALUES ('4', 'AUTRE', 'AUTRE SOCIETE', '', '', '', '', '', '', '')");
        tables->Execute("INSERT INTO CONSTRUCTEURS VALUES ('7', 'SCHNEIDER')");
        tables->Execute("INSERT INTO CONSTRUCTEURS VALUES ('12', 'LEGRAND')");
        tables->Execute("INSERT INTO Remises VALUES ('12', 'LEGRAND', 'A')");
        tables->Execute("INSERT INTO Remises VALUES ('7', 'SCHNEIDER', 'B')");
        tables->Execute("INSERT INTO Familles VALUES ('LEGRAND', '101')");
        tables->Execute("INSERT INTO Familles VALUES ('INCONNU', '999')");

        societe = dao::CreateDatabase(dir.filePath("societe.mdb"));
        const schema::DatabaseDecl company = schema::companyDatabase();
        for (const char* name : {"ImportCleAgc", "ImportCleFamille", "ImportCleRemise", "RemiseCle"})
            schema::createTable(*societe, *company.table(QString::fromLatin1(name)));
        // An empty CodeRem marks the manufacturer's global discount. This 3 comes back as Remise
        // in ImportCleFamille.
        societe->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '', 3, 0)");
        societe->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'A', 10, 5)");
        societe->Execute("INSERT INTO ImportCleRemise (CodeFam, CodeRem) VALUES ('99', 'OLD')");
    }
};

} // namespace

TEST(ConstructeursCleTest, TheCdInformationIsCopiedAndManufacturersWithDiscountsAreUsual)
{
    Cd cd;
    ASSERT_TRUE(cd.dir.isValid());
    auto reader = tablesSqlite(*cd.tables);
    // Company 3 keeps LYON1 and leaves AUTRE out. The agency name comes back as its first 30
    // characters, ending at "AVEC UN".
    litAgences(*reader, *cd.societe, 3);
    EXPECT_EQ(lignesCd(*cd.societe, "SELECT Code, Nom, Interloc, CP, Ville FROM ImportCleAgc"),
              QStringList{"LYON1|AGENCE DE LYON GERLAND AVEC UN|M. PIC|69007|LYON"})
        << "only the tariff company's agencies, each value cut to its column";

    // The codes are enclosed in semicolons on both sides, so a search for ;12; cannot hit 1234.
    EXPECT_EQ(litConstructeurs(*reader, *cd.societe), ";12;");
    EXPECT_EQ(lignesCd(*cd.societe, "SELECT CodeFam, NomFam, Visu, Remise FROM ImportCleFamille ORDER BY CodeFam")
                  .join(";")
                  .toStdString(),
              "12|LEGRAND|true|3;7|SCHNEIDER|false|0")
        << "a new manufacturer is not usual, and says so";
    // Familles gives the manufacturer by name, so LEGRAND has to be turned back into 12 to produce
    // 12|101. The 10 and 5 of 12|A come from RemiseCle, and codes without a row there get 0.
    EXPECT_EQ(lignesCd(*cd.societe,
                     "SELECT CodeFam, CodeRem, Remise1, Remise2 FROM ImportCleRemise ORDER BY CodeFam, CodeRem"),
              (QStringList{"12|101|0|0", "12|A|10|5", "7|B|0|0"}))
        << "rebuilt: the old row goes, a family of an unknown manufacturer is skipped";
}

TEST(ConstructeursCleTest, RemovingAUsualManufacturerAskedNonKeepsItAndItsDiscounts)
{
    Cd cd;
    ASSERT_TRUE(cd.dir.isValid());
    auto reader = tablesSqlite(*cd.tables);
    litConstructeurs(*reader, *cd.societe);

    QString asked;
    // The callback stands for the user's answer. False stops the removal before the data changes:
    // 12 stays usual and both its rows, the global one and A, remain.
    EXPECT_FALSE(enleveHabituel(*cd.societe, "12", [&](const QString& q) {
        asked = q;
        return false;
    }));
    EXPECT_EQ(asked, "?#Désirez-vous supprimer les remises@associées à ce constructeur ?@@12 - LEGRAND");
    EXPECT_EQ(litConstructeurs(*reader, *cd.societe), ";12;");
    EXPECT_EQ(lignesCd(*cd.societe, "SELECT CodeRem FROM RemiseCle WHERE CodeFam = '12' ORDER BY CodeRem"),
              (QStringList{"", "A"}));

    // Answered yes, the same call deletes both rows and resets Visu and Remise.
    EXPECT_TRUE(enleveHabituel(*cd.societe, "12", [](const QString&) { return true; }));
    EXPECT_TRUE(lignesCd(*cd.societe, "SELECT CodeRem FROM RemiseCle WHERE CodeFam = '12'").isEmpty());
    EXPECT_EQ(lignesCd(*cd.societe, "SELECT Visu, Remise FROM ImportCleFamille WHERE CodeFam = '12'"),
              QStringList{"false|0"});

    // 12 has no discount row left at this point, so 7 is listed alone.
    ajouteHabituel(*cd.societe, "7");
    EXPECT_EQ(litConstructeurs(*reader, *cd.societe), ";7;") << "a global row at 0 keeps it usual";
}
