#include "Fixture.h"

using namespace dao;

// A table walk reads the columns of its order, those Update checks and those
// asked for; every other column is read when first asked for. Each case
// walks "Piece" in the order of "Famille", which holds neither the primary
// key "Code" nor the required "Ref".
namespace {

class TableWalkColumnsTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        TableDef td = db->CreateTableDef(QStringLiteral("Piece"));
        auto add = [&](const char* name, int type, int size = 0) {
            Field f = td.CreateField(QString::fromLatin1(name), type, size);
            f.SetAllowZeroLength(true);
            td.Fields().Append(f);
            return f;
        };
        add("Code", dbText, 10);
        add("Ref", dbText, 10).SetRequired(true);
        add("Famille", dbText, 10);
        add("Libelle", dbText, 40);
        add("Qte", dbLong);
        Index primary = td.CreateIndex(QStringLiteral("PrimaryKey"));
        primary.SetPrimary(true);
        primary.Fields().Append(primary.CreateField(QStringLiteral("Code")));
        td.Indexes().Append(primary);
        Index famille = td.CreateIndex(QStringLiteral("Famille"));
        famille.Fields().Append(famille.CreateField(QStringLiteral("Famille")));
        td.Indexes().Append(famille);
        db->TableDefs().Append(td);
        for (int i = 1; i <= kRows; ++i)
            db->Execute(QStringLiteral("INSERT INTO Piece (Code, Ref, Famille, Libelle, Qte) "
                                       "VALUES ('P%1', 'R%1', 'F%1', 'Pièce %1', %2)")
                            .arg(i, 2, 10, QChar('0'))
                            .arg(i));
        other = OpenDatabase(path);
    }

    std::unique_ptr<Recordset> walk()
    {
        auto rs = db->OpenRecordset(QStringLiteral("Piece"), dbOpenTable);
        rs->SetIndex(QStringLiteral("Famille"));
        return rs;
    }

    QString stored(const QString& code, const char* field)
    {
        auto rs = other->OpenRecordset(
            QStringLiteral("SELECT %1 FROM Piece WHERE Code = '%2'").arg(QLatin1String(field), code), dbOpenSnapshot);
        return rs->Eof() ? QStringLiteral("<none>") : rs->Fields(0).Value().toString();
    }

    static constexpr int kRows = 30;
    std::unique_ptr<Database> other;
};

// Update checks the required "Ref" and the primary key's "Code", which the
// walk never asks for: a valid row is written, a row whose "Ref" or "Code" a
// statement left Null is still refused.
TEST_F(TableWalkColumnsTest, UpdateChecksColumnsTheWalkNeverAskedFor)
{
    db->Execute(QStringLiteral("INSERT INTO Piece (Code, Famille, Qte) VALUES ('P99', 'F99', 0)"));
    db->Execute(QStringLiteral("INSERT INTO Piece (Ref, Famille, Qte) VALUES ('R98', 'F98', 0)"));
    auto rs = walk();
    int written = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        rs->Edit();
        rs->Fields("Qte").SetValue(7);
        const QString famille = rs->Fields("Famille").Value().toString();
        if (famille == QLatin1String("F98") || famille == QLatin1String("F99")) {
            EXPECT_DAO_ERROR(rs->Update(), famille == QLatin1String("F99") ? err::NullNotAllowed : err::NullInIndex);
            rs->CancelUpdate();
            continue;
        }
        rs->Update();
        ++written;
    }
    EXPECT_EQ(written, kRows);
    EXPECT_EQ(stored("P30", "Qte"), "7");
    EXPECT_EQ(stored("P30", "Ref"), "R30");
    EXPECT_EQ(stored("P99", "Qte"), "0");
}

// A column first asked for partway, on a row read ahead, in an edit, or as
// the whole row, gives each row's own values.
TEST_F(TableWalkColumnsTest, AColumnAskedForPartwayGivesEachRowsValue)
{
    auto rs = walk();
    QStringList libelles;
    for (int n = 1; !rs->Eof(); rs->MoveNext(), ++n) {
        const QString label = QStringLiteral("Pièce %1").arg(n, 2, 10, QChar('0'));
        if (n >= 5)
            libelles << rs->Fields("Libelle").Value().toString();
        if (n == 10) {
            rs->Edit();
            rs->Fields("Ref").SetValue(QStringLiteral("S10"));
            EXPECT_EQ(rs->Fields("Qte").Value().toInt(), 10) << "an unread column in an edit";
            EXPECT_EQ(rs->Fields("Ref").Value().toString(), "S10") << "a changed column stays changed";
            rs->Update();
            EXPECT_EQ(rs->Fields("Ref").Value().toString(), "S10");
        }
        if (n == 20) {
            const QVector<QVariant> row = rs->Values();
            EXPECT_EQ(row.value(3).toString(), label);
            EXPECT_EQ(row.value(4).toInt(), 20);
        }
    }
    ASSERT_EQ(libelles.size(), kRows - 4);
    EXPECT_EQ(libelles.first(), "Pièce 05");
    EXPECT_EQ(libelles.at(10), "Pièce 15");
    EXPECT_EQ(libelles.last(), "Pièce 30");
    EXPECT_EQ(stored("P10", "Ref"), "S10");
    EXPECT_EQ(stored("P10", "Libelle"), "Pièce 10") << "unread columns are not written back";
    EXPECT_EQ(stored("P10", "Qte"), "10");
}

// An optimistic Update compares the whole row with the row at Edit: a row
// nobody changed is written, one changed in a column the walk never asked
// for is a conflict.
TEST_F(TableWalkColumnsTest, AnOptimisticEditComparesColumnsTheWalkNeverAskedFor)
{
    auto rs = walk();
    rs->SetLockEdits(false);
    rs->Edit();
    rs->Fields("Qte").SetValue(1);
    rs->Update();
    EXPECT_EQ(stored("P01", "Qte"), "1");
    rs->MoveNext();
    rs->Edit();
    other->Execute(QStringLiteral("UPDATE Piece SET Libelle = 'autre' WHERE Code = 'P02'"));
    rs->Fields("Qte").SetValue(2);
    EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
    EXPECT_EQ(stored("P02", "Qte"), "2");
}

// A column not read yet shows the row as the table holds it when first asked
// for; a row deleted since has none to show.
TEST_F(TableWalkColumnsTest, AColumnFirstAskedForShowsTheRowAsItIsThen)
{
    auto rs = walk();
    rs->MoveNext();
    other->Execute(QStringLiteral("UPDATE Piece SET Libelle = 'changée' WHERE Code = 'P02'"));
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), "changée");
    rs->MoveNext();
    other->Execute(QStringLiteral("DELETE FROM Piece WHERE Code = 'P03'"));
    EXPECT_DAO_ERROR(rs->Fields("Qte").Value(), err::RecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Qte").Value().toInt(), 4);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "P04");
}

// Seeks of whole keys keep their statement's text: a column first asked for
// between two seeks is read by the next ones, on any index.
TEST_F(TableWalkColumnsTest, SeeksReadAColumnFirstAskedForBetweenThem)
{
    auto rs = db->OpenRecordset(QStringLiteral("Piece"), dbOpenTable);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("P05")});
    EXPECT_EQ(rs->Fields("Ref").Value().toString(), "R05");
    rs->Seek(QStringLiteral("="), {QStringLiteral("P06")});
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), "Pièce 06");
    for (const char* code : {"P07", "P08"}) {
        rs->Seek(QStringLiteral("="), {QString::fromLatin1(code)});
        EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("Pièce ") + QLatin1String(code).mid(1));
        EXPECT_EQ(rs->Fields("Famille").Value().toString(), QStringLiteral("F") + QLatin1String(code).mid(1));
    }
    rs->SetIndex(QStringLiteral("Famille"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("F09")});
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "P09");
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), "Pièce 09");
}

} // namespace
