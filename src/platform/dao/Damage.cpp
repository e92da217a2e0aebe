#include "platform/dao/Damage.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/RetoldError.h"
#include "platform/dao/SqliteError.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <atomic>

namespace dao {

namespace {

// Pages the whole-file check reads through.
constexpr int kCheckCachePages = 64;

struct DamageState {
    std::atomic<bool> any{false};  // every write asks: most runs meet no damage
    QMutex mutex;
    QSet<QString> files;
    std::function<void(const QString&)> listener;
};

DamageState& state()
{
    static DamageState s;
    return s;
}

// Two spellings of one path, through a symbolic link for instance, must share one entry. A file
// that does not exist has no canonical path, so its absolute path stands in.
QString key(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool IsDamaged(const QString& file)
{
    auto& s = state();
    // While no file is marked, a write costs one atomic load here, with no lock and no path lookup
    // on disk.
    if (!s.any.load(std::memory_order_acquire))
        return false;
    QMutexLocker lock(&s.mutex);
    return s.files.contains(key(file));
}

void ClearDamaged(const QString& file)
{
    auto& s = state();
    QMutexLocker lock(&s.mutex);
    s.files.remove(key(file));
    // Recomputed under the mutex: with two files marked, clearing one leaves the flag true for the
    // other.
    s.any.store(!s.files.isEmpty(), std::memory_order_release);
}

void SetDamageListener(std::function<void(const QString& file)> listener)
{
    auto& s = state();
    QMutexLocker lock(&s.mutex);
    s.listener = std::move(listener);
}

void CheckTables(Database& db, const QStringList& tables)
{
    detail::Connection& c = *db.connection();
    c.ensureOpen();
    // The schema table comes first, ahead of the tables asked for. A name the connection does not
    // find as a table is left out without an error.
    QStringList targets{QStringLiteral("sqlite_schema")};
    for (const QString& t : tables)
        if (c.table(t))
            targets << t;
    for (const QString& t : targets) {
        const QString sql = QStringLiteral("PRAGMA quick_check(%1)").arg(detail::quoteIdentifier(t));
        detail::Statement st(c.handle(), sql);
        const bool found = st.step();
        const QString finding = found ? st.columnText(0) : QString();
        if (finding != QLatin1String("ok")) {
            detail::markDamaged(c.path());
            detail::raiseDamaged(c.path(), finding, sql);
        }
    }
}

void CheckWholeFile(Database& db)
{
    detail::Connection& c = *db.connection();
    c.ensureOpen();
    const QString sql = QStringLiteral("PRAGMA quick_check(1)");
    QString finding;
    {
        // The check reads every page once: through the connection's large
        // cache each page would take fresh memory, a page fault apiece, for
        // a page the opening may never read again.
        OnePassCache cache(db, kCheckCachePages);
        try {
            // One problem is enough to refuse the file.
            detail::Statement st(c.handle(), sql);
            if (st.step())
                finding = st.columnText(0);
        } catch (const runtime::RuntimeError& e) {
            // Damage can also stop the check itself with an error instead of a row. Other errors,
            // such as a busy file, pass on unchanged and leave no mark.
            if (e.number() != err::DatabaseCorrupt)
                throw;
            detail::markDamaged(c.path());
            raiseInstead(e, err::DatabaseCorrupt, QFileInfo(c.path()).fileName());
        }
    }
    if (finding != QLatin1String("ok")) {
        detail::markDamaged(c.path());
        detail::raiseDamaged(c.path(), finding, sql);
    }
}

namespace detail {

void markDamaged(const QString& file)
{
    if (file.isEmpty())
        return;
    // Copied under the lock and called after it is released: the mutex is not recursive, so a
    // listener that called IsDamaged or ClearDamaged with it held would deadlock.
    std::function<void(const QString&)> listener;
    {
        auto& s = state();
        QMutexLocker lock(&s.mutex);
        // A file already marked ends here, so the listener hears of it again only if ClearDamaged
        // came between.
        if (s.files.contains(key(file)))
            return;
        s.files.insert(key(file));
        s.any.store(true, std::memory_order_release);
        listener = s.listener;
    }
    if (listener)
        listener(file);
}

void raiseDamaged(const QString& file, const QString& finding, const QString& statement)
{
    // A check that returns no row found nothing it could name.
    throw SqliteError(err::DatabaseCorrupt, errorText(err::DatabaseCorrupt, QFileInfo(file).fileName()),
                      SQLITE_CORRUPT, finding.isEmpty() ? QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)) : finding,
                      statement);
}

} // namespace detail

} // namespace dao
