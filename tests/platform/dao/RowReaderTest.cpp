#include "Fixture.h"

#include "platform/dao/RowReader.h"

#include <QDateTime>

using namespace dao;

namespace {

// Every column of every row read forward, next to the same SQL opened as a
// snapshot: each value and each typed read must be what the snapshot's
// value gives or converts to.
void expectSameAsSnapshot(Database& db, const QString& sql)
{
    SCOPED_TRACE(sql.toStdString());
    auto rs = db.OpenRecordset(sql, dbOpenSnapshot);
    int rows = 0;
    ReadRows(db, sql, [&](const RowReader& row) {
        ASSERT_FALSE(rs->Eof()) << "more rows than the snapshot";
        ASSERT_EQ(row.Count(), rs->Fields().Count());
        for (int i = 0; i < row.Count(); ++i) {
            const QVariant v = rs->Fields(i).Value();
            SCOPED_TRACE(QStringLiteral("row %1, column %2 (%3)").arg(rows).arg(row.Name(i), v.toString()).toStdString());
            EXPECT_EQ(row.Name(i), rs->Fields(i).Name());
            EXPECT_EQ(row.Value(i), v);
            EXPECT_EQ(row.Value(i).typeId(), v.typeId());
            EXPECT_EQ(row.IsNull(i), v.isNull());
            EXPECT_EQ(row.Double(i), v.toDouble());
            EXPECT_EQ(row.Int(i), v.toInt());
            EXPECT_EQ(row.Bool(i), v.toBool());
            EXPECT_EQ(row.Text(i), v.toString());
            EXPECT_EQ(row.FirstChar(i, QLatin1Char('#')), v.toString().isEmpty() ? QLatin1Char('#') : v.toString().at(0));
            // Text columns give their bytes, which convert to the same text.
            QByteArrayView bytes("untouched");
            if (row.Utf8(i, bytes)) {
                EXPECT_EQ(QString::fromUtf8(bytes), v.toString());
                EXPECT_TRUE(v.isNull() || v.typeId() == QMetaType::QString);
            } else {
                EXPECT_EQ(bytes, "untouched");
                EXPECT_NE(v.typeId(), QMetaType::QString);
            }
        }
        ++rows;
        rs->MoveNext();
    });
    EXPECT_TRUE(rs->Eof()) << "fewer rows than the snapshot";
}

} // namespace

using RowReaderTest = DaoTest;

TEST_F(RowReaderTest, RowsReadForwardEqualASnapshotOfTheSameQuery)
{
    // A table of the types the article table lacks, with values that test
    // the conversions: fractions in whole-number columns, text in numbers.
    TableDef td = db->CreateTableDef(QStringLiteral("Mesure"));
    for (const auto& [name, type] : {std::pair{"Octet", dbByte}, {"Simple", dbSingle}, {"Reel", dbDouble},
                                     {"Entier", dbLong}, {"Texte", dbText}})
        td.Fields().Append(td.CreateField(QString::fromLatin1(name), type, type == dbText ? 20 : 0));
    db->TableDefs().Append(td);
    db->Execute(QStringLiteral("INSERT INTO Mesure VALUES (255, 1.1, 2.5, -7, ' 12,5 ')"));
    db->Execute(QStringLiteral("INSERT INTO Mesure VALUES (0, 0.1, -0.5, 0, 'Vrai')"));
    db->Execute(QStringLiteral("INSERT INTO Mesure (Texte) VALUES ('')"));
    db->Execute(QStringLiteral("INSERT INTO Mesure (Reel, Texte) VALUES ('abc', '3.75')"));
    db->Execute(QStringLiteral("INSERT INTO Mesure (Texte) VALUES ('é accentué')"));

    addArticles({{"A", "Un", "F", 12.5}, {"B", "Deux  ", nullptr, -3}, {"C", "", "M", 0}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->MoveFirst();
    rs->Edit();
    rs->Fields("Creation").SetValue(QDateTime(QDate(2003, 2, 1), QTime(14, 30)));
    rs->Fields("Qte").SetValue(-4);
    rs->Fields("Actif").SetValue(false);
    rs->Fields("Photo").SetValue(QByteArray("\x01\x02", 2));
    rs->Fields("Notes").SetValue(QStringLiteral("Note é"));
    rs->Update();

    for (const char* sql : {"SELECT * FROM Article ORDER BY Code",
                            "SELECT * FROM Mesure",
                            "SELECT Code, Prix * 2 AS Double, Qte + 1 AS Plus, Libelle & '!' AS Texte, Null AS Rien "
                            "FROM Article ORDER BY Code DESC",
                            "SELECT Article.Code, Mesure.Reel FROM Article, Mesure WHERE Mesure.Octet = 255"})
        expectSameAsSnapshot(*db, QString::fromUtf8(sql));
}

TEST_F(RowReaderTest, RowsReadForwardTakeParametersAndRefuseWhatIsNoSelect)
{
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}, {"C", "c", "M", 3}});
    const QString sql = QStringLiteral("PARAMETERS pFam Text; SELECT Code FROM Article WHERE Famille = pFam ORDER BY Code");
    QStringList codes;
    ReadRows(*db, sql, [&](const RowReader& row) { codes << row.Text(0); }, {QStringLiteral("F")});
    EXPECT_EQ(codes, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_DAO_ERROR(ReadRows(*db, sql, [](const RowReader&) {}), dao::err::QueryParameters);
    EXPECT_DAO_ERROR(ReadRows(*db, QStringLiteral("DELETE * FROM Article"), [](const RowReader&) {}),
                     dao::err::CannotExecuteSelect);
    EXPECT_DAO_ERROR(ReadRows(*db, QStringLiteral("SELECT Nothing FROM Nowhere"), [](const RowReader&) {}),
                     dao::err::TableNotFound);
    db->Close();
    EXPECT_DAO_ERROR(ReadRows(*db, QStringLiteral("SELECT Code FROM Article"), [](const RowReader&) {}),
                     dao::err::ObjectInvalid);
}

// What a connection keeps of a table looked for, a forward read and a table
// record set goes when the schema changes, here or on another workstation.
TEST_F(RowReaderTest, WhatAConnectionKeepsFollowsTheSchema)
{
    EXPECT_FALSE(db->TableDefs().Contains(QStringLiteral("Autre")));
    auto other = dao::OpenDatabase(path);
    const auto create = [&](int valueType) {
        dao::TableDef td = other->CreateTableDef(QStringLiteral("Autre"));
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 10));
        td.Fields().Append(td.CreateField(QStringLiteral("Valeur"), valueType, valueType == dao::dbText ? 10 : 0));
        other->TableDefs().Append(td);
        other->Execute(QStringLiteral("INSERT INTO Autre (Code, Valeur) VALUES ('x', '12')"));
    };
    create(dao::dbDouble);
    EXPECT_TRUE(db->TableDefs().Contains(QStringLiteral("Autre"))) << "created on another workstation";

    const auto valueType = [&] {
        QMetaType::Type type = QMetaType::UnknownType;
        ReadRows(*db, QStringLiteral("SELECT Valeur FROM Autre"),
                 [&](const RowReader& row) { type = QMetaType::Type(row.Value(0).typeId()); });
        return type;
    };
    const auto tableColumns = [&] {
        auto rs = db->OpenRecordset(QStringLiteral("Autre"), dao::dbOpenTable);
        return rs->Fields().Count();
    };
    EXPECT_EQ(valueType(), QMetaType::Double);
    EXPECT_EQ(tableColumns(), 2);
    other->TableDefs().Delete(QStringLiteral("Autre"));
    create(dao::dbText);
    {
        dao::TableDef td = other->TableDefs()[QStringLiteral("Autre")];
        td.Fields().Append(td.CreateField(QStringLiteral("Note"), dao::dbText, 10));
    }
    EXPECT_EQ(valueType(), QMetaType::QString);
    EXPECT_EQ(tableColumns(), 3);
}

// A look-up kept prepared for a run: each read with new values gives what a
// forward read of the same SQL and values gives, texts matched as the engine
// matches them (case, accents), a parameter used twice or not at all bound
// where it stands; and it lets go of the file between reads, so that another
// workstation commits meanwhile and is seen at the next read.
TEST_F(RowReaderTest, ALookupReadAgainGivesWhatAForwardReadGivesAndHoldsNoLock)
{
    addArticles({{"A", "Tuile", "COUV", 1.5}, {"B", "Brique", "MACO", 2}, {"É1", "Enduit", "MACO", 3}});
    const QString sql = QStringLiteral("PARAMETERS pCode Text, pRien Text, pFam Text; SELECT Code, Libelle, Prix "
                                       "FROM Article WHERE Code = pCode OR (Famille = pFam AND Code <> pCode) "
                                       "ORDER BY Code");
    RowLookup lookup(*db, sql);
    const auto rows = [](auto&& read) {
        QStringList got;
        read([&](const RowReader& row) { got << row.Text(0) + '/' + row.Text(1) + '/' + row.Text(2); });
        return got;
    };
    const struct {
        const char* code;
        const char* famille;
    } cases[] = {{"A", "MACO"}, {"a", "couv"}, {"é1", ""}, {"Z", "MACO"}, {"Z", "Z"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        lookup.SetText(0, QString::fromUtf8(c.code));
        lookup.SetText(2, QString::fromUtf8(c.famille));
        const QStringList expected = rows([&](const auto& onRow) {
            ReadRows(*db, sql, onRow, {QString::fromUtf8(c.code), QString(), QString::fromUtf8(c.famille)});
        });
        EXPECT_EQ(rows([&](const auto& onRow) { EXPECT_EQ(lookup.Read(onRow), !expected.isEmpty()); }), expected);
        // The values stay set from one read to the next.
        EXPECT_EQ(rows([&](const auto& onRow) { lookup.Read(onRow); }), expected);
    }
    EXPECT_DAO_ERROR(lookup.SetText(3, QStringLiteral("A")), err::ItemNotFound);

    lookup.SetText(0, QStringLiteral("C"));
    lookup.SetText(2, QString());
    EXPECT_FALSE(lookup.Read());
    auto other = OpenDatabase(path);
    other->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('C', 'Chaux')"));
    EXPECT_EQ(rows([&](const auto& onRow) { lookup.Read(onRow); }), QStringList{QStringLiteral("C/Chaux/")});
    other->Execute(QStringLiteral("UPDATE Article SET Libelle = 'Chaux vive' WHERE Code = 'C'"));
    EXPECT_EQ(rows([&](const auto& onRow) { lookup.Read(onRow); }), QStringList{QStringLiteral("C/Chaux vive/")});

    EXPECT_DAO_ERROR(RowLookup(*db, QStringLiteral("DELETE * FROM Article")), err::CannotExecuteSelect);
    db->Close();
    EXPECT_DAO_ERROR(lookup.Read(), err::ObjectInvalid);
}
