/*
 * Tests how an older company database is brought up to date with the distributor's fields and news
 * table. Each test starts from two bare tables, runs the addition and then reads back the field
 * properties, the default value and the stored rows. The addition may be run at each opening, so a
 * second run must change nothing that is already there.
 */
#include "distributor/CsoFields.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CsoFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        db->Execute(QStringLiteral("CREATE TABLE DefSte (NomSte TEXT(50))"));
        db->Execute(QStringLiteral("CREATE TABLE ElementArt (Code TEXT(20))"));
        db->Execute(QStringLiteral("INSERT INTO DefSte (NomSte) VALUES ('Pradel')"));
        db->Execute(QStringLiteral("INSERT INTO ElementArt (Code) VALUES ('ART1')"));
    }
    QString property(const QString& table, const QString& field, const QString& name)
    {
        // The fields were added after the table definitions may first have been read, so the list
        // is refreshed before each lookup.
        db->TableDefs().Refresh();
        return db->TableDefs()[table].Fields()[field].Properties()[name].Value().toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
};

TEST_F(CsoFieldsTest, MissingFieldsAndNewsTableAreAddedWithTheirProperties)
{
    // A missing news table must give a plain false, not an error.
    EXPECT_FALSE(distributor::csoNewsAvailable(*db));
    distributor::addCsoFields(*db);

    struct Case {
        const char* table;
        const char* field;
        const char* nomClair;
        const char* format;
    };
    const Case cases[] = {
        {"DefSte", "CategorieCSO", "Catégorie", "A1;M"},
        {"DefSte", "NumCptCSO", "Numéro de compte", "A6"},
        {"DefSte", "MotPasseCSO", "Mot de passe", "A10"},
        {"ElementArt", "InfoCSO", "Information CSO", "A100;M"},
        {"ElementArt", "URLCSO", " ", " "},
        {"InfoGeneralCSO", "InfoCSO", "Information CSO", "A255;M"},
        {"InfoGeneralCSO", "URLCSO", " ", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QString t = QString::fromLatin1(c.table), f = QString::fromLatin1(c.field);
        // Captions have accents and need UTF-8, while the table and field names are plain ASCII.
        EXPECT_EQ(property(t, f, QStringLiteral("NomClair")), QString::fromUtf8(c.nomClair));
        EXPECT_EQ(property(t, f, QStringLiteral("ZUVFormat")), QString::fromUtf8(c.format));
        EXPECT_EQ(property(t, f, QStringLiteral("FormatSaisie")), QStringLiteral(" "));
    }

    // New rows take the category's default; the news table counts.
    db->Execute(QStringLiteral("INSERT INTO DefSte (NomSte) VALUES ('Autre')"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT CategorieCSO FROM DefSte WHERE NomSte = 'Autre'"));
    // The row names no category, so "N" can only come from the default of the added field.
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("N"));
    // An existing but empty table still counts as no news; one row is enough to turn the answer to
    // true.
    EXPECT_FALSE(distributor::csoNewsAvailable(*db));
    db->Execute(QStringLiteral("INSERT INTO InfoGeneralCSO (InfoCSO, URLCSO) VALUES ('Nouveau', 'cso.fr')"));
    EXPECT_TRUE(distributor::csoNewsAvailable(*db));
}

TEST_F(CsoFieldsTest, ASecondOpeningKeepsWhatIsThere)
{
    db->Execute(QStringLiteral("DROP TABLE DefSte"));
    // One of the distributor's fields is already there with a value, while the two others still
    // have to be added around it.
    db->Execute(QStringLiteral("CREATE TABLE DefSte (NomSte TEXT(50), NumCptCSO TEXT(6))"));
    db->Execute(QStringLiteral("INSERT INTO DefSte (NomSte, NumCptCSO) VALUES ('Pradel', '123456')"));
    distributor::addCsoFields(*db);
    db->Execute(QStringLiteral("INSERT INTO InfoGeneralCSO (InfoCSO) VALUES ('Gardée')"));
    // The second run meets the news table with a row in it and must neither recreate nor empty it.
    distributor::addCsoFields(*db);

    auto rs = db->OpenRecordset(QStringLiteral("SELECT NumCptCSO FROM DefSte"));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("123456"));
    EXPECT_TRUE(distributor::csoNewsAvailable(*db));
    db->TableDefs().Refresh();
    // Properties are set only on fields the addition creates itself. This one was there before, so
    // it gets no caption.
    EXPECT_FALSE(db->TableDefs()[QStringLiteral("DefSte")].Fields()[QStringLiteral("NumCptCSO")].Properties().Contains(
        QStringLiteral("NomClair")));
}

} // namespace
