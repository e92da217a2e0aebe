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

QByteArray encodeBookmark(qint64 rowid)
{
    QByteArray b(8, Qt::Uninitialized);
    qToLittleEndian(rowid, b.data());
    return b;
}

Cursor& cursorOf(const std::shared_ptr<Cursor>& c)
{
    if (!c || !c->connection())
        raise(err::ObjectInvalid);
    c->connection()->ensureOpen();
    return *c;
}

Field columnField(const std::shared_ptr<Cursor>& cursor, int column)
{
    auto f = std::make_shared<FieldState>();
    f->kind = FieldState::Column;
    f->cursor = cursor;
    f->column = column;
    const Column& c = cursor->columns()[column];
    f->properties = makePropertyOwner(c.sourceTable.isEmpty() ? nullptr : cursor->connection(), c.sourceTable,
                                      c.sourceField.isEmpty() ? c.name : c.sourceField);
    return Field(f);
}

} // namespace

Recordset::Recordset(std::shared_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}

Recordset::~Recordset()
{
    try {
        Close();
    } catch (...) {
        // Closing never fails the caller's scope.
    }
}

QString Recordset::Name() const { return cursorOf(cursor_).name(); }
int Recordset::Type() const { return cursorOf(cursor_).type(); }

bool Recordset::Updatable() const
{
    return cursorOf(cursor_).updatable();
}

void Recordset::Close()
{
    if (cursor_ && cursor_->connection())
        cursor_->close();
}

void Recordset::MoveFirst() { cursorOf(cursor_).moveFirst(); }
void Recordset::MoveLast() { cursorOf(cursor_).moveLast(); }
void Recordset::MoveNext() { cursorOf(cursor_).moveNext(); }
void Recordset::MovePrevious() { cursorOf(cursor_).movePrevious(); }
void Recordset::Move(long long rows) { cursorOf(cursor_).move(rows); }
bool Recordset::Bof() const { return cursorOf(cursor_).bof(); }
bool Recordset::Eof() const { return cursorOf(cursor_).eof(); }
long long Recordset::RecordCount() const { return cursorOf(cursor_).recordCount(); }
long long Recordset::AbsolutePosition() const { return cursorOf(cursor_).absolutePosition(); }
void Recordset::SetAbsolutePosition(long long position) { cursorOf(cursor_).setAbsolutePosition(position); }
void Recordset::Requery() { cursorOf(cursor_).requery(); }
bool Recordset::Bookmarkable() const { return cursorOf(cursor_).bookmarkable(); }

QByteArray Recordset::Bookmark() const
{
    Cursor& c = cursorOf(cursor_);
    if (c.editMode() == dbEditAdd)
        raise(err::NoCurrentRecord);
    c.requireCurrent();
    return encodeBookmark(c.currentRowid());
}

void Recordset::SetBookmark(const QByteArray& bookmark)
{
    Cursor& c = cursorOf(cursor_);
    if (bookmark.size() != 8)
        raise(err::NotBookmarkable);
    if (!c.seekBookmark(qFromLittleEndian<qint64>(bookmark.constData())))
        raise(err::RecordDeleted);
}

QList<QByteArray> Recordset::Bookmarks(qsizetype limit) const
{
    const QVector<qint64> rowids = cursorOf(cursor_).rowids(limit);
    QList<QByteArray> out;
    out.reserve(rowids.size());
    for (const qint64 rowid : rowids)
        out.append(encodeBookmark(rowid));
    return out;
}

QVector<QVector<QVariant>> Recordset::ValuesAt(const QList<QByteArray>& bookmarks) const
{
    Cursor& c = cursorOf(cursor_);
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
    return cursorOf(cursor_).readForward(into, from, known);
}

QByteArray Recordset::LastModified() const
{
    const Cursor& c = cursorOf(cursor_);
    if (!c.hasLastModified())
        raise(err::NoCurrentRecord);
    return encodeBookmark(c.lastModified());
}

std::unique_ptr<Recordset> Recordset::Clone() const
{
    return std::make_unique<Recordset>(cursorOf(cursor_).clone());
}

QString Recordset::Index() const { return cursorOf(cursor_).index(); }
void Recordset::SetIndex(const QString& name) { cursorOf(cursor_).setIndex(name); }
void Recordset::Seek(const QString& comparison, const QVariantList& keys) { cursorOf(cursor_).seek(comparison, keys); }
bool Recordset::NoMatch() const { return cursorOf(cursor_).noMatch(); }

void Recordset::FindFirst(const QString& criteria) { cursorOf(cursor_).find(criteria, true, true); }
void Recordset::FindLast(const QString& criteria) { cursorOf(cursor_).find(criteria, false, true); }
void Recordset::FindNext(const QString& criteria) { cursorOf(cursor_).find(criteria, true, false); }
void Recordset::FindPrevious(const QString& criteria) { cursorOf(cursor_).find(criteria, false, false); }

void Recordset::Edit() { cursorOf(cursor_).edit(); }
void Recordset::AddNew() { cursorOf(cursor_).addNew(); }
void Recordset::Update() { cursorOf(cursor_).update(); }
void Recordset::CancelUpdate() { cursorOf(cursor_).cancelUpdate(); }
void Recordset::Delete() { cursorOf(cursor_).deleteCurrent(); }
int Recordset::EditMode() const { return cursorOf(cursor_).editMode(); }
bool Recordset::LockEdits() const { return cursorOf(cursor_).lockEdits(); }

void Recordset::SetLockEdits(bool pessimistic)
{
    Cursor& c = cursorOf(cursor_);
    if (c.editMode() != dbEditNone)
        raise(err::InvalidProperty);
    c.setLockEdits(pessimistic);
}

dao::Fields Recordset::Fields() const
{
    cursorOf(cursor_);
    return cursor_->fields();
}

Field Recordset::Fields(int index) const
{
    Cursor& c = cursorOf(cursor_);
    if (index < 0 || index >= c.columns().size())
        raise(err::ItemNotFound);
    return columnField(cursor_, index);
}

QVector<QVariant> Recordset::Values() const
{
    return cursorOf(cursor_).values();
}

std::shared_ptr<const void> Recordset::Memo(const void* key,
                                            const std::function<std::shared_ptr<const void>()>& make) const
{
    return cursorOf(cursor_).memo(key, make);
}

bool DataUpdated(const Recordset& rs, int column)
{
    return cursorOf(rs.cursor_).changed(column);
}

Field Recordset::Fields(const QString& name) const
{
    const int index = cursorOf(cursor_).columnIndex(name);
    if (index < 0)
        raise(err::ItemNotFound);
    return columnField(cursor_, index);
}

} // namespace dao
