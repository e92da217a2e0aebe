#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

using namespace dao;

// A list stays open on a table, partly read, while the user adds, deletes or
// reorders its columns on the same workstation: the change must go through,
// the list keeps reading and sees the new columns once it reads again.
namespace {

class SchemaWithOpenCursorsTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        for (int i = 1; i <= 40; ++i) {
            rs->AddNew();
            rs->Fields("Code").SetValue(QStringLiteral("A%1").arg(i, 2, 10, QChar('0')));
            rs->Fields("Prix").SetValue(i);
            rs->Update();
        }
        list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
        table = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        table->SetIndex(QStringLiteral("PrimaryKey"));
        for (int i = 0; i < 5; ++i)
            list->MoveNext();
        table->MoveFirst();
    }

    TableDef article() const { return db->TableDefs()[QStringLiteral("Article")]; }

    void addDouble(const char* name)
    {
        Field f = article().CreateField(QString::fromLatin1(name), dbDouble);
        f.SetDefaultValue(QStringLiteral("0"));
        f.SetRequired(true);
        article().Fields().Append(f);
    }

    // The cursors opened before the change still read and write.
    void expectCursorsStillWork()
    {
        EXPECT_EQ(list->Fields("Code").Value().toString(), QStringLiteral("A06"));
        list->MoveNext();
        EXPECT_EQ(list->Fields("Code").Value().toString(), QStringLiteral("A07"));
        table->Edit();
        table->Fields("Libelle").SetValue(QStringLiteral("changé"));
        table->Update();
        list->Requery();
        EXPECT_EQ(list->Fields("Libelle").Value().toString(), QStringLiteral("changé"));
    }

    static QStringList names(const Fields& fields)
    {
        QStringList n;
        for (int i = 0; i < fields.Count(); ++i)
            n << fields[i].Name();
        return n;
    }

    std::unique_ptr<Recordset> list;
    std::unique_ptr<Recordset> table;
};

} // namespace

TEST_F(SchemaWithOpenCursorsTest, AColumnAddedWhileAListIsOpenIsSeenAtItsNextRead)
{
    addDouble("Remise");
    expectCursorsStillWork();
    EXPECT_TRUE(list->Fields().Contains(QStringLiteral("Remise")));
    EXPECT_EQ(list->Fields("Remise").Value().toDouble(), 0.0);
    table->Requery();
    EXPECT_TRUE(table->Fields().Contains(QStringLiteral("Remise")));
}

// A copy of the list (Clone) still reading its query when the column comes
// reads and writes it as the list does. It needs more rows than a copy reads
// to find its place, hence the table doubled eight times.
TEST_F(SchemaWithOpenCursorsTest, ACloneReadingWhenAColumnIsAddedWritesIt)
{
    for (const char* suffix : {"a", "b", "c", "d", "e", "f", "g", "h"})
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Prix) SELECT Code & '%1', Prix FROM Article")
                        .arg(QLatin1String(suffix)));
    list->Requery();
    list->MoveNext();
    auto clone = list->Clone();
    addDouble("Remise");
    clone->MoveNext();
    ASSERT_TRUE(clone->Fields().Contains(QStringLiteral("Remise")));
    const QString code = clone->Fields("Code").Value().toString();
    clone->Edit();
    clone->Fields("Remise").SetValue(5);
    clone->Update();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Remise FROM Article WHERE Code = '%1'").arg(code),
                                dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).Value().toDouble(), 5.0);
}

TEST_F(SchemaWithOpenCursorsTest, AColumnDroppedWhileAListIsOpenGoesWithItsData)
{
    addDouble("Remise");
    list->Requery();
    for (int i = 0; i < 5; ++i)
        list->MoveNext();
    article().Fields().Delete(QStringLiteral("Remise"));
    expectCursorsStillWork();
    EXPECT_FALSE(list->Fields().Contains(QStringLiteral("Remise")));
    EXPECT_FALSE(article().Fields().Contains(QStringLiteral("Remise")));
}

TEST_F(SchemaWithOpenCursorsTest, TablesAreCreatedAndDroppedWhileAListIsOpen)
{
    TableDef td = db->CreateTableDef(QStringLiteral("Autre"));
    td.Fields().Append(td.CreateField(QStringLiteral("Code"), dbText, 10));
    db->TableDefs().Append(td);
    db->Execute(QStringLiteral("INSERT INTO Autre (Code) VALUES ('x')"));
    db->TableDefs().Delete(QStringLiteral("Autre"));
    expectCursorsStillWork();
    EXPECT_FALSE(db->TableDefs().Contains(QStringLiteral("Autre")));
}

TEST_F(SchemaWithOpenCursorsTest, ExchangedOrdinalPositionsReorderTheColumnsEverywhere)
{
    addDouble("Remise");
    addDouble("Marge");
    Fields fields = article().Fields();
    const int remise = fields[QStringLiteral("Remise")].OrdinalPosition();
    const int marge = fields[QStringLiteral("Marge")].OrdinalPosition();
    fields[QStringLiteral("Remise")].SetOrdinalPosition(marge);
    fields[QStringLiteral("Marge")].SetOrdinalPosition(remise);
    expectCursorsStillWork();

    const QStringList order = names(article().Fields());
    EXPECT_EQ(order.mid(order.size() - 2), (QStringList{QStringLiteral("Marge"), QStringLiteral("Remise")}));
    // A table recordset opened after the change reads by position in the new order.
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->MoveFirst();
    rs->Edit();
    rs->Fields("Marge").SetValue(7);
    rs->Update();
    EXPECT_EQ(rs->Fields(order.size() - 2).Name(), QStringLiteral("Marge"));
    EXPECT_EQ(rs->Fields(order.size() - 2).Value().toDouble(), 7.0);
    // The order is kept in the file.
    rs.reset();
    list.reset();
    table.reset();
    db->Close();
    db = OpenDatabase(path);
    EXPECT_EQ(names(article().Fields()), order);
}
