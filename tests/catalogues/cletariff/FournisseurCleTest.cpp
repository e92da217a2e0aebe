/*
 * Checks how fournisseurDeAgence() turns a typed code into a supplier code. A known supplier code
 * is returned as it is, while an agency code leads to the supplier named after the group and the
 * agency, which is created if need be. An empty result means the import must stop. MessageRecorder
 * captures the dialogs, so the tests also verify which ones appear and in what order.
 */
#include "catalogues/cletariff/FournisseurCle.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cletariff;

namespace {

// GRE and F0000001 belong together: the group SONEPAR and the agency GRENOBLE give the name
// "SONEPAR - GRENOBLE". LYON1 has no such supplier, which leaves it to the creation path.
std::unique_ptr<dao::Database> agences(const QString& path)
{
    auto db = dao::CreateDatabase(path);
    const schema::DatabaseDecl company = schema::companyDatabase();
    for (const char* name : {"ImportCleAgc", "Fournisseur"})
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Execute("INSERT INTO ImportCleAgc (Code, Nom, Interloc, Ville, Tel) VALUES ('LYON1', 'LYON GERLAND', 'M. PIC',"
                " 'LYON', '0400000000')");
    db->Execute("INSERT INTO ImportCleAgc (Code, Nom) VALUES ('GRE', 'GRENOBLE')");
    db->Execute("INSERT INTO Fournisseur (Code, Nom) VALUES ('F0000001', 'SONEPAR - GRENOBLE')");
    return db;
}

QStringList fournisseurs(dao::Database& db)
{
    QStringList out;
    for (auto rs = db.OpenRecordset("SELECT Code, Nom, Interloc, Ville, Tel FROM Fournisseur ORDER BY Code",
                                    dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext()) {
        QStringList champs;
        for (const QVariant& v : rs->Values())
            champs << v.toString();
        out << champs.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TEST(FournisseurCleTest, ASupplierCodeStandsAndAnUnknownCodeStopsTheImport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = agences(dir.filePath("societe.mdb"));
    MessageRecorder messages;
    // The trailing space is dropped before the code is returned, and a supplier that exists raises
    // no message.
    EXPECT_EQ(fournisseurDeAgence(*db, "F0000001 ", "SONEPAR"), "F0000001");
    EXPECT_TRUE(messages.texts.isEmpty());
    // XX is neither a supplier nor an agency, hence the error and the empty result.
    EXPECT_EQ(fournisseurDeAgence(*db, "XX", "SONEPAR"), "");
    ASSERT_EQ(messages.titles.size(), 1);
    EXPECT_EQ(messages.titles[0], "ERREUR");
}

TEST(FournisseurCleTest, AnAgencyTakesTheSupplierOfItsNameOrBecomesANewOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = agences(dir.filePath("societe.mdb"));
    {
        MessageRecorder oui(1);
        EXPECT_EQ(fournisseurDeAgence(*db, "GRE", "SONEPAR"), "F0000001") << "the supplier of the same name, taken";
        EXPECT_EQ(oui.titles, QStringList{"Fournisseur"});
    }
    {
        // Refusing the creation brings a second message, "Abandon", and the table keeps its single
        // row. The same agency can therefore be tried again below.
        MessageRecorder non(2);
        EXPECT_EQ(fournisseurDeAgence(*db, "LYON1", "SONEPAR"), "");
        EXPECT_EQ(non.titles, (QStringList{"Fournisseur", "Abandon"}));
        EXPECT_EQ(fournisseurs(*db).size(), 1);
    }
    MessageRecorder oui(1);
    const QString code = fournisseurDeAgence(*db, "LYON1", "SONEPAR");
    EXPECT_FALSE(code.isEmpty());
    // The new code is compared with the existing one rather than with a fixed value; the row is
    // then found by that code, with the contact, town and telephone copied from the agency.
    EXPECT_NE(code, "F0000001");
    EXPECT_TRUE(fournisseurs(*db).contains(code + "|SONEPAR - LYON GERLAND|M. PIC|LYON|0400000000"))
        << fournisseurs(*db).join(";").toStdString();
    ASSERT_FALSE(oui.texts.isEmpty());
    EXPECT_EQ(oui.titles.last(), "Information");
}
