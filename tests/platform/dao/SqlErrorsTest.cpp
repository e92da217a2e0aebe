#include "Fixture.h"

using namespace dao;

namespace {

// The error a statement raises: "number|description", or "" when none.
template <class Statement>
std::string errorOf(Statement statement)
{
    try {
        statement();
    } catch (const runtime::RuntimeError& e) {
        return (QString::number(e.number()) + '|' + e.description()).toStdString();
    }
    return {};
}

} // namespace

// An unknown name is a parameter the statement lacks, whether it opens a
// recordset or runs; an unknown table names itself.
using SqlErrorsTest = DaoTest;

TEST_F(SqlErrorsTest, UnknownNamesRaiseTheEngineNumbers)
{
    addArticles({{"A", "a", "F", 1}});
    const QString missingValue = QStringLiteral("3061|Trop peu de paramètres. 1 attendu.");
    const struct {
        const char* sql;
        int type;  // 0: Execute
        QString expected;
    } cases[] = {
        {"SELECT Nope FROM Article", dbOpenDynaset, missingValue},
        {"SELECT [Nope] FROM Article", dbOpenSnapshot, missingValue},
        {"SELECT Code FROM Article WHERE Nope = 1", dbOpenDynaset, missingValue},
        {"SELECT Code FROM Article ORDER BY Article.Nope", dbOpenSnapshot, missingValue},
        {"UPDATE Article SET Nope = 1", 0, missingValue},
        {"DELETE * FROM Article WHERE Nope = 'A'", 0, missingValue},
        {"SELECT * FROM Absente", dbOpenDynaset,
         QStringLiteral("3078|Le moteur de base de données ne peut pas trouver la table ou la requête source 'Absente'.")},
        {"DELETE * FROM Absente", 0,
         QStringLiteral("3078|Le moteur de base de données ne peut pas trouver la table ou la requête source 'Absente'.")},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(errorOf([&] {
                      if (c.type == 0)
                          db->Execute(sql);
                      else
                          db->OpenRecordset(sql, c.type);
                  }),
                  c.expected.toStdString())
            << c.sql;
    }
}

// Every number the engine raises has its French text, never the generic
// one: a selection run as an action, a Null key, a table without fields.
TEST_F(SqlErrorsTest, EngineErrorsRaisedHereHaveTheirFrenchTexts)
{
    addArticles({{"A", "a", "F", 1}});
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("SELECT Code FROM Article")); }),
              "3065|Impossible d'exécuter une requête Sélection.");
    const struct {
        int number;
        QString text;
    } cases[] = {
        {3058, QStringLiteral("L'index ou la clé primaire ne peut pas contenir une valeur Null.")},
        {3065, QStringLiteral("Impossible d'exécuter une requête Sélection.")},
        {3264, QStringLiteral("Aucun champ défini; impossible d'ajouter l'objet TableDef ou Index.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText(c.number), c.text) << c.number;
}

// Double quotes of the dialect make a text, and a double quote inside a text
// is an ordinary character.
TEST_F(SqlErrorsTest, DoubleQuotesInTextLiteralsStayText)
{
    addArticles({{"A", "a", "F", 1}});
    db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('B', 'Vis \"tête\" 6')"));
    db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES (\"C\", \"Écrou \"\"H\"\"\")"));
    db->Execute(QStringLiteral("UPDATE Article SET Famille = \"Nope\" WHERE Code = 'A'"));

    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle, \"Nope\" AS Texte FROM Article "
                                               "WHERE Libelle LIKE '*\"*' ORDER BY Code"),
                                dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("Vis \"tête\" 6"));
    EXPECT_EQ(rs->Fields("Texte").Value().toString(), QStringLiteral("Nope"));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("Écrou \"H\""));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());

    auto table = db->OpenRecordset(QStringLiteral("Article"), dbOpenDynaset);
    table->FindFirst(QStringLiteral("Libelle = 'Vis \"tête\" 6'"));
    EXPECT_FALSE(table->NoMatch());
    table->FindFirst(QStringLiteral("Famille = \"Nope\""));
    ASSERT_FALSE(table->NoMatch());
    EXPECT_EQ(table->Fields("Code").Value().toString(), QStringLiteral("A"));
}

// A run-time error inside an expression reaches the caller with the
// language's number, from an action query or a recordset read.
TEST_F(SqlErrorsTest, ExpressionErrorsCarryTheLanguageNumbers)
{
    addArticles({{"A", "a", "F", 2}, {"B", "b", "F", 0}, {"C", "x", "F", 4}});
    const struct {
        const char* expression;
        int number;
    } cases[] = {
        {"10 \\ Prix", 11},
        {"Sqr(Prix - 1)", 5},
        {"Int(Libelle)", 13},
        {"Exp(Prix * 1000)", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const QString expression = QString::fromUtf8(c.expression);
        EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Article SET Qte = ") + expression), c.number);
        // The first row reads; the error comes with the row that raises it.
        try {
            auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, ") + expression
                                            + QStringLiteral(" AS r FROM Article ORDER BY Code DESC"),
                                        dbOpenDynaset);
            while (!rs->Eof())
                rs->MoveNext();
            ADD_FAILURE() << "no error";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QLatin1String("jet"))) << e.description().toStdString();
        }
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Qte FROM Article WHERE Code = 'A'"), dbOpenSnapshot);
    EXPECT_TRUE(rs->Fields("Qte").Value().isNull());
}

// A PARAMETERS clause names the values a statement takes: given, they are
// bound where the names stand, whatever the way the statement runs; missing,
// the statement must not run as if they were Null.
TEST_F(SqlErrorsTest, DeclaredParametersAreBoundWhereTheirNamesStand)
{
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}, {"C", "c", "M", 3}});
    const auto codes = [&](const QString& sql, int type = dbOpenSnapshot) {
        auto rs = db->OpenRecordset(sql, type);
        QStringList found;
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(QStringLiteral("Code")).Value().toString();
        return found.join(',');
    };

    auto pick = db->CreateQueryDef(QString(), QStringLiteral(
        "PARAMETERS pFam Text, pMin Long; SELECT Code FROM Article WHERE Famille = pFam AND Prix >= pMin ORDER BY Code"));
    pick.SetParameter(QStringLiteral("pFam"), QStringLiteral("F"));
    pick.SetParameter(QStringLiteral("pMin"), 2);
    EXPECT_EQ(pick.OpenRecordset(dbOpenSnapshot)->Fields(QStringLiteral("Code")).Value().toString(), QStringLiteral("B"));

    const QString remove = QStringLiteral("PARAMETERS pCode Text; DELETE * FROM Article WHERE Code = pCode");
    EXPECT_EQ(errorOf([&] { db->Execute(remove); }), "3061|Trop peu de paramètres. 1 attendu.");
    db->Execute(remove, 0, {QStringLiteral("A")});
    EXPECT_EQ(db->RecordsAffected(), 1);
    auto byQuery = db->CreateQueryDef(QString(), remove);
    byQuery.SetParameter(QStringLiteral("pCode"), QStringLiteral("C"));
    byQuery.Execute();
    EXPECT_EQ(byQuery.RecordsAffected(), 1);
    EXPECT_EQ(codes(QStringLiteral("SELECT Code FROM Article ORDER BY Code")), QStringLiteral("B"));
}
