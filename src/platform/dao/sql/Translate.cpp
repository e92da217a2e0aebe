/*
 * Turns the engine's SQL into SQLite text through Parser and remembers the result of each text.
 * Statements and criteria have separate caches, each shared by all threads, so the same text asked
 * both ways never mixes its results.
 */
#include "platform/dao/sql/Translate.h"

#include "platform/dao/sql/ExprWriter.h"
#include "platform/dao/sql/FunctionSupport.h"
#include "platform/dao/sql/Parser.h"
#include "platform/dao/sql/SyntaxError.h"

#include <QHash>
#include <QReadWriteLock>

namespace dao::sql {

namespace {

// Texts built with literal values are each new, so the cache is bounded:
// when full it starts again rather than grow for the whole session.
constexpr qsizetype kCacheLimit = 4096;

template <typename Value>
class TextCache {
public:
    template <typename Make>
    Value get(const QString& key, Make make)
    {
        if (!worthCaching(key))
            return make();
        {
            QReadLocker read(&lock_);
            const auto it = entries_.constFind(key);
            if (it != entries_.constEnd())
                return *it;
        }
        // Made with no lock held, so a long parse does not block other threads. Two of them may
        // make the same text at once; the later insert then replaces an equal entry. If make
        // throws, nothing is stored and the text is parsed again next time.
        Value made = make();
        QWriteLocker write(&lock_);
        if (entries_.size() >= kCacheLimit)
            entries_.clear();
        entries_.insert(key, made);
        return made;
    }

private:
    QReadWriteLock lock_;
    QHash<QString, Value> entries_;
};

} // namespace

Translation translate(const QString& engineSql)
{
    static TextCache<Translation> cache;
    return cache.get(engineSql, [&] { return Parser(engineSql, kMissingOperator).statement(); });
}

QString translateCriteria(const QString& whereText)
{
    static TextCache<QString> cache;
    return cache.get(whereText, [&] { return writeCondition(Parser(whereText, kCriteriaSyntax).criteria()); });
}

void registerFunctions(sqlite3* db)
{
    detail::registerTextFunctions(db);
    detail::registerNumberFunctions(db);
    detail::registerDateFunctions(db);
}

} // namespace dao::sql
