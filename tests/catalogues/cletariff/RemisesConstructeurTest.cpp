/*
 * Checks the discount grid of one manufacturer, from reading to saving. lignesRemise() merges the
 * family codes of ImportCleRemise with the discounts stored in RemiseCle and adds headings, and
 * enregistreRemises() writes the edited lines back together with the global discount. The tests
 * compare the lines and the stored rows as short texts of the form code|first|second.
 */
#include "catalogues/cletariff/RemisesConstructeur.h"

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

// Manufacturer 12 mixes letter codes with numeric ones and 7 has numeric ones alone, which decides
// the headings. B is inserted before A to show that the grid sorts its lines. B and 102 have no
// RemiseCle row, so they must appear at 0.
std::unique_ptr<dao::Database> remisesDb(const QString& path)
{
    auto db = dao::CreateDatabase(path);
    const schema::DatabaseDecl company = schema::companyDatabase();
    for (const char* name : {"ImportCleFamille", "ImportCleRemise", "RemiseCle"})
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu, Remise) VALUES ('12', 'LEGRAND', True, 3)");
    db->Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu, Remise) VALUES ('7', 'HAGER', True, 0)");
    for (const char* code : {"B", "A", "101", "102"})
        db->Execute(QStringLiteral("INSERT INTO ImportCleRemise (CodeFam, NomFam, CodeRem) VALUES ('12', 'LEGRAND', '%1')")
                        .arg(QString::fromLatin1(code)));
    for (const char* code : {"200", "201"})
        db->Execute(QStringLiteral("INSERT INTO ImportCleRemise (CodeFam, NomFam, CodeRem) VALUES ('7', 'HAGER', '%1')")
                        .arg(QString::fromLatin1(code)));
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'A', 10, 5)");
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '101', 8, 0)");
    db->Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '', 3, 0)");
    return db;
}

// The doubles are written in their shortest form, so 5 gives "5" and 12.5 gives "12.5".
QStringList texte(const QList<LigneRemise>& lignes)
{
    QStringList out;
    for (const LigneRemise& l : lignes)
        out << QStringLiteral("%1|%2|%3").arg(l.code).arg(l.remise1).arg(l.remise2);
    return out;
}

// Reads the stored rows rather than the grid, so a row deleted and a row kept at 0 can be told
// apart. The global row has an empty code and sorts first.
QStringList remisesCle(dao::Database& db, const QString& codeFam)
{
    QStringList out;
    for (auto rs = db.OpenRecordset("SELECT CodeRem, Remise1, Remise2 FROM RemiseCle WHERE CodeFam = '" + codeFam
                                        + "' ORDER BY CodeRem",
                                    dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        out << QStringLiteral("%1|%2|%3")
                   .arg(rs->Fields(0).Value().toString())
                   .arg(rs->Fields(1).Value().toDouble())
                   .arg(rs->Fields(2).Value().toDouble());
    return out;
}

} // namespace

TEST(RemisesConstructeurTest, DiscountFamiliesComeFirstThenABlankLineThenProductFamilies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = remisesDb(dir.filePath("societe.mdb"));
    // Codes made of digits go under the product heading and the others under the discount heading,
    // so 12 gets both groups with a blank line between them.
    EXPECT_EQ(texte(lignesRemise(*db, "12")),
              (QStringList{"Familles de remise :|0|0", "A|10|5", "B|0|0", "|0|0", "Familles de produit :|0|0", "101|8|0",
                           "102|0|0"}));
    EXPECT_EQ(texte(lignesRemise(*db, "7")), (QStringList{"Familles de produit :|0|0", "200|0|0", "201|0|0"}))
        << "only numeric codes: no first heading and no blank line";
    // An unknown manufacturer gives no lines at all, not even a heading.
    EXPECT_TRUE(lignesRemise(*db, "99").isEmpty());
    EXPECT_EQ(nomConstructeur(*db, "12"), "LEGRAND");
    EXPECT_EQ(nomConstructeur(*db, "99"), "");
    EXPECT_EQ(remiseGlobale(*db, "12"), 3);
    // Headings and the blank separator are lines of the same list as the codes, so this test is
    // what tells which ones can be edited.
    EXPECT_FALSE(ligneSaisissable("Familles de remise :"));
    EXPECT_FALSE(ligneSaisissable(" "));
    EXPECT_TRUE(ligneSaisissable("A"));
}

TEST(RemisesConstructeurTest, ALineAtZeroLosesItsRowAndTheGlobalRowIsAlwaysWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = remisesDb(dir.filePath("societe.mdb"));
    QList<LigneRemise> lignes = lignesRemise(*db, "12");
    // Index 0 is the first heading, so A is at 1 and B at 2.
    lignes[1].remise1 = lignes[1].remise2 = 0; // A back to 0 and 0
    lignes[2].remise1 = 4;                     // B given a discount
    enregistreRemises(*db, "12", lignes, 0);
    // A's row is deleted, B gains one and 101 keeps its 8. The global row stays although it is 0,
    // and the headings passed in with the lines leave no row.
    EXPECT_EQ(remisesCle(*db, "12"), (QStringList{"|0|0", "101|8|0", "B|4|0"}))
        << "102, never stored and left at 0 and 0, adds nothing";
    EXPECT_EQ(remiseGlobale(*db, "12"), 0);

    // No family at all: only the global row and the manufacturer's discount.
    enregistreRemises(*db, "7", lignesRemise(*db, "99"), 12.5);
    // The list for the unknown 99 is empty, so the 12.5 is stored alone, as the first discount of
    // the row without a code.
    EXPECT_EQ(remisesCle(*db, "7"), QStringList{"|12.5|0"});
    EXPECT_EQ(remiseGlobale(*db, "7"), 12.5);
}
