// The list's query: its clauses and filter, the view it opens, and its
// recordset, opened and run again.
#include "lists/engine/ListEngine.h"

#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/criteria/Joins.h"

#include <QElapsedTimer>
#include <utility>

namespace lists {

namespace {

// A source the engine reads rows from without a table definition: a view.
bool isView(dao::Database& db, const QString& name)
{
    // An empty name would give the source "[]", so it is answered without asking the engine.
    if (name.isEmpty())
        return false;
    // WHERE False asks for no rows, so the test only finds out whether the name opens. Any source
    // that opens passes, a plain table too; openQuery therefore asks only when no primary key was
    // found.
    try {
        db.OpenRecordset(QStringLiteral("SELECT * FROM [") + name + QStringLiteral("] WHERE False"), dao::dbOpenSnapshot);
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

} // namespace

// The view type is cut to 10 characters and the table name to 30, and the rest of the engine works
// with the cut forms. A failure to read the definition leaves the list usable, without a key.
ListEngine::ListEngine(std::shared_ptr<dao::Database> db, const QString& typeVue, const QString& table,
                       const QString& sqlDefaut)
    : db_(std::move(db)), typeVue_(typeVue.left(10)), table_(table.left(30)), sqlDefaut_(sqlDefaut)
{
    // Without a database the window that owns the engine closes at load.
    if (!db_)
        return;
    const SharedRead read(sharedRead_, db_.get());
    try {
        const dao::TableDefs tables = db_->TableDefs();
        const dao::TableDef definition = tables[table_];
        const dao::Indexes indexes = definition.Indexes();
        for (int i = 0; i < indexes.Count(); ++i) {
            const dao::Index ix = indexes[i];
            if (!ix.Primary())
                continue;
            const dao::Fields fields = ix.Fields();
            // A key over several fields gives as many names, in the index's order; openQuery later
            // wants each of them among the columns read.
            for (int f = 0; f < fields.Count(); ++f)
                keyFields_ << fields[f].Name();
            break;
        }
    } catch (const runtime::RuntimeError&) {
        // A table the engine cannot describe gives a list without a key;
        // a view's rows are known by their first column (at opening).
    }
}

ListEngine::~ListEngine() = default;

// Also drops what setClause had added. Like the other conditions, it touches no recordset: it
// counts from the next opening.
void ListEngine::setMainClause(const QString& clause)
{
    mainClause_ = clause;
    clause_ = clause;
}

void ListEngine::setClause(const QString& clause, bool distinctRow)
{
    // Starts from the main clause each time, so a second call replaces the first one's condition
    // instead of adding to it.
    clause_ = CombineClauses(mainClause_, clause);
    distinctRow_ = distinctRow;
}

void ListEngine::setFilter(const QString& where)
{
    filter_ = where.trimmed();
}

bool ListEngine::applyView(qint32 id, bool forceSqlVueStd)
{
    const SharedRead read(sharedRead_, db_.get());
    view_ = readView(db_.get(), typeVue_, id);
    viewChanged_ = false;
    viewModified_ = false;
    sqlModified_ = false;
    QString sql = view_.found ? view_.sql : QString();
    // The caller's SQL takes the place of the standard view's own; starQuery then answers true for
    // as long as this view is applied.
    forcedSql_ = view_.found && forceSqlVueStd && view_.nom == kStandardViewName;
    if (forcedSql_)
        sql = sqlDefaut_;
    // The filter belonged to the previous view and must go before openQuery builds the new text
    // from it.
    filter_.clear();
    // The view's own layout, not the previous query's.
    if (!openQuery(sql, false))
        return false;
    return true;
}

// The joins come last because they are worked out from the tables that the clause, the filter and
// the select list name.
QString ListEngine::fullSql() const
{
    QString q = normaliseQuery(baseSql_);
    q = insertClause(q, clause_);
    q = insertClause(q, filter_);
    return withJoins(q);
}

QString ListEngine::withJoins(const QString& sql) const
{
    const QueryParts parts = DecoupeRequete(sql);
    const int keyword = DecoupeMot(sql, QStringLiteral("FROM"), 0, true);
    if (parts.from.isEmpty() || keyword <= 0)
        return sql;
    QString from = parts.from;
    // The FROM text is completed in place; comparing it with parts.from afterwards shows whether a
    // join was added.
    printing::criteria::ConstruitJointures(clause_ + QStringLiteral(" , ") + filter_ + QStringLiteral(" , ") + parts.select,
                                           from, db_.get());
    // The search starts at the keyword, whose position counts from 1, since the same text may
    // stand in the select list. In "SELECT Clients.Nom FROM Clients" it starts at 19 and finds the
    // table at 24, not the column's prefix at 7.
    const qsizetype at = sql.indexOf(parts.from, keyword - 1);
    if (from == parts.from || at < 0)
        return sql;
    return QString(sql).replace(at, parts.from.size(), from);
}

bool ListEngine::setSql(const QString& sql)
{
    const SharedRead read(sharedRead_, db_.get());
    return openQuery(sql, true);
}

bool ListEngine::openQuery(const QString& sql, bool keepLayout)
{
    // Changed before the query is known to open, as buildQuery works from it. On failure it keeps
    // the new text, and sortOn and runLayoutQuery put the old one back.
    baseSql_ = sql.isEmpty() ? sqlDefaut_ : sql;
    const ListQueryText built = buildQuery();
    QString q = built.sql;
    // Serves for one opening only: the flag falls here, even if the query then fails.
    if (distinctRow_) {
        q = insertDistinctRow(q);
        distinctRow_ = false;
    }
    tell(NoticeQueryAboutToRun);
    const SharedRead read(sharedRead_, db_.get());
    // Opened into a local first, so that a failed query leaves the previous recordset, fields and
    // text in place.
    std::unique_ptr<dao::Recordset> rs;
    QElapsedTimer opening;
    opening.start();
    try {
        rs = db_->OpenRecordset(q, dao::dbOpenDynaset);
    } catch (const runtime::RuntimeError& e) {
        // Let go before the message, or the shared read would be held for as long as the user
        // leaves it on screen.
        sharedRead_.reset();
        errors::journalError(QStringLiteral("Exécution de requête"), e);
        AfficheMessage(QStringLiteral("!#Erreur dans la formulation de la requête :\r\rRéférence ") + QString::number(e.number())
                           + QLatin1Char('\r') + e.description() + errors::developerWords(e),
                       QStringLiteral("Exécution de requête"));
        return false;
    }
    lastOpenSeconds_ = opening.elapsed() / 1000.0;
    // A sort on a computed column is run but kept out of the text that column changes and saveView
    // start from.
    if (!computedSort_)
        layoutBase_ = baseSql_;
    rs_ = std::move(rs);
    fields_ = rs_->Fields();
    sql_ = q;
    parts_ = built.parts;
    if (keyFields_.isEmpty() && fields_.Count() > 0 && isView(*db_, table_)) {
        keyFields_ << fields_[0].Name();
        keyComplete_ = true;
        resetRecordset();
        setupColumns(keepLayout);
        findSortedColumn(built.sort);
        return true;
    }
    // True only when every key field is read from the list's own table. Source names are compared,
    // so an alias does not matter; with a key of two fields and one absent, the key is incomplete.
    keyComplete_ = !keyFields_.isEmpty();
    const dao::Fields& fields = fields_;
    for (const QString& key : keyFields_) {
        bool present = false;
        for (int i = 0; i < fields.Count() && !present; ++i)
            present = fields[i].SourceTable().compare(table_, Qt::CaseInsensitive) == 0
                && fields[i].SourceField().compare(key, Qt::CaseInsensitive) == 0;
        keyComplete_ = keyComplete_ && present;
    }
    resetRecordset();
    setupColumns(keepLayout);
    findSortedColumn(built.sort);
    return true;
}

void ListEngine::resetRecordset()
{
    // Marks and skipped records are known by bookmarks of the recordset being left, so they cannot
    // outlive it, even when the same query is run again.
    marks_.clear();
    skipped_.clear();
    selectAll_ = selectAllDefault_;
    countFinished_ = false;
    count_ = 0;
    // Stands for nothing counted: countedSoFar adds 1 and gives 0.
    countedTo_ = -1;
    countStep_ = 10;
    ++generation_;
    page_.clear();
    spare_.clear();
    currentLine_ = 0;
    lastNotified_ = -2;
    eof_ = bof_ = false;
}

// With a new clause the query is reopened and the list starts afresh; without one the same
// recordset is run again and the list tries to return to its record. The new clause replaces the
// whole condition, the main clause included.
bool ListEngine::regenerate(const QString* newClause)
{
    QByteArray remembered;
    int line = currentLine_;
    long long top = -1;
    // Taken now because resetRecordset empties the page and puts the current line back to 0.
    if (hasCurrent()) {
        remembered = page_[currentLine_].bookmark;
        top = page_.first().position;
    }
    if (newClause) {
        clause_ = *newClause;
        remembered.clear();
        if (!setSql(baseSql_))
            return false;
    } else {
        if (!rs_)
            return false;
        tell(NoticeQueryAboutToRun);
        const SharedRead read(sharedRead_, db_.get());
        rs_->Requery();
        resetRecordset();
    }
    if (!remembered.isEmpty() && goTo(remembered)) {
        // The page keeps its top where it can: a record come in above the
        // current one shows in the page, not above it.
        if (const long long at = rs_->AbsolutePosition() - top; top >= 0 && at >= 0 && at < pageLines_)
            line = int(at);
        fillAround(line);
    } else {
        refreshPage();
    }
    notifyPosition();
    return true;
}

} // namespace lists
