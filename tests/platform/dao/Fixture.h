/*
 * Gives the tests a new database in a temporary folder and ways to check the errors it raises.
 * SetUp creates the file and builds the Article table through the layer's own table definitions;
 * tests then add rows with addArticles and work through db. expectDaoError compares only the
 * engine's number, while sqliteErrorOf hands back the SqliteError for a closer look. Both record a
 * failure when nothing is thrown, and an exception that is not a RuntimeError passes through them.
 */
#pragma once

#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/SqliteError.h"
#include "platform/dao/storage/Types.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

// Expects the engine error `number` from a statement.
template <class Statement>
void expectDaoError(Statement statement, int number, const char* text, int line)
{
    try {
        statement();
        ADD_FAILURE() << "line " << line << ": no error from " << text << ", expected " << number;
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), number) << "line " << line << ": " << e.description().toStdString();
    }
}
// Passes on the source text and the caller's line, because a failure raised inside the template is
// reported at a line of this header. Commas in the statement must stand inside parentheses, or the
// preprocessor takes them for the next argument.
#define EXPECT_DAO_ERROR(statement, number) expectDaoError([&] { statement; }, (number), #statement, __LINE__)

// The SQLite error `run` raises; a failure when it raises none, or one that
// lost SQLite's words on the way.
template <class Run>
std::optional<dao::SqliteError> sqliteErrorOf(Run run)
{
    try {
        run();
        ADD_FAILURE() << "no error";
    } catch (const dao::SqliteError& e) {
        // Returned by value, since the caught object ends with the handler.
        return e;
    } catch (const runtime::RuntimeError& e) {
        ADD_FAILURE() << "SQLite's words lost: " << e.number() << ' ' << e.description().toStdString();
    }
    return std::nullopt;
}

// A fresh database with an article-like table:
// Article(Id counter, Code text 10 required, Libelle text 40, Famille text 10,
// Prix currency, Actif boolean, Creation date, Qte integer, Photo long binary,
// Notes memo), indexes "PrimaryKey"(Code), "FamCode"(Famille, Code),
// "PrixDesc"(Prix descending, Code).
class DaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps gtest from running the test body, which would use a null db.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        db = dao::CreateDatabase(path);
        createArticle(*db);
    }

    // Static and given its database, so a test can put the same table in a second one. Fields and
    // indexes are gathered in td first; the last Append adds the finished table.
    static void createArticle(dao::Database& database)
    {
        dao::TableDef td = database.CreateTableDef(QStringLiteral("Article"));
        auto add = [&](const char* name, int type, int size = 0) {
            dao::Field f = td.CreateField(QString::fromLatin1(name), type, size);
            f.SetAllowZeroLength(true);
            td.Fields().Append(f);
            return f;
        };
        dao::Field id = td.CreateField(QStringLiteral("Id"), dao::dbLong);
        id.SetAttributes(dao::dbAutoIncrField);
        td.Fields().Append(id);
        dao::Field code = add("Code", dao::dbText, 10);
        code.SetRequired(true);
        add("Libelle", dao::dbText, 40);
        add("Famille", dao::dbText, 10);
        add("Prix", dao::dbCurrency);
        add("Actif", dao::dbBoolean).SetDefaultValue(QStringLiteral("True"));
        add("Creation", dao::dbDate);
        add("Qte", dao::dbInteger);
        add("Photo", dao::dbLongBinary);
        add("Notes", dao::dbMemo);
        // The pairs are in key order, with 0 for ascending: PrixDesc sorts by Prix downwards, then
        // by Code upwards.
        auto index = [&](const char* name, std::initializer_list<std::pair<const char*, int>> fields, bool primary) {
            dao::Index ix = td.CreateIndex(QString::fromLatin1(name));
            ix.SetPrimary(primary);
            for (const auto& [field, attributes] : fields)
                ix.Fields().Append(ix.CreateField(QString::fromLatin1(field), attributes));
            td.Indexes().Append(ix);
        };
        // Makes Code the key that may not repeat; Id is only a counter.
        index("PrimaryKey", {{"Code", 0}}, true);
        index("FamCode", {{"Famille", 0}, {"Code", 0}}, false);
        index("PrixDesc", {{"Prix", dao::dbDescending}, {"Code", 0}}, false);
        database.TableDefs().Append(td);
    }

    // Adds rows (code, libelle, famille, prix) through a table recordset.
    void addArticles(std::initializer_list<std::tuple<const char*, const char*, const char*, double>> rows)
    {
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dao::dbOpenTable);
        for (const auto& [code, libelle, famille, prix] : rows) {
            rs->AddNew();
            rs->Fields("Code").SetValue(QString::fromUtf8(code));
            rs->Fields("Libelle").SetValue(QString::fromUtf8(libelle));
            // A null famille becomes an invalid QVariant, which stands for Null rather than an
            // empty text.
            rs->Fields("Famille").SetValue(famille ? QVariant(QString::fromUtf8(famille)) : QVariant());
            rs->Fields("Prix").SetValue(prix);
            rs->Update();
        }
    }

    // Declared before db and so destroyed after it: the database closes before its folder is
    // removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<dao::Database> db;
};
