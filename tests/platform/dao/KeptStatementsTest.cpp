/*
 * Runs parameterised statements repeatedly on one connection, with a failure, a rollback, another
 * connection's write and a rebuilt table in between. After such a disturbance the next run must
 * act on its own values alone, which column reads back from the table.
 */
#include "Fixture.h"

#include "platform/dao/Recordset.h"

using namespace dao;

namespace {

// Joins the first field of the rows with commas, in the query's order. No row and a single Null
// row both give an empty text.
QString column(Database& db, const QString& sql)
{
    QStringList values;
    for (auto rs = db.OpenRecordset(sql, dbOpenSnapshot); !rs->Eof(); rs->MoveNext())
        values << rs->Fields(0).Value().toString();
    return values.join(',');
}

} // namespace

// A text that declares parameters is prepared once and run again with each
// caller's values: a run that failed, one rolled back or a table made again
// leave nothing behind for the next run, and no lock for other workstations.
using KeptStatementsTest = DaoTest;

TEST_F(KeptStatementsTest, ATextWithParametersRunsAgainWithEachCallersValues)
{
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}, {"C", "c", "M", 3}});
    // Values follow the order of the PARAMETERS list, not of their use: "A" and 10 go to pCode and
    // pPrix, though pPrix comes first in the UPDATE.
    const QString price =
        QStringLiteral("PARAMETERS pCode Text, pPrix Currency; UPDATE Article SET Prix = pPrix WHERE Code = pCode");
    // 'Z' matches no row, so its 0 shows that the count is not left over from the run before.
    for (const auto& [code, prix, changed] : {std::tuple{"A", 10, 1}, std::tuple{"B", 20, 1}, std::tuple{"Z", 30, 0}}) {
        db->Execute(price, 0, {QString::fromLatin1(code), prix});
        EXPECT_EQ(db->RecordsAffected(), changed) << code;
    }
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Prix FROM Article ORDER BY Code")), QStringLiteral("10,20,3"));

    const QString add = QStringLiteral("PARAMETERS pCode Text; INSERT INTO Article (Code) VALUES (pCode)");
    db->Execute(add, 0, {QStringLiteral("D")});
    EXPECT_DAO_ERROR(db->Execute(add, 0, {QStringLiteral("A")}), err::DuplicateKey);
    db->Execute(add, 0, {QStringLiteral("E")});
    EXPECT_EQ(db->RecordsAffected(), 1);

    const QString remove = QStringLiteral("PARAMETERS pCode Text; DELETE * FROM Article WHERE Code = pCode");
    db->BeginTrans();
    db->Execute(remove, 0, {QStringLiteral("A")});
    db->Rollback();
    db->Execute(remove, 0, {QStringLiteral("E")});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Code FROM Article ORDER BY Code")), QStringLiteral("A,B,C,D"));
    auto other = OpenDatabase(path);
    // This write would meet a lock if the failed or the rolled back run had left its statement
    // open.
    other->Execute(QStringLiteral("DELETE * FROM Article WHERE Code = 'D'"));
    EXPECT_EQ(other->RecordsAffected(), 1);
    other.reset();

    db->Execute(QStringLiteral("DROP TABLE Article"));
    // Notes now comes first and Code second, so a statement still using the old column places
    // could put G in the wrong field.
    db->Execute(QStringLiteral("CREATE TABLE Article (Notes TEXT(10), Code TEXT(10))"));
    db->Execute(add, 0, {QStringLiteral("G")});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Code FROM Article")), QStringLiteral("G"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Notes FROM Article")), QString());
}
