#pragma once

#include "support/ListDatabase.h"
#include "support/RawSqlite.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <sqlite3.h>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

// The article table the list benchmarks open: `rows` rows whose codes sort
// as they were written, a type out of three and a label, written through
// SQLite itself (a million through the engine would take longer than the
// benchmarks).
namespace listbench {

inline const QString kArticleSql = QStringLiteral(
    "SELECT ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV FROM ElementArt ORDER BY ElementArt.Code");

inline QByteArray articleCode(int i) { return QByteArray("ART") + QByteArray::number(i).rightJustified(8, '0'); }

inline void fillArticles(const QString& path, int rows)
{
    sqlite3* raw = bench::openRawSqlite(path);
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO ElementArt (Code, Type, Libelle, PV) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    const char* types[] = {"F", "M", "A"};
    for (int i = 0; i < rows; ++i) {
        const QByteArray code = articleCode(i);
        const QByteArray label = QByteArray("Article numéro ") + QByteArray::number(i);
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, types[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, label.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, i * 0.5);
        if (sqlite3_step(st) != SQLITE_DONE && i == 0)
            fprintf(stderr, "insert: %s\n", sqlite3_errmsg(raw));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

struct ArticleFile : ListDatabase {
    explicit ArticleFile(int rows)
        : ListDatabase(QStringLiteral("ElementArt"),
                       {{QStringLiteral("Code"), dao::dbText, 20},
                        {QStringLiteral("Type"), dao::dbText, 1},
                        {QStringLiteral("Libelle"), dao::dbText, 60},
                        {QStringLiteral("PV"), dao::dbDouble}},
                       [rows](const QString& path) { fillArticles(path, rows); })
    {
        lists::ensureStandardView(db.get(), QStringLiteral("ELEMART"), QStringLiteral("ElementArt"), kArticleSql);
    }
};

// The files made in this run, the last made last.
inline std::vector<std::unique_ptr<ArticleFile>>& articleFiles()
{
    static std::vector<std::unique_ptr<ArticleFile>> files;
    return files;
}

// The file of `rows` rows, made at the first call for that count.
inline ArticleFile& articleFile(int rows)
{
    static std::map<int, ArticleFile*> byRows;
    ArticleFile*& file = byRows[rows];
    if (!file) {
        articleFiles().push_back(std::make_unique<ArticleFile>(rows));
        file = articleFiles().back().get();
    }
    return *file;
}

// The file of `rows` rows as a company on a network folder has it: opened
// with the rollback journal, where a list lets go of its read at the end of
// each call. Made apart from the WAL ones.
inline ArticleFile& rollbackArticleFile(int rows)
{
    static std::map<int, ArticleFile*> byRows;
    ArticleFile*& file = byRows[rows];
    if (!file) {
        const char* variable = "VELMAROT_ROLLBACK_JOURNAL";
        const QByteArray before = qgetenv(variable);
        const bool had = qEnvironmentVariableIsSet(variable);
        qputenv(variable, "1");
        articleFiles().push_back(std::make_unique<ArticleFile>(rows));
        if (had)
            qputenv(variable, before);
        else
            qunsetenv(variable);
        file = articleFiles().back().get();
    }
    return *file;
}

// Closed before the application goes, the last opened first: closed at
// exit, the company files outlive what their closing uses.
inline void closeArticleFiles()
{
    while (!articleFiles().empty())
        articleFiles().pop_back();
}

inline QString textAt(sqlite3_stmt* st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)), sqlite3_column_bytes(st, column));
}

// A page of list lines read from the list's query, each value read as the
// list reads it: a text over the string its line held the page before, or
// sharing the string of the line above when equal, so that both sides make
// the same strings and the pair measures the rest. The statement's first
// column is the rowid; the others are the list's text, text, text, double.
class RawPage {
public:
    explicit RawPage(int lines) : lines_(lines, QVector<QVariant>(4)) {}

    void read(sqlite3_stmt* st, int line)
    {
        QVariant* out = lines_[line].data();
        const QVector<QVariant>& above = lines_[line == 0 ? lines_.size() - 1 : line - 1];
        for (int c = 0; c < 3; ++c) {
            sqlite3_value* value = sqlite3_column_value(st, c + 1);
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const int bytes = text ? sqlite3_value_bytes(value) : 0;
            if (dao::detail::storedTextEquals(above.at(c), text, bytes))
                out[c] = above.at(c);
            else
                dao::detail::textFromStorageInto(out[c], st, c + 1, text, bytes);
        }
        out[3] = dao::detail::fromStorage(dao::dbDouble, st, 4);
    }

    const QVector<QVariant>& line(int at) const { return lines_.at(at); }

private:
    QVector<QVector<QVariant>> lines_;
};

} // namespace listbench
