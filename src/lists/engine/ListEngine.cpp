#include "lists/engine/ListEngine.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/criteria/Jointures.h"
#include "company/format/ValueFormat.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lists {

namespace {

// The sample text whose width gives a column its default width.
QString sampleOf(int type, int size)
{
    switch (type) {
    case dao::dbByte: return QStringLiteral("255");
    case dao::dbBoolean: return QStringLiteral("Non");
    case dao::dbInteger: return QStringLiteral("-32768");
    case dao::dbCurrency:
    case dao::dbLong:
    case dao::dbDouble: return QStringLiteral("999 999 999.99");
    case dao::dbSingle: return QStringLiteral("999 999.99");
    case dao::dbMemo: return QString(30, QLatin1Char('A'));
    default: return QString(qBound(0, size, 30), QLatin1Char('A'));
    }
}

bool isTrue(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("VRAI") || t == QLatin1String("TRUE") || t == QLatin1String("-1") || t == QLatin1String("1");
}

// A source the engine reads rows from without a table definition: a view.
bool isView(dao::Database& db, const QString& name)
{
    if (name.isEmpty())
        return false;
    try {
        db.OpenRecordset(QStringLiteral("SELECT * FROM [") + name + QStringLiteral("] WHERE False"), dao::dbOpenSnapshot);
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

} // namespace

ListEngine::ListEngine(std::shared_ptr<dao::Database> db, const QString& typeVue, const QString& table,
                       const QString& sqlDefaut)
    : db_(std::move(db)), typeVue_(typeVue.left(10)), table_(table.left(30)), sqlDefaut_(sqlDefaut)
{
    // Without a database the window that owns the engine closes at load.
    if (!db_)
        return;
    try {
        const dao::TableDefs tables = db_->TableDefs();
        const dao::TableDef definition = tables[table_];
        const dao::Indexes indexes = definition.Indexes();
        for (int i = 0; i < indexes.Count(); ++i) {
            const dao::Index ix = indexes[i];
            if (!ix.Primary())
                continue;
            const dao::Fields fields = ix.Fields();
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

void ListEngine::setMainClause(const QString& clause)
{
    mainClause_ = clause;
    clause_ = clause;
}

void ListEngine::setClause(const QString& clause, bool distinctRow)
{
    clause_ = CombineClauses(mainClause_, clause);
    distinctRow_ = distinctRow;
}

void ListEngine::setFilter(const QString& where)
{
    filter_ = where.trimmed();
}

bool ListEngine::applyView(qint32 id, bool forceSqlVueStd)
{
    view_ = readView(db_.get(), typeVue_, id);
    viewChanged_ = false;
    viewModified_ = false;
    sqlModified_ = false;
    QString sql = view_.found ? view_.sql : QString();
    if (view_.found && forceSqlVueStd && view_.nom == kStandardViewName)
        sql = sqlDefaut_;
    filter_.clear();
    // The view's own layout, not the previous query's.
    if (!openQuery(sql, false))
        return false;
    return true;
}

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
    printing::criteria::ConstruitJointures(clause_ + QStringLiteral(" , ") + filter_ + QStringLiteral(" , ") + parts.select,
                                           from, db_.get());
    const qsizetype at = sql.indexOf(parts.from, keyword - 1);
    if (from == parts.from || at < 0)
        return sql;
    return QString(sql).replace(at, parts.from.size(), from);
}

bool ListEngine::setSql(const QString& sql)
{
    return openQuery(sql, true);
}

bool ListEngine::openQuery(const QString& sql, bool keepLayout)
{
    baseSql_ = sql.isEmpty() ? sqlDefaut_ : sql;
    const ListQueryText built = buildQuery();
    QString q = built.sql;
    if (distinctRow_) {
        q = insertDistinctRow(q);
        distinctRow_ = false;
    }
    if (notify)
        notify(NoticeQueryAboutToRun);
    std::unique_ptr<dao::Recordset> rs;
    QElapsedTimer opening;
    opening.start();
    try {
        rs = db_->OpenRecordset(q, dao::dbOpenDynaset);
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(QStringLiteral("!#Erreur dans la formulation de la requête :\r\rRéférence ") + QString::number(e.number())
                           + QLatin1Char('\r') + e.description(),
                       QStringLiteral("Exécution de requête"));
        return false;
    }
    lastOpenSeconds_ = opening.elapsed() / 1000.0;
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
    marks_.clear();
    skipped_.clear();
    selectAll_ = selectAllDefault_;
    countFinished_ = false;
    count_ = 0;
    countedTo_ = -1;
    countStep_ = 10;
    ++generation_;
    page_.clear();
    spare_.clear();
    currentLine_ = 0;
    lastNotified_ = -2;
    eof_ = bof_ = false;
}

void ListEngine::setupColumns(bool keepLayout)
{
    const QList<ListColumn> previous = columns_;
    columns_.clear();
    if (!rs_)
        return;
    const dao::Fields fields = rs_->Fields();
    FieldCaptions captions(db_.get(), table_);
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        ListColumn c;
        c.name = f.Name();
        c.sourceTable = f.SourceTable();
        c.sourceField = f.SourceField();
        c.type = f.Type();
        c.size = f.Type() == dao::dbText ? f.Size() : 0;
        if (c.sourceTable.isEmpty())
            LitColonneCalculee(sql_, i, &c.expression);
        const ListColumn* same = nullptr;
        if (keepLayout)
            for (const ListColumn& p : previous)
                if (p.identity().compare(c.identity(), Qt::CaseInsensitive) == 0 && p.name == c.name)
                    same = &p;
        if (same) {
            c.width = same->width;
            c.title = same->title;
            c.format = same->format;
            c.totalled = same->totalled;
        } else if (keepLayout && !previous.isEmpty()) {
            // A column the user just added: the view's items are those of
            // other columns.
            if (!c.sourceTable.isEmpty())
                c.title = captions(c.sourceTable + QLatin1Char('.') + c.sourceField);
            if (c.title.isEmpty())
                c.title = c.name;
            c.width = defaultWidth(c);
            c.format = FormatParDefautChamp(c.type);
        } else {
            c.title = view_.titres.value(i);
            if (c.title.isEmpty()) {
                if (!c.sourceTable.isEmpty())
                    c.title = captions(c.sourceTable + QLatin1Char('.') + c.sourceField);
                if (c.title.isEmpty())
                    c.title = c.name;
                viewChanged_ = true;
            }
            bool ok = false;
            c.width = view_.largeurs.value(i).toInt(&ok);
            if (!ok) {
                c.width = defaultWidth(c);
                viewChanged_ = true;
            }
            c.format = view_.formats.value(i);
            if (c.format.isEmpty() || c.format == QLatin1String("Défaut")) {
                c.format = FormatParDefautChamp(c.type);
                viewChanged_ = true;
            }
            c.totalled = isTrue(view_.totalledFlags.value(i));
        }
        c.summable = !(c.type == dao::dbText || c.type == dao::dbMemo || c.type == dao::dbBoolean || c.type == dao::dbDate
                       || c.type == dao::dbLongBinary || c.type == 0);
        c.rightAligned = c.summable;
        c.total = c.summable ? 0 : -1;
        columns_ << c;
    }
    colourRules_ = PrepareConditions(readColourRules(view_.couleurs), columns_);
}

void ListEngine::findSortedColumn(const SortItem& s)
{
    sortedColumn_ = -1;
    ascending_ = s.ascending;
    if (s.item.isEmpty())
        return;
    const int dot = referenceDotIndex(s.item);
    const QString table = dot < 0 ? table_ : withoutBrackets(s.item.left(dot));
    const QString field = withoutBrackets(dot < 0 ? s.item : s.item.mid(dot + 1));
    for (int i = 0; i < columns_.size(); ++i) {
        const ListColumn& c = columns_[i];
        if (c.sourceField.compare(field, Qt::CaseInsensitive) == 0 && c.sourceTable.compare(table, Qt::CaseInsensitive) == 0) {
            sortedColumn_ = i;
            return;
        }
    }
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            sortedColumn_ = i;
            return;
        }
}

int ListEngine::defaultWidth(const ListColumn& c) const
{
    const QString sample = sampleOf(c.type, c.size);
    const auto width = [this](const QString& text) { return textWidth ? textWidth(text) : 7 * int(text.size()); };
    // As wide as its title too: a long caption over a number was cut
    // however wide the window.
    const int pixels = std::max(width(sample), width(c.title) + sortMarkRoom);
    // Rounded up: the page gives the column back at its scale, truncated.
    const double k = scale > 0 ? scale : 1.0;
    int units = int(std::ceil((pixels + 8) / k));
    while (int(units * k) < pixels + 8)
        ++units;
    return units;
}

bool ListEngine::regenerate(const QString* newClause)
{
    QByteArray remembered;
    int line = currentLine_;
    if (hasCurrent())
        remembered = page_[currentLine_].bookmark;
    if (newClause) {
        clause_ = *newClause;
        remembered.clear();
        if (!setSql(baseSql_))
            return false;
    } else {
        if (!rs_)
            return false;
        if (notify)
            notify(NoticeQueryAboutToRun);
        rs_->Requery();
        resetRecordset();
    }
    if (!remembered.isEmpty() && goTo(remembered)) {
        fillAround(line);
    } else {
        refreshPage();
    }
    notifyPosition();
    return true;
}

void ListEngine::setPageLines(int lines)
{
    pageLines_ = qMax(1, lines);
    if (!rs_)
        return;
    if (hasCurrent() && goToLine(currentLine_))
        fillAround(qMin(currentLine_, pageLines_ - 1));
    else
        refreshPage();
}

bool ListEngine::hasCurrent() const
{
    return currentLine_ >= 0 && currentLine_ < page_.size() && !page_[currentLine_].bookmark.isEmpty();
}

bool ListEngine::goTo(const QByteArray& bookmark) const
{
    if (!rs_ || bookmark.isEmpty())
        return false;
    try {
        rs_->SetBookmark(bookmark);
        return true;
    } catch (const runtime::RuntimeError&) {
        // A record deleted since: the caller looks elsewhere.
        return false;
    }
}

// Back to a page line by its position, which costs no search; the bookmark
// only confirms it (or finds the record when the position no longer holds it).
bool ListEngine::goToLine(int line) const
{
    if (!rs_ || line < 0 || line >= page_.size() || page_[line].bookmark.isEmpty())
        return false;
    const PageLine& l = page_[line];
    try {
        if (l.position >= 0) {
            if (rs_->AbsolutePosition() != l.position)
                rs_->SetAbsolutePosition(l.position);
            if (rs_->Bookmark() == l.bookmark)
                return true;
        }
    } catch (const runtime::RuntimeError&) {
        // The bookmark below finds the record when its position no longer holds.
    }
    return goTo(l.bookmark);
}

void ListEngine::refreshPage()
{
    page_.clear();
    currentLine_ = 0;
    if (!rs_)
        return;
    rs_->MoveFirst();
    fillAround(0);
}

// Reads the page from the record the recordset stands on; a record that the
// previous page already showed is taken from it. True when the record at
// `target` was met (it becomes the current line).
bool ListEngine::readPageFrom(const QVector<PageLine>& previous, long long target)
{
    // Read over the page before the previous one: its lines are its own by
    // now, so their bookmarks take the new ones without allocating. The
    // previous page is kept for the next read.
    QVector<PageLine> page = std::exchange(spare_, previous);
    page.resize(pageLines_);
    constexpr long long unread = std::numeric_limits<long long>::min();
    for (PageLine& line : page)
        line.position = unread;
    // The lines not read this time are emptied, even when a read fails.
    const auto settle = [&page, this] {
        for (PageLine& line : page)
            if (line.position == unread)
                line = PageLine();
        page_ = std::move(page);
    };
    currentLine_ = 0;
    qsizetype known = 0;
    // Within one recordset a position keeps its record (a record deleted
    // here keeps its place), so a line already read is taken as it is.
    // Both pages run in recordset order: one pass over the previous one.
    const auto shown = [&previous, &known](long long position, PageLine& place) {
        while (known < previous.size() && !previous[known].bookmark.isEmpty() && previous[known].position < position)
            ++known;
        if (known < previous.size() && previous[known].position == position && !previous[known].bookmark.isEmpty()) {
            place = previous[known];
            return true;
        }
        return false;
    };
    qsizetype filled = 0;
    try {
        filled = rs_->ReadForward(page, 0, shown);
    } catch (...) {
        settle();
        throw;
    }
    settle();
    for (qsizetype i = 0; i < filled; ++i)
        if (page_[i].position == target) {
            currentLine_ = int(i);
            return true;
        }
    return false;
}

// The recordset stands on the record to show at `line`: the page starts
// that many records above it (fewer at the start of the list).
void ListEngine::fillAround(int line)
{
    const QVector<PageLine> previous = page_;
    page_ = QVector<PageLine>(pageLines_);
    currentLine_ = 0;
    if (!rs_ || (rs_->Bof() && rs_->Eof()))
        return;
    if (rs_->Eof())
        rs_->MoveLast();
    const long long target = rs_->AbsolutePosition();
    // Straight to the top of the page by position; walking back record
    // by record is left for pages that records deleted here have thinned.
    rs_->SetAbsolutePosition(qMax<long long>(0, target - line));
    if (!readPageFrom(previous, target)) {
        rs_->SetAbsolutePosition(target);
        int back = 0;
        while (back < line) {
            rs_->MovePrevious();
            if (rs_->Bof()) {
                rs_->MoveFirst();
                break;
            }
            ++back;
        }
        readPageFrom(previous, target);
    }
    goToLine(currentLine_);
}

long long ListEngine::absolutePosition() const
{
    return hasCurrent() ? page_[currentLine_].position : -1;
}

void ListEngine::notifyPosition()
{
    const long long pos = absolutePosition();
    if (pos != lastNotified_) {
        lastNotified_ = pos;
        if (notify)
            notify(NoticeCurrentChanged);
    }
}

// A move down by which the page scrolls less than a page: the new page starts
// on a line of the old one, or just below it, and is read once from there.
bool ListEngine::scrollDown(long long saut)
{
    const int n = pageLines_;
    if (saut <= 0 || !hasCurrent() || page_.size() != n || page_[n - 1].bookmark.isEmpty())
        return false;
    const long long shift = currentLine_ + saut - (n - 1);
    if (shift < 1 || shift > n)
        return false;
    const QVector<PageLine> previous = page_;
    const int previousLine = currentLine_;
    try {
        if (!goToLine(shift < n ? int(shift) : n - 1))
            return false;
        if (shift == n)
            rs_->MoveNext();
        readPageFrom(previous, -2);
        if (page_[n - 1].bookmark.isEmpty()) {
            // The list ends within the new page: the general move places it.
            page_ = previous;
            currentLine_ = previousLine;
            return false;
        }
        currentLine_ = n - 1;
        goToLine(currentLine_);
        return true;
    } catch (const runtime::RuntimeError&) {
        // The general move places the page instead, and reports what fails there.
        page_ = previous;
        currentLine_ = previousLine;
        return false;
    }
}

int ListEngine::moveTo(long long saut, int typePosit, const QByteArray& bookmark)
{
    if (!rs_)
        return -1;
    if (typePosit == PositRelative && scrollDown(saut)) {
        notifyPosition();
        return 0;
    }
    const bool hadCurrent = hasCurrent();
    const long long before = absolutePosition();
    try {
        switch (typePosit) {
        case PositFirst:
            rs_->MoveFirst();
            break;
        case PositLast:
            rs_->MoveLast();
            countFinished_ = true;
            break;
        case PositAbsolute:
        case PositScrollBar:
            try {
                rs_->SetAbsolutePosition(saut);
            } catch (const runtime::RuntimeError&) {
                if (saut > before)
                    rs_->MoveLast();
                else
                    rs_->MoveFirst();
            }
            break;
        case PositBookmark:
            if (!goTo(bookmark))
                return -1;
            break;
        default:
            if (hadCurrent)
                goToLine(currentLine_);
            if (saut > 0)
                for (long long i = 0; i < saut && !rs_->Eof(); ++i)
                    rs_->MoveNext();
            else
                for (long long i = 0; i > saut && !rs_->Bof(); --i)
                    rs_->MovePrevious();
            if (rs_->Eof())
                rs_->MoveLast();
            if (rs_->Bof())
                rs_->MoveFirst();
            break;
        }
    } catch (const runtime::RuntimeError&) {
        // The page and its current line are as they were: put the recordset
        // back there before the error goes on.
        goToLine(currentLine_);
        throw;
    }
    if (rs_->Bof() && rs_->Eof())
        return -1;
    const long long after = rs_->AbsolutePosition();
    const long long distance = after - before;
    if (hadCurrent && distance == 0 && typePosit != PositFirst && typePosit != PositLast) {
        goToLine(currentLine_);
        return -1;
    }
    const bool absolute = typePosit == PositAbsolute || typePosit == PositBookmark || typePosit == PositScrollBar;
    long long line = currentLine_ + distance;
    if (typePosit == PositFirst)
        line = 0;
    else if (typePosit == PositLast)
        line = pageLines_ / 2;
    else if (!hadCurrent)
        line = 0;
    else if (line >= 0 && line < pageLines_)
        ;
    else if (!absolute && line >= pageLines_ && line < 2LL * pageLines_)
        line = pageLines_ - 1;
    else if (!absolute && line < 0 && line >= -pageLines_)
        line = 0;
    else
        line = distance < 0 ? 0 : pageLines_ / 2;
    fillAround(int(line));
    notifyPosition();
    return hadCurrent && distance == 0 ? -1 : 0;
}

void ListEngine::clickLine(int line)
{
    if (line < 0 || line >= page_.size() || page_[line].bookmark.isEmpty())
        return;
    moveTo(line - currentLine_, PositRelative);
}

long long ListEngine::recordCount()
{
    if (!rs_)
        return 0;
    count_ = rs_->RecordCount();
    countFinished_ = true;
    return count_;
}

bool ListEngine::countStep()
{
    if (!rs_ || countFinished_)
        return true;
    QElapsedTimer step;
    step.start();
    const long long target = qMax(countedTo_, absolutePosition()) + countStep_;
    try {
        rs_->SetAbsolutePosition(target);
        countedTo_ = target;
    } catch (const runtime::RuntimeError&) {
        // Past the end: every record has been reached.
        recordCount();
    }
    if (step.elapsed() < 60)
        countStep_ += countStep_ / 2;
    goToLine(currentLine_);
    return countFinished_;
}

long long ListEngine::baseTableCount() const
{
    try {
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + table_ + QLatin1Char(']'),
                                     dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toLongLong();
    } catch (const runtime::RuntimeError&) {
        // Only a hint that the list may be out of date: -1 says none.
        return -1;
    }
}

int ListEngine::markIndex(long long order, bool* found) const
{
    const auto it = std::lower_bound(marks_.begin(), marks_.end(), order,
                                     [](const Mark& m, long long o) { return m.order < o; });
    const int at = int(it - marks_.begin());
    *found = at < marks_.size() && marks_[at].order == order;
    return at;
}

bool ListEngine::toggleMark(bool deselectionOnly)
{
    if (!multiSelect_ || !hasCurrent())
        return false;
    const QByteArray bm = page_[currentLine_].bookmark;
    const long long order = absolutePosition();
    bool found = false;
    const int at = markIndex(order, &found);
    if (found) {
        marks_.removeAt(at);
        return true;
    }
    if (deselectionOnly)
        return true;
    if (marks_.size() >= kMaxMarks) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas marquer plus de %1 lignes.").arg(kMaxMarks), QStringLiteral("Marquage"));
        return false;
    }
    marks_.insert(at, Mark{order, bm});
    return true;
}

bool ListEngine::isMarked(const QByteArray& bookmark) const
{
    if (bookmark.isEmpty())
        return false;
    bool in = false;
    for (const Mark& m : marks_)
        if (m.bookmark == bookmark) {
            in = true;
            break;
        }
    return in != selectAll_;
}

int ListEngine::clearAllMarks()
{
    const int last = int(marks_.size()) - 1;
    marks_.clear();
    selectAll_ = false;
    selectAllDefault_ = false;
    return last;
}

long long ListEngine::markedCount()
{
    if (selectAll_)
        return recordCount() - marks_.size() - skipped_.size();
    return marks_.size();
}

// The record to process asked for, without moving the list: first (0),
// last (1), or the next or previous one (3, by `step`).
QByteArray ListEngine::walk(int typePosit, int step)
{
    const QByteArray start = hasCurrent() ? page_[currentLine_].bookmark : QByteArray();
    const long long here = absolutePosition();
    QByteArray result;
    auto excluded = [this](const QByteArray& bm) {
        if (skipped_.contains(bm))
            return true;
        for (const Mark& m : marks_)
            if (m.bookmark == bm)
                return true;
        return false;
    };
    try {
        if (!selectAll_) {
            QList<Mark> order = marks_;
            const bool backward = typePosit == PositLast || (typePosit == PositRelative && step < 0);
            if (backward)
                std::reverse(order.begin(), order.end());
            for (const Mark& m : order) {
                if (typePosit == PositRelative && (backward ? m.order >= here : m.order <= here))
                    continue;
                if (goTo(m.bookmark)) {
                    result = m.bookmark;
                    break;
                }
            }
        } else {
            const bool backward = typePosit == PositLast || (typePosit == PositRelative && step < 0);
            if (typePosit == PositFirst)
                rs_->MoveFirst();
            else if (typePosit == PositLast)
                rs_->MoveLast();
            else if (start.isEmpty() || !goToLine(currentLine_))
                return {};
            else if (backward)
                rs_->MovePrevious();
            else
                rs_->MoveNext();
            while (!rs_->Eof() && !rs_->Bof()) {
                const QByteArray bm = rs_->Bookmark();
                if (!excluded(bm)) {
                    result = bm;
                    break;
                }
                if (backward)
                    rs_->MovePrevious();
                else
                    rs_->MoveNext();
            }
        }
    } catch (const runtime::RuntimeError&) {
        // A marked record gone since ends the walk like the last one.
        result.clear();
    }
    goToLine(currentLine_);
    return result;
}

QVariant ListEngine::iterate(int typePosit, int step)
{
    const bool forward = typePosit == PositFirst ? true : typePosit == PositLast ? false : step > 0;
    const bool ends = typePosit == PositLast || (typePosit == PositRelative && step > 0);
    auto pastEnd = [&]() {
        if (ends || typePosit == PositFirst)
            eof_ = true;
        else
            bof_ = true;
        return QVariant();
    };
    Q_UNUSED(forward);
    if (!rs_ || (rs_->Bof() && rs_->Eof()))
        return pastEnd();
    if (selectAll_ || !marks_.isEmpty()) {
        const QByteArray bm = walk(typePosit, step);
        if (bm.isEmpty())
            return pastEnd();
        moveTo(0, PositBookmark, bm);
    } else if (typePosit == PositFirst || typePosit == PositLast) {
        moveTo(0, typePosit);
    } else if (moveTo(step, PositRelative) == -1) {
        return pastEnd();
    }
    eof_ = bof_ = false;
    return getId();
}

QVariant ListEngine::moveFirst() { return iterate(0, 1); }
QVariant ListEngine::moveLast() { return iterate(1, -1); }
QVariant ListEngine::moveNext() { return iterate(3, 1); }
QVariant ListEngine::movePrevious() { return iterate(3, -1); }

QVariant ListEngine::getId(bool showError) const
{
    if (!hasCurrent() || keyFields_.isEmpty())
        return QVariant();
    try {
        if (!goToLine(currentLine_))
            return QVariant();
        const dao::Fields& fields = fields_;
        QVariantList values;
        for (const QString& key : keyFields_) {
            int found = -1;
            for (int i = 0; i < fields.Count() && found < 0; ++i)
                if (fields[i].SourceField().compare(key, Qt::CaseInsensitive) == 0
                    && fields[i].SourceTable().compare(table_, Qt::CaseInsensitive) == 0)
                    found = i;
            for (int i = 0; i < fields.Count() && found < 0; ++i)
                if (fields[i].Name().compare(key, Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0)
                dao::raise(dao::err::ItemNotFound, key);
            values << fields[found].Value();
        }
        return values.size() == 1 ? values.first() : QVariant(values);
    } catch (const runtime::RuntimeError& e) {
        if (showError)
            AfficheMessage(QStringLiteral("!#") + e.description(), QStringLiteral("Erreur"));
        return QVariant();
    }
}

QVariant ListEngine::valueOf(const QString& name) const
{
    if (!hasCurrent())
        return QVariant();
    const PageLine& line = page_[currentLine_];
    for (int i = 0; i < columns_.size() && i < line.values.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return line.values[i];
    return tableValue(name);
}

QVariant ListEngine::tableValue(const QString& name) const
{
    try {
        const QVariant id = getId();
        if (id.isNull() || !db_ || table_.isEmpty() || !db_->TableDefs().Contains(table_))
            return QVariant();
        if (!lookup_) {
            lookup_ = db_->OpenRecordset(table_, dao::dbOpenTable);
            lookup_->SetIndex(QStringLiteral("PrimaryKey"));
        }
        lookup_->Seek(QStringLiteral("="), id.typeId() == QMetaType::QVariantList ? id.toList() : QVariantList{id});
        return lookup_->NoMatch() ? QVariant() : lookup_->Fields(name).Value();
    } catch (const runtime::RuntimeError&) {
        // A name that is no field of the table prints empty, as before.
        return QVariant();
    }
}

namespace {

// Marks the list as writing for the life of one write.
class WriteScope {
public:
    explicit WriteScope(bool& writing) : writing_(writing) { writing_ = true; }
    ~WriteScope() { writing_ = false; }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    bool& writing_;
};

} // namespace

int ListEngine::deleteCurrent()
{
    if (writing_)
        return kWriteInProgress;
    WriteScope scope(writing_);
    return removeCurrent();
}

int ListEngine::removeCurrent()
{
    if (!hasCurrent())
        return dao::err::NoCurrentRecord;
    const QByteArray bm = page_[currentLine_].bookmark;
    bool wasMarked = false;
    for (int i = 0; i < marks_.size(); ++i)
        if (marks_[i].bookmark == bm) {
            marks_.removeAt(i);
            wasMarked = true;
            break;
        }
    if (!goToLine(currentLine_))
        return dao::err::RecordDeleted;
    dao::Recordset* rs = rs_.get();
    const int error = runLockedWrite(WriteKind::RecordDelete, [rs] { rs->Delete(); }, true).error;
    if (error != 0)
        return error;
    const int line = currentLine_;
    rs_->MoveNext();
    if (rs_->Eof())
        rs_->MoveLast();
    if (rs_->Bof() && rs_->Eof()) {
        page_ = QVector<PageLine>(pageLines_);
        currentLine_ = 0;
    } else {
        fillAround(line);
    }
    lastNotified_ = -2;
    if (wasMarked && hasCurrent() && !isMarked(page_[currentLine_].bookmark))
        moveNext();
    notifyPosition();
    return 0;
}

int ListEngine::deleteSelect()
{
    if (writing_)
        return kWriteInProgress;
    WriteScope scope(writing_);
    const long long n = markedCount();
    int last = 0;
    try {
        // A record that cannot go is stepped past and the others still go;
        // anything thrown midway leaves every record in place.
        dao::WorkspaceTransaction transaction;
        for (long long i = 0; i < n; ++i) {
            moveFirst();
            if (eof_)
                break;
            const QByteArray bm = hasCurrent() ? page_[currentLine_].bookmark : QByteArray();
            const int error = removeCurrent();
            if (error != 0) {
                last = error;
                skipped_.insert(bm);
            }
        }
        transaction.Commit();
    } catch (const runtime::RuntimeError& e) {
        last = e.number();
    } catch (...) {
        skipped_.clear();
        throw;
    }
    skipped_.clear();
    if (hasCurrent() && goToLine(currentLine_))
        fillAround(currentLine_);
    else
        refreshPage();
    return last;
}

// A condition on the list's columns as the recordset names them, so that it
// can be tested against its records.
QString ListEngine::criteriaOnColumns(const QString& condition) const
{
    QString c = condition;
    for (const ListColumn& col : columns_) {
        if (col.sourceTable.isEmpty())
            continue;
        const QString named = QLatin1Char('[') + col.name + QLatin1Char(']');
        RemplaceTexte(c, QLatin1Char('[') + col.sourceTable + QStringLiteral("].[") + col.sourceField + QLatin1Char(']'), named);
        RemplaceTexte(c, EncadreNomChamp(col.sourceTable, col.sourceField), named);
        RemplaceTexte(c, col.sourceTable + QLatin1Char('.') + col.sourceField, named);
    }
    return c;
}

ListEngine::Found ListEngine::search(const QString& condition, bool next, bool silent, const QString& shownText)
{
    return runFind(
        [&] {
            if (next) {
                rs_->FindNext(lastCondition_);
            } else {
                lastCondition_ = criteriaOnColumns(condition);
                rs_->FindFirst(lastCondition_);
            }
        },
        silent, shownText);
}

ListEngine::Found ListEngine::find(const QString& condition, FindFrom from, const QString& shownValue)
{
    return runFind(
        [&] {
            const QString criteria = criteriaOnColumns(condition);
            switch (from) {
            case FindFrom::First: rs_->FindFirst(criteria); break;
            case FindFrom::Last: rs_->FindLast(criteria); break;
            case FindFrom::Next: rs_->FindNext(criteria); break;
            case FindFrom::Previous: rs_->FindPrevious(criteria); break;
            }
        },
        false, shownValue);
}

// Both searches start from the current line, come back to it, and move the
// list only to a record found.
ListEngine::Found ListEngine::runFind(const std::function<void()>& findCall, bool silent, const QString& shownText)
{
    if (!rs_ || !hasCurrent())
        return Found::No;
    long long position = -1;
    try {
        goToLine(currentLine_);
        findCall();
        if (!rs_->NoMatch())
            position = rs_->AbsolutePosition();
    } catch (const runtime::RuntimeError&) {
        goToLine(currentLine_);
        AfficheMessage(QStringLiteral("!#Expression de recherche invalide."), QStringLiteral("Recherche"));
        return Found::Invalid;
    }
    goToLine(currentLine_);
    if (position < 0) {
        if (!silent)
            AfficheMessage(QStringLiteral("i#\"") + shownText + QStringLiteral("\" non trouvé."), QStringLiteral("Recherche"));
        return Found::No;
    }
    moveTo(position, PositAbsolute);
    return Found::Yes;
}

bool ListEngine::computeTotals()
{
    QStringList expressions;
    QList<int> indexes;
    for (int i = 0; i < columns_.size(); ++i) {
        ListColumn& c = columns_[i];
        if (!c.summable || !c.totalled)
            continue;
        QString e = c.sourceTable.isEmpty() ? c.expression : EncadreNomChamp(c.sourceTable, c.sourceField);
        const int as = DecoupeMot(e, QStringLiteral("AS"), 0, true);
        if (c.sourceTable.isEmpty() && as > 0)
            e = e.left(as - 1).trimmed();
        if (e.isEmpty())
            continue;
        expressions << e;
        indexes << i;
    }
    if (expressions.isEmpty())
        return false;
    QString sql = totalsQuery(expressions, parts_.from, parts_.where);
    sql = insertClause(sql, clause_);
    sql = insertClause(sql, filter_);
    sql = withJoins(sql);
    try {
        // The list's own database: a list of another file sums that file.
        auto rs = db_->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (int k = 0; k < indexes.size(); ++k)
            columns_[indexes[k]].total = rs->Fields(k).Value().toDouble();
    } catch (const runtime::RuntimeError&) {
        // A column the engine cannot sum (a computed text) shows no totals.
        return false;
    }
    return true;
}

} // namespace lists
