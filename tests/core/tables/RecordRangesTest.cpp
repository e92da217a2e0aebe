#include "TablesFixture.h"

#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"

#include <cmath>
#include <limits>

// A number below the forms meets the bounds the forms put on typing: the
// field's own format, else the widest a number field takes; a value that
// fits is saved, one that does not leaves the row as it was.
using RecordRangesTest = TablesTest;

TEST_F(RecordRangesTest, NumbersOutsideTheirFieldAreNeitherSavedNorDropped)
{
    {
        dao::TableDef td = mine->TableDefs()[QStringLiteral("Client")];
        for (const char* name : {"Solde", "Remise"}) {
            dao::Field f = td.CreateField(QString::fromLatin1(name), dao::dbDouble);
            td.Fields().Append(f);
        }
        dao::Field small = td.CreateField(QStringLiteral("Taux"), dao::dbSingle);
        td.Fields().Append(small);
        dao::Field remise = td.Fields()[QStringLiteral("Remise")];
        remise.Properties().Append(remise.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText,
                                                         QStringLiteral("N3.2 AFF=0: Plg=0->100")));
    }
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    const struct {
        const char* field;
        double value;
        bool saved;
    } cases[] = {
        {"Solde", 1e308, false},
        {"Solde", -1e15, false},
        {"Solde", std::numeric_limits<double>::infinity(), false},
        {"Solde", std::numeric_limits<double>::quiet_NaN(), false},
        {"Solde", 99999999.99, true},
        {"Taux", 1e300, false},
        {"Remise", -5, false},
        {"Remise", 100.5, false},
        {"Remise", 12.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        MessageRecorder recorder;
        auto rs = seek(mine.get(), QStringLiteral("C1"));
        rs->Edit();
        rs->Fields(QString::fromLatin1(c.field)).SetValue(c.value);
        EXPECT_EQ(EnregistreModif(rs.get()), c.saved ? 0 : 1);
        if (!c.saved) {
            ASSERT_EQ(recorder.shown.size(), 1);
            EXPECT_TRUE(recorder.shown[0].text().contains(QString::fromLatin1(c.field)));
            rs->CancelUpdate();
            auto stored = seek(mine.get(), QStringLiteral("C1"));
            const QVariant v = stored->Fields(QString::fromLatin1(c.field)).Value();
            EXPECT_TRUE(v.isNull() || (std::isfinite(v.toDouble()) && v.toDouble() != c.value));
        }
    }
    // A figure stored before is not held against a change of another field.
    mine->Execute(QStringLiteral("UPDATE Client SET Solde = 1000000000000000"));
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Durand et fils"));
    EXPECT_EQ(EnregistreModif(rs.get(), true), 0);
}

// The bounds are read once for a recordset; a column added while it is
// open is held to its own format at the next save, and the columns read
// before keep theirs.
TEST_F(RecordRangesTest, AColumnAddedWhileARecordsetIsOpenIsHeldToItsOwnBounds)
{
    {
        dao::TableDef td = mine->TableDefs()[QStringLiteral("Client")];
        dao::Field f = td.CreateField(QStringLiteral("Remise"), dao::dbDouble);
        td.Fields().Append(f);
        dao::Field remise = td.Fields()[QStringLiteral("Remise")];
        remise.Properties().Append(remise.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText,
                                                         QStringLiteral("N3.2 AFF=0: Plg=0->100")));
    }
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    rs->Edit();
    rs->Fields("Remise").SetValue(50.0);
    ASSERT_EQ(EnregistreModif(rs.get(), true), 0);
    {
        dao::TableDef td = mine->TableDefs()[QStringLiteral("Client")];
        dao::Field f = td.CreateField(QStringLiteral("Taux"), dao::dbDouble);
        td.Fields().Append(f);
        dao::Field taux = td.Fields()[QStringLiteral("Taux")];
        taux.Properties().Append(taux.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText,
                                                     QStringLiteral("N2.1 AFF=0: Plg=0->20")));
    }
    ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("C1")}));
    const struct {
        const char* field;
        double value;
        bool saved;
    } cases[] = {{"Taux", 25, false}, {"Taux", 19.5, true}, {"Remise", 101, false}, {"Remise", 99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        rs->Edit();
        rs->Fields(QString::fromLatin1(c.field)).SetValue(c.value);
        std::optional<RangeFault> refus;
        EXPECT_EQ(EnregistreModif(rs.get(), false, &refus), c.saved ? 0 : 1);
        EXPECT_EQ(refus.has_value(), !c.saved);
        if (refus) {
            EXPECT_EQ(refus->field, QString::fromLatin1(c.field));
        }
        if (rs->EditMode() != dao::dbEditNone)
            rs->CancelUpdate();
    }
}

// A text longer than its field is refused at the save with a message that
// names the field, whatever kind of recordset carries it; the row stays as
// it was.
TEST_F(RecordRangesTest, ATextLongerThanItsFieldIsRefusedByName)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    const QString tooLong(10000, QLatin1Char('x'));
    for (const auto kind : {dao::dbOpenTable, dao::dbOpenDynaset}) {
        SCOPED_TRACE(kind);
        MessageRecorder recorder;
        auto rs = kind == dao::dbOpenTable ? seek(mine.get(), QStringLiteral("C1"))
                                           : mine->OpenRecordset(QStringLiteral("SELECT * FROM Client"), kind);
        rs->Edit();
        EXPECT_NO_THROW(rs->Fields("Nom").SetValue(tooLong));
        int result = -1;
        EXPECT_NO_THROW(result = EnregistreModif(rs.get()));
        EXPECT_EQ(result, 1);
        ASSERT_EQ(recorder.texts.size(), 1);
        EXPECT_EQ(recorder.texts[0].toStdString(),
                  "La valeur du champ 'Nom' n'est pas acceptée (plus de 30 caractères).\n"
                  "L'enregistrement n'est pas effectué.");
        rs->CancelUpdate();
        EXPECT_EQ(seek(mine.get(), QStringLiteral("C1"))->Fields("Nom").Value().toString(), "Durand");
    }
}

// A field without a format of its own is held to the bound its form puts
// on typing: an hourly cost or a buying price below zero is not saved.
TEST_F(RecordRangesTest, AFieldWithoutAFormatTakesItsFormsBound)
{
    mine->Execute(QStringLiteral("CREATE TABLE Salarie (Code LONG, CoutTrav DOUBLE, Autre DOUBLE)"));
    mine->Execute(QStringLiteral("CREATE TABLE ElementArt (Code TEXT(16), PA DOUBLE)"));
    mine->Execute(QStringLiteral("INSERT INTO Salarie (Code, CoutTrav) VALUES (1, 20)"));
    mine->Execute(QStringLiteral("INSERT INTO ElementArt (Code, PA) VALUES ('A1', 10)"));
    const struct {
        const char* table;
        const char* field;
        double value;
        bool saved;
    } cases[] = {
        {"Salarie", "CoutTrav", -5, false},   {"Salarie", "CoutTrav", 1000, false},
        {"Salarie", "CoutTrav", 0, true},     {"Salarie", "CoutTrav", 999.5, true},
        {"Salarie", "Autre", -5, true},       {"ElementArt", "PA", -10, false},
        {"ElementArt", "PA", 99999999.5, true}, {"ElementArt", "PA", 1e9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " " + std::to_string(c.value));
        auto rs = mine->OpenRecordset(QString::fromLatin1(c.table), dao::dbOpenTable);
        rs->Edit();
        rs->Fields(QString::fromLatin1(c.field)).SetValue(c.value);
        std::optional<RangeFault> refus;
        EXPECT_EQ(EnregistreModif(rs.get(), false, &refus), c.saved ? 0 : 1);
        if (refus) {
            EXPECT_EQ(refus->field.toStdString(), c.field);
            rs->CancelUpdate();
        }
        const double stored =
            mine->OpenRecordset(QString::fromLatin1(c.table), dao::dbOpenTable)->Fields(QString::fromLatin1(c.field)).Value().toDouble();
        EXPECT_EQ(stored == c.value, c.saved);
    }
}
