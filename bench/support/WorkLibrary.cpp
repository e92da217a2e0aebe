/*
 * Fills a company file with a repeatable library: articles, works, and the lines that tie them
 * together. The tables are made through the database layer, whose connection is closed before a
 * raw one inserts the rows. Each value derives from loop counters, so two libraries of the same
 * size hold the same rows.
 */
#include "support/WorkLibrary.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <sqlite3.h>

namespace bench {

int WorkLibrary::workCount()
{
    return smokeRun() ? 2000 : 20000;
}

namespace {

// code("A", 7, 5) gives "A00007": the zeros make the order of the texts that of the numbers.
QByteArray code(const char* prefix, int n, int width)
{
    return (QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'))).toUtf8();
}

void addTables(const QString& path, std::initializer_list<const char*> tables)
{
    if (tables.size() == 0)
        return;
    auto db = dao::OpenDatabase(path);
    const schema::DatabaseDecl company = schema::companyDatabase();
    // The name must be one the company's schema declares, as its declaration is used at once.
    for (const char* name : tables)
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Close();
}

} // namespace

WorkLibrary::WorkLibrary(std::initializer_list<const char*> others)
    : CompanyFile({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul"})
{
    addTables(path, others);
    // The rows go straight to the file: the setting-up is not what is measured.
    sqlite3* db = openRawSqlite(path);
    // One transaction for the 122,000 rows of a full library (2,000 articles, 20,000 works,
    // 100,000 lines): without it each insert would be a commit that waits for the disk.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const char* types[] = {"F", "M", "A"};
    sqlite3_stmt* art = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, Pr, Pv) VALUES (?, ?, ?, ?, ?)", -1, &art, nullptr);
    for (int i = 0; i < kArticles; ++i) {
        const QByteArray a = code("A", i, 5);
        sqlite3_bind_text(art, 1, a.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, 2, types[i % 3], -1, SQLITE_STATIC);
        // Article 98 costs 2 (1 + 98 % 97), with 2.4 and 3 as its other two prices, and is of type
        // "A" (98 % 3 = 2).
        sqlite3_bind_double(art, 3, 1 + i % 97);
        sqlite3_bind_double(art, 4, 1.2 * (1 + i % 97));
        sqlite3_bind_double(art, 5, 1.5 * (1 + i % 97));
        sqlite3_step(art);
        sqlite3_reset(art);
    }
    sqlite3_finalize(art);
    sqlite3_stmt* work = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ElementOuv (Code) VALUES (?)", -1, &work, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES (?, ?, ?, ?)", -1,
                       &line, nullptr);
    for (int w = 0; w < workCount(); ++w) {
        const QByteArray c = code("W", w, 6);
        sqlite3_bind_text(work, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(work);
        sqlite3_reset(work);
        for (int l = 1; l <= 5; ++l) {
            // One work in ten holds as its last line a work that holds no work.
            const bool subWork = l == 5 && w % 10 == 0 && w + 1 < workCount();
            const QByteArray component = subWork ? code("W", w + 1, 6) : code("A", (w * 7 + l * 13) % kArticles, 5);
            sqlite3_bind_text(line, 1, c.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 2, l);
            sqlite3_bind_text(line, 3, component.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, 1 + l * 0.5);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(work);
    sqlite3_finalize(line);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace bench
