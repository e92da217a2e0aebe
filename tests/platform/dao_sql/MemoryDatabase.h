#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;

// An in-memory database with the translator's functions and the layer's
// text collation, and a small company fixture: the tables the statements
// under test read, a few rows each.
class MemoryDatabase {
public:
    MemoryDatabase();
    ~MemoryDatabase();
    MemoryDatabase(const MemoryDatabase&) = delete;
    MemoryDatabase& operator=(const MemoryDatabase&) = delete;

    // Runs SQLite SQL as it is; fails the test on an error.
    void exec(const QString& sqliteSql);
    // Translates and runs an engine statement; the rows read back as
    // "a|b;c|d" (Null as "NULL", numbers in C form).
    QString run(const QString& engineSql, const QVariantList& parameters = {});
    // The rows of a SQLite query, in the same form.
    QString rows(const QString& sqliteSql, const QVariantList& parameters = {});
    // SQLite's error text for an engine statement, empty when it ran.
    QString errorOf(const QString& engineSql);

    sqlite3* handle() const { return db_; }

private:
    void createFixture();

    sqlite3* db_ = nullptr;
};

// Day number of a date, as the layer stores dates.
double serial(int year, int month, int day);
