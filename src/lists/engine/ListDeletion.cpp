// Deleting the current record or the marked ones, one write at a time.
#include "lists/engine/ListEngine.h"

#include "core/tables/LockedWrite.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

namespace {

// Marks the list as writing for the life of one write.
class WriteScope {
public:
    explicit WriteScope(bool& writing) : writing_(writing) { writing_ = true; }
    // Runs on every way out, exceptions included, so a failed write does not leave the list marked
    // as writing.
    ~WriteScope() { writing_ = false; }
    // A copy would clear the flag when it died, while the first scope was still writing.
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    bool& writing_;
};

} // namespace

int ListEngine::deleteCurrent()
{
    // Tested before the scope is made: an inner scope would clear the flag of the write already
    // running.
    if (writing_)
        return kWriteInProgress;
    WriteScope scope(writing_);
    return removeCurrent();
}

// The deletion without the writing_ check, so that deleteSelect(), which already holds the flag,
// can call it for each record.
int ListEngine::removeCurrent()
{
    if (!hasCurrent())
        return dao::err::NoCurrentRecord;
    const QByteArray bm = page_[currentLine_].bookmark;
    bool wasMarked = false;
    for (int i = 0; i < marks_.size(); ++i)
        if (marks_[i].bookmark == bm) {
            // The mark goes before the write is tried, so it is gone even if the deletion then
            // fails.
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
    // A deleted record stays current in a DAO recordset until a move. After the last record there
    // is no next one, so the list falls back to the new last.
    rs_->MoveNext();
    if (rs_->Eof())
        rs_->MoveLast();
    if (rs_->Bof() && rs_->Eof()) {
        page_ = QVector<PageLine>(pageLines_);
        currentLine_ = 0;
    } else {
        fillAround(line);
    }
    // The position can have the same number as before and yet hold another record, so the
    // remembered one is reset before notifyPosition().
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
    // Counted once up front, because removeCurrent() shortens the list of marks as the loop runs.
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
        // Commit() was not reached, so the transaction goes out of scope without it and the error
        // number becomes the result.
        last = e.number();
    } catch (...) {
        skipped_.clear();
        throw;
    }
    skipped_.clear();
    // The page is read again in every case, since it may still show lines from before the
    // deletions were undone.
    if (hasCurrent() && goToLine(currentLine_))
        fillAround(currentLine_);
    else
        refreshPage();
    // The last failure's number, or 0. A non-zero result does not mean that nothing was deleted:
    // after a refused record the others are still committed.
    return last;
}

} // namespace lists
