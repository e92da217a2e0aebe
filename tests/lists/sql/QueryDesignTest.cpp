/*
 * Checks the round trip between SQL text and the visual query form. loadQueryDesign splits a
 * statement into columns, criteria and sorts, or sets sqlMode and keeps the text when the form
 * cannot hold it; buildQuery turns the design, edited or not, back into SQL. The rebuilt wording
 * may differ from the original, so several tests run the result through codes() and compare rows.
 * The codes they expect rest on the six Client rows inserted by SetUp.
 */
#include "QtPrinters.h"
#include "support/MessageRecorder.h"
#include "lists/sql/QueryDesign.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// Client(Code, Nom 30, Solde, Actif) with captions, Devis(Code, CodeClient,
// Montant) related to it, and Tarif(Code, Prix) related to nothing.
class QueryDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        dao::TableDef client = db->CreateTableDef(QStringLiteral("Client"));
        client.Fields().Append(client.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        client.Fields().Append(client.CreateField(QStringLiteral("Nom"), dao::dbText, 30));
        client.Fields().Append(client.CreateField(QStringLiteral("Solde"), dao::dbDouble));
        client.Fields().Append(client.CreateField(QStringLiteral("Actif"), dao::dbBoolean));
        db->TableDefs().Append(client);
        dao::TableDef devis = db->CreateTableDef(QStringLiteral("Devis"));
        devis.Fields().Append(devis.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        devis.Fields().Append(devis.CreateField(QStringLiteral("CodeClient"), dao::dbText, 8));
        devis.Fields().Append(devis.CreateField(QStringLiteral("Montant"), dao::dbLong));
        db->TableDefs().Append(devis);
        dao::TableDef tarif = db->CreateTableDef(QStringLiteral("Tarif"));
        tarif.Fields().Append(tarif.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        tarif.Fields().Append(tarif.CreateField(QStringLiteral("Prix"), dao::dbDouble));
        db->TableDefs().Append(tarif);
        dao::Relation r = db->CreateRelation(QStringLiteral("ClientDevis"), QStringLiteral("Client"), QStringLiteral("Devis"));
        dao::Field f = r.CreateField(QStringLiteral("Code"));
        f.SetForeignName(QStringLiteral("CodeClient"));
        r.Fields().Append(f);
        db->Relations().Append(r);
        // Nom is the one field given a caption, and it goes on the stored definition, where the
        // loader will look it up.
        dao::TableDef stored = db->TableDefs()[QStringLiteral("Client")];
        stored.Fields()[QStringLiteral("Nom")].Properties().Append(
            stored.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Nom du client")));
        // The last two names differ only in their number of blanks, so squeezing blanks inside a
        // literal would pick the wrong client.
        const char* const names[] = {"DUPONT", "DURAND", "DUPUIS", "MARTIN", "A  B", "A B"};
        // Row i gets the code C(i+1) and a Solde of (i+1) * 10, from 10 for C1 to 60 for C6. Actif
        // is True for C1, C3 and C4 and False for the others. The expected codes below depend on
        // these values.
        for (int i = 0; i < 6; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde, Actif) VALUES ('C%1', '%2', %3, %4)")
                            .arg(i + 1)
                            .arg(QString::fromUtf8(names[i]))
                            .arg((i + 1) * 10)
                            .arg(i % 3 == 1 || i >= 4 ? QStringLiteral("False") : QStringLiteral("True")));
    }

    // Loads with Client as the base table and Code as its key, which the loader adds to the
    // columns when the statement leaves it out.
    QueryDesign load(const QString& sql)
    {
        return loadQueryDesign(db.get(), QStringLiteral("Client"), keyReferences(QStringLiteral("Client"), {QStringLiteral("Code")}),
                               sql);
    }

    // Keeps the order of the rows, so comparing two lists checks the sort too. The query must
    // return a column named Code, since the value is looked up by that name.
    QStringList codes(const QString& sql)
    {
        QStringList out;
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields()[QStringLiteral("Code")].Value().toString();
        return out;
    }

    // Must stay above db, so that it is destroyed after it and the directory outlives the open
    // database.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
};

TEST_F(QueryDesignTest, ViewQueryOpensVisualAndBuildsTheSameRows)
{
    const QString sql = QStringLiteral(
        "SELECT [Client].[Code], [Client].[Nom] FROM [Client] WHERE [Client].[Nom] LIKE \"DUP*\" ORDER BY [Client].[Nom]");
    const QueryDesign d = load(sql);
    ASSERT_FALSE(d.sqlMode);
    ASSERT_EQ(d.columns.size(), 2);
    EXPECT_EQ(d.columns[1].caption, QStringLiteral("Nom du client"));
    // Places count from 1 in the order of the SELECT list, so Nom, written second, gets 2.
    EXPECT_EQ(d.columns[1].loadedPlace, 2);
    EXPECT_EQ(d.criteria[0].operatorText, QStringLiteral("Comme"));
    EXPECT_EQ(d.criteria[0].valeur, QStringLiteral("DUP*"));
    // The form has a fixed set of slots; an empty reference marks one that is not in use.
    EXPECT_TRUE(d.criteria[1].reference.isEmpty());
    EXPECT_EQ(d.sorts[0].reference, QStringLiteral("[Client].[Nom]"));
    EXPECT_FALSE(d.sorts[0].descending);
    EXPECT_TRUE(d.sorts[1].reference.isEmpty());

    const BuiltQuery built = buildQuery(db.get(), QStringLiteral("Client"), d);
    ASSERT_TRUE(built.valid);
    EXPECT_EQ(codes(built.sql), codes(sql));
    // DUP* keeps DUPONT and DUPUIS, in that order by name, and leaves out DURAND.
    EXPECT_EQ(codes(built.sql), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
}

TEST_F(QueryDesignTest, OperatorsReadBackAndRebuild)
{
    const QString sql = QStringLiteral(
        "SELECT Client.Code, Client.Solde FROM Client WHERE Client.Solde >= 20 AND (Client.Solde BETWEEN 10 AND 40) "
        "AND Client.Code IN (\"C2\", \"C3\", \"C5\") AND Client.Actif = -1 ORDER BY Client.Solde DESC, Client.Code");
    const QueryDesign d = load(sql);
    ASSERT_FALSE(d.sqlMode) << d.sqlText.toStdString();
    EXPECT_EQ(d.criteria[0].operatorText, QStringLiteral(">="));
    EXPECT_EQ(d.criteria[0].valeur, QStringLiteral("20"));
    EXPECT_EQ(d.criteria[1].operatorText, QStringLiteral("Entre"));
    // Bounds and lists come back joined by commas and without quotes, the same form a user types
    // and the filter builder splits again.
    EXPECT_EQ(d.criteria[1].valeur, QStringLiteral("10, 40"));
    EXPECT_EQ(d.criteria[2].operatorText, QStringLiteral("Dans"));
    EXPECT_EQ(d.criteria[2].valeur, QStringLiteral("C2, C3, C5"));
    // -1 on a Boolean field is shown as Vrai, which is turned into -1 again when the query is
    // built.
    EXPECT_EQ(d.criteria[3].valeur, QStringLiteral("Vrai"));
    EXPECT_TRUE(d.sorts[0].descending);
    EXPECT_FALSE(d.sorts[1].descending);

    const BuiltQuery built = buildQuery(db.get(), QStringLiteral("Client"), d);
    ASSERT_TRUE(built.valid);
    // The two tests on Solde leave C2, C3 and C4 (20, 30 and 40). The list of codes removes C4 and
    // Actif removes C2, so losing any one of those last two criteria would show here.
    EXPECT_EQ(codes(built.sql), (QStringList{QStringLiteral("C3")}));
}

// Each statement holds something the form cannot show, such as a computed column, a fifth
// criterion, a third sort, a grouping or an unknown field. Tarif.Prix fails because no relation
// links Tarif to Client. Loading such a query as a partial design would change its meaning on the
// way back.
TEST_F(QueryDesignTest, QueriesBeyondTheVisualFormOpenAsText)
{
    const char* cases[] = {
        "SELECT Client.Code, Client.Solde * 2 AS Double FROM Client",
        "SELECT Client.Code FROM Client WHERE Client.Solde > 1 AND Client.Solde > 2 AND Client.Solde > 3 "
        "AND Client.Solde > 4 AND Client.Solde > 5",
        "SELECT Client.Code FROM Client GROUP BY Client.Code",
        "SELECT Client.Code FROM Client WHERE Client.Solde > 1 GROUP BY Client.Code",
        "SELECT Client.Code FROM Client ORDER BY Client.Nom, Client.Solde, Client.Code",
        "SELECT * FROM Client",
        "SELECT Client.Code, Tarif.Prix FROM Client",
        "SELECT Client.Code FROM Client WHERE Client.Solde = 1.50",
        "SELECT Client.Code FROM Client WHERE Client.Inconnu = 1",
        "DELETE FROM Client",
    };
    for (const char* sql : cases) {
        const QueryDesign d = load(QString::fromUtf8(sql));
        EXPECT_TRUE(d.sqlMode) << sql;
        EXPECT_EQ(d.sqlText, QString::fromUtf8(sql));
        // In text mode buildQuery must return the statement unchanged, with none of it rebuilt
        // from the empty slots.
        EXPECT_EQ(buildQuery(db.get(), QStringLiteral("Client"), d).sql, QString::fromUtf8(sql));
    }
}

// The statement selects no key and names Devis without joining it. The loader adds Client.Code as
// a third column, its place 0 telling it apart from the columns that were written, and the
// relation makes the join possible.
TEST_F(QueryDesignTest, KeyFieldsAreAddedAndRelatedTablesJoined)
{
    QueryDesign d = load(QStringLiteral("SELECT Client.Nom, Devis.Montant FROM Client"));
    ASSERT_FALSE(d.sqlMode);
    ASSERT_EQ(d.columns.size(), 3);
    EXPECT_EQ(d.columns[2].reference, QStringLiteral("Client.Code"));
    EXPECT_EQ(d.columns[2].loadedPlace, 0);
    db->Execute(QStringLiteral("INSERT INTO Devis (Code, CodeClient, Montant) VALUES ('D1', 'C4', 7)"));
    // The criterion uses the same table as the Montant column, so one join has to serve both.
    d.criteria[0] = {QStringLiteral("Devis.Montant"), QString(), QStringLiteral(">"), QStringLiteral("5")};
    const BuiltQuery built = buildQuery(db.get(), QStringLiteral("Client"), d);
    EXPECT_EQ(built.sql.count(QStringLiteral("LEFT JOIN")), 1) << built.sql.toStdString();
    // Clients without a Devis get a null Montant from the outer join; null is not greater than 5,
    // so C4 alone remains.
    EXPECT_EQ(codes(built.sql), QStringList{QStringLiteral("C4")});
}

TEST_F(QueryDesignTest, LiteralsKeepTheirBlanksAndParentheses)
{
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C7', 'A(B')"));
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C8', 'A ( B')"));
    // Each value has a near twin in the table, C6 for the first and C8 for the second. Tidying
    // blanks or parentheses inside the quotes would therefore find another client or none.
    for (const auto& [value, code] : {std::pair{"A  B", "C5"}, std::pair{"A(B", "C7"}}) {
        const QString sql = QStringLiteral("SELECT Client.Code FROM Client WHERE Client.Nom = \"%1\"").arg(QString::fromUtf8(value));
        const QueryDesign d = load(sql);
        ASSERT_FALSE(d.sqlMode) << value;
        EXPECT_EQ(d.criteria[0].valeur, QString::fromUtf8(value));
        const BuiltQuery built = buildQuery(db.get(), QStringLiteral("Client"), d);
        EXPECT_EQ(codes(built.sql), QStringList{QString::fromUtf8(code)}) << built.sql.toStdString();
    }
}

// Dropping an incomplete criterion would return every client, so the build has to fail and say why
// instead.
TEST_F(QueryDesignTest, BetweenWithOneValueIsRefusedNotWidened)
{
    MessageRecorder messages;
    QueryDesign d = load(QStringLiteral("SELECT Client.Code FROM Client"));
    d.criteria[0] = {QStringLiteral("Client.Solde"), QString(), QStringLiteral("Entre"), QStringLiteral("30")};
    const BuiltQuery built = buildQuery(db.get(), QStringLiteral("Client"), d);
    EXPECT_FALSE(built.valid);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("ENTRE")));
}

TEST_F(QueryDesignTest, ParametersAreDeclaredAndNoColumnMeansEveryField)
{
    // Starts from a default design, not from loaded text. With no column chosen, the fields of
    // Client are listed by name in table order. The parameter takes the Text type of Nom, and its
    // declaration ends with a line break ahead of the SELECT.
    QueryDesign d;
    d.criteria[0] = {QStringLiteral("Client.Nom"), QString(), QStringLiteral("="), QStringLiteral("[Nom cherché]")};
    const BuiltQuery built = buildQuery(db.get(), QStringLiteral("Client"), d);
    EXPECT_EQ(built.sql, QStringLiteral("PARAMETERS [Nom cherché] Text;\r\nSELECT Client.Code, Client.Nom, Client.Solde, "
                                        "Client.Actif FROM [Client] WHERE Client.Nom = [Nom cherché]"));
}

} // namespace
