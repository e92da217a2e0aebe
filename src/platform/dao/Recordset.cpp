/*
 * Turns calls on a Recordset into calls on the Cursor it shares; the Recordset has no other state
 * of its own. Apart from opening and closing, a call goes through a Call object, which checks the
 * cursor, lets it take up its read and lets go of that read again at the end, also when an error
 * is raised. Rowids leave here as bookmarks of 8 bytes and come back the same way, and columns
 * leave as Field objects that hold the cursor too.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/Errors.h"
#include "platform/dao/FieldChange.h"
#include "platform/dao/State.h"
#include "platform/dao/storage/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QtEndian>

namespace dao {

using namespace detail;

namespace {

// The rowid as 8 bytes, lowest first, whatever the byte order of the machine: rowid 258 gives 02
// 01 and six zero bytes. SetBookmark and ValuesAt decode the same layout.
QByteArray encodeBookmark(qint64 rowid)
{
    QByteArray b(8, Qt::Uninitialized);
    qToLittleEndian(rowid, b.data());
    return b;
}

// Raises ObjectInvalid for a missing cursor or one without a connection, before ensureOpen could
// be called through null. The reference returned owns nothing: the shared pointer passed in must
// outlive it.
Cursor& cursorOf(const std::shared_ptr<Cursor>& c)
{
    if (!c || !c->connection())
        raise(err::ObjectInvalid);
    c->connection()->ensureOpen();
    return *c;
}

// One call of the record set on its cursor, which takes up a read it kept
// and lets go of its read as the call returns (Cursor::endOfCall).
class Call {
public:
    // The cursor is checked before beginOfCall. When either raises, the Call was never built, so
    // its destructor does not run and endOfCall is not called.
    explicit Call(const std::shared_ptr<Cursor>& c) : cursor_(cursorOf(c)) { cursor_.beginOfCall(); }
    ~Call() { cursor_.endOfCall(); }
    // A copy would call endOfCall a second time for one beginOfCall.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    Cursor* operator->() const { return &cursor_; }
    Cursor& operator*() const { return cursor_; }

private:
    Cursor& cursor_;
};

// The column must be in range already: both callers check it before coming here.
Field columnField(const std::shared_ptr<Cursor>& cursor, int column)
{
    auto f = std::make_shared<FieldState>();
    f->kind = FieldState::Column;
    // The field shares the cursor, so the cursor object stays alive even when the Recordset goes
    // first.
    f->cursor = cursor;
    f->column = column;
    const Column& c = cursor->columns()[column];
    // A column without a source table gets no connection for its properties; one without a source
    // field goes by its own name.
    f->properties = makePropertyOwner(c.sourceTable.isEmpty() ? nullptr : cursor->connection(), c.sourceTable,
                                      c.sourceField.isEmpty() ? c.name : c.sourceField);
    return Field(f);
}

} // namespace

// A null cursor is accepted here; later calls on it raise ObjectInvalid, except Close, which does
// nothing.
Recordset::Recordset(std::shared_ptr<Cursor> cursor) : cursor_(std::move(cursor))
{
    // Opening read the first row.
    if (cursor_)
        cursor_->endOfCall();
}

Recordset::~Recordset()
{
    // An exception leaving a destructor would end the program.
    try {
        Close();
    } catch (...) {
        // Closing never fails the caller's scope.
    }
}

// The unnamed Call in these one-line methods lives to the end of the full expression, so the
// result is made before endOfCall runs.
QString Recordset::Name() const { return Call(cursor_)->name(); }
int Recordset::Type() const { return Call(cursor_)->type(); }

bool Recordset::Updatable() const
{
    return Call(cursor_)->updatable();
}

// Goes round Call, which would raise on a cursor without a connection: here that is simply nothing
// to close.
void Recordset::Close()
{
    if (cursor_ && cursor_->connection())
        cursor_->close();
}

void Recordset::MoveFirst() { Call(cursor_)->moveFirst(); }
void Recordset::MoveLast() { Call(cursor_)->moveLast(); }
void Recordset::MoveNext() { Call(cursor_)->moveNext(); }
void Recordset::MovePrevious() { Call(cursor_)->movePrevious(); }
void Recordset::Move(long long rows) { Call(cursor_)->move(rows); }
bool Recordset::Bof() const { return Call(cursor_)->bof(); }
bool Recordset::Eof() const { return Call(cursor_)->eof(); }
long long Recordset::RecordCount() const { return Call(cursor_)->recordCount(); }
long long Recordset::AbsolutePosition() const { return Call(cursor_)->absolutePosition(); }
void Recordset::SetAbsolutePosition(long long position) { Call(cursor_)->setAbsolutePosition(position); }
void Recordset::Requery() { Call(cursor_)->requery(); }
bool Recordset::Bookmarkable() const { return Call(cursor_)->bookmarkable(); }

QByteArray Recordset::Bookmark() const
{
    const Call call(cursor_);
    Cursor& c = *call;
    // Tested before requireCurrent: a record still being added has no bookmark to give.
    if (c.editMode() == dbEditAdd)
        raise(err::NoCurrentRecord);
    c.requireCurrent();
    return encodeBookmark(c.currentRowid());
}

void Recordset::SetBookmark(const QByteArray& bookmark)
{
    const Call call(cursor_);
    Cursor& c = *call;
    // The length is checked first, as the decoding reads 8 bytes whatever the array holds.
    if (bookmark.size() != 8)
        raise(err::NotBookmarkable);
    if (!c.seekBookmark(qFromLittleEndian<qint64>(bookmark.constData())))
        raise(err::RecordDeleted);
}

QList<QByteArray> Recordset::Bookmarks(qsizetype limit) const
{
    // The Call ends with this statement; encoding the rowids below needs no read.
    const QVector<qint64> rowids = Call(cursor_)->rowids(limit);
    QList<QByteArray> out;
    out.reserve(rowids.size());
    for (const qint64 rowid : rowids)
        out.append(encodeBookmark(rowid));
    return out;
}

// Bookmarks of a wrong length are left out of the read, and `at` remembers where the others
// belong. With three bookmarks, the second empty, `at` is {0, 2}: rows[1] goes to out[2] and
// out[1] stays empty. This relies on rowsAt giving one row per rowid, in the order asked.
QVector<QVector<QVariant>> Recordset::ValuesAt(const QList<QByteArray>& bookmarks) const
{
    const Call call(cursor_);
    Cursor& c = *call;
    QVector<qint64> rowids;
    QVector<int> at;   // of each valid bookmark in the list
    rowids.reserve(bookmarks.size());
    at.reserve(bookmarks.size());
    for (int i = 0; i < bookmarks.size(); ++i) {
        if (bookmarks[i].size() != 8)
            continue;
        rowids.append(qFromLittleEndian<qint64>(bookmarks[i].constData()));
        at.append(i);
    }
    QVector<QVector<QVariant>> out(bookmarks.size());
    QVector<QVector<QVariant>> rows = c.rowsAt(rowids);
    for (int i = 0; i < at.size(); ++i)
        out[at[i]] = std::move(rows[i]);
    return out;
}

qsizetype Recordset::ReadForward(QVector<RecordRead>& into, qsizetype from, const KnownRecord& known)
{
    // One check of the recordset for the whole run, not one per call.
    return Call(cursor_)->readForward(into, from, known);
}

QByteArray Recordset::LastModified() const
{
    const Call call(cursor_);
    const Cursor& c = *call;
    if (!c.hasLastModified())
        raise(err::NoCurrentRecord);
    return encodeBookmark(c.lastModified());
}

std::unique_ptr<Recordset> Recordset::Clone() const
{
    // The new Recordset ends the opening read of its own cursor in its constructor; the Call on
    // this one ends after that.
    return std::make_unique<Recordset>(Call(cursor_)->clone());
}

QString Recordset::Index() const { return Call(cursor_)->index(); }
void Recordset::SetIndex(const QString& name) { Call(cursor_)->setIndex(name); }
void Recordset::Seek(const QString& comparison, const QVariantList& keys) { Call(cursor_)->seek(comparison, keys); }
bool Recordset::NoMatch() const { return Call(cursor_)->noMatch(); }

// The four searches differ in two flags only: the first is true for First and Next, the second for
// First and Last.
void Recordset::FindFirst(const QString& criteria) { Call(cursor_)->find(criteria, true, true); }
void Recordset::FindLast(const QString& criteria) { Call(cursor_)->find(criteria, false, true); }
void Recordset::FindNext(const QString& criteria) { Call(cursor_)->find(criteria, true, false); }
void Recordset::FindPrevious(const QString& criteria) { Call(cursor_)->find(criteria, false, false); }

void Recordset::Edit() { Call(cursor_)->edit(); }
void Recordset::AddNew() { Call(cursor_)->addNew(); }
void Recordset::Update() { Call(cursor_)->update(); }
void Recordset::CancelUpdate() { Call(cursor_)->cancelUpdate(); }
void Recordset::Delete() { Call(cursor_)->deleteCurrent(); }
int Recordset::EditMode() const { return Call(cursor_)->editMode(); }
bool Recordset::LockEdits() const { return Call(cursor_)->lockEdits(); }

void Recordset::SetLockEdits(bool pessimistic)
{
    const Call call(cursor_);
    Cursor& c = *call;
    // The locking mode cannot change while an edit or an added record is pending.
    if (c.editMode() != dbEditNone)
        raise(err::InvalidProperty);
    c.setLockEdits(pessimistic);
}

dao::Fields Recordset::Fields() const
{
    // Named, so that it lasts until the fields are made; it is needed for its checks and its begin
    // and end of call.
    const Call call(cursor_);
    return cursor_->fields();
}

Field Recordset::Fields(int index) const
{
    const Call call(cursor_);
    Cursor& c = *call;
    // With 3 columns, 0 to 2 pass; -1 and 3 raise, before columnField indexes the list.
    if (index < 0 || index >= c.columns().size())
        raise(err::ItemNotFound);
    return columnField(cursor_, index);
}

QVector<QVariant> Recordset::Values() const
{
    return Call(cursor_)->values();
}

std::shared_ptr<const void> Recordset::Memo(const void* key,
                                            const std::function<std::shared_ptr<const void>()>& make) const
{
    return Call(cursor_)->memo(key, make);
}

bool DataUpdated(const Recordset& rs, int column)
{
    return Call(rs.cursor_)->changed(column);
}

Field Recordset::Fields(const QString& name) const
{
    const int index = Call(cursor_)->columnIndex(name);
    // A negative index means that no column has this name.
    if (index < 0)
        raise(err::ItemNotFound);
    return columnField(cursor_, index);
}

} // namespace dao
