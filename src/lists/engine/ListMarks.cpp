// The marked lines and the walk over the records to process: the marked
// ones, or all but those left out in select-all mode.
#include "lists/engine/ListEngine.h"

#include "core/messages/AfficheMessage.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace lists {

// Binary search, which needs the marks sorted by position. When there is no match it returns the
// place to insert: with marks at 3, 8 and 12, position 8 gives 1 and found, position 10 gives 2
// and not found.
int ListEngine::markIndex(long long order, bool* found) const
{
    const auto it = std::lower_bound(marks_.begin(), marks_.end(), order,
                                     [](const Mark& m, long long o) { return m.order < o; });
    const int at = int(it - marks_.begin());
    *found = at < marks_.size() && marks_[at].order == order;
    return at;
}

// In select-all mode the same toggle leaves a record out or takes it back, since the marks then
// stand for the exceptions.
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
    // There was no mark to remove, which counts as success.
    if (deselectionOnly)
        return true;
    // Tested after the removal above, so a full list can still be unmarked.
    if (marks_.size() >= kMaxMarks) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas marquer plus de %1 lignes.").arg(kMaxMarks), QStringLiteral("Marquage"));
        return false;
    }
    // Inserted at the place found, which keeps the order that markIndex and walk count on.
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
    // Being in the list means marked in normal mode and left out in select-all mode, hence the
    // comparison.
    return in != selectAll_;
}

int ListEngine::clearAllMarks()
{
    // The index of the last mark, not their number: 3 marks give 2, none gives -1.
    const int last = int(marks_.size()) - 1;
    marks_.clear();
    selectAll_ = false;
    // The default falls too, or the next resetRecordset would turn select-all on again.
    selectAllDefault_ = false;
    return last;
}

long long ListEngine::markedCount()
{
    // With 120 records, 3 left out by marks and 2 skipped, 115 remain.
    if (selectAll_)
        return recordCount() - marks_.size() - skipped_.size();
    return marks_.size();
}

// The record to process asked for, without moving the list: first (0),
// last (1), or the next or previous one (3, by `step`).
QByteArray ListEngine::walk(int typePosit, int step)
{
    const QByteArray start = hasCurrent() ? page_[currentLine_].bookmark : QByteArray();
    // This is -1 without a current record: a step forward then begins at the first mark, and a
    // step back finds none.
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
            // A copy, because it may be reversed while the marks themselves must stay sorted.
            QList<Mark> order = marks_;
            const bool backward = typePosit == PositLast || (typePosit == PositRelative && step < 0);
            if (backward)
                std::reverse(order.begin(), order.end());
            for (const Mark& m : order) {
                // Passes over the marks up to and including the current position. With marks at 3,
                // 8 and 12 and the list on 8, next gives 12 and previous, read in reverse, gives
                // 3.
                if (typePosit == PositRelative && (backward ? m.order >= here : m.order <= here))
                    continue;
                // A mark whose record cannot be reached is passed over for the following one.
                if (goTo(m.bookmark)) {
                    result = m.bookmark;
                    break;
                }
            }
        } else {
            const bool backward = typePosit == PositLast || (typePosit == PositRelative && step < 0);
            // First and last start from the ends of the recordset; a relative step must first put
            // it back on the current line, and gives nothing when it cannot.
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
            // Goes on in the same direction past the records left out; running off either end
            // leaves the result empty.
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
    // The recordset was moved only to look. It goes back to the current line because the fields
    // follow its current record.
    goToLine(currentLine_);
    return result;
}

QVariant ListEngine::iterate(int typePosit, int step)
{
    const bool forward = typePosit == PositFirst ? true : typePosit == PositLast ? false : step > 0;
    const bool ends = typePosit == PositLast || (typePosit == PositRelative && step > 0);
    auto pastEnd = [&]() {
        // A first move that finds nothing raises eof, as a step forward does, so a loop that runs
        // until eof ends at once on an empty list. Only a step back raises bof.
        if (ends || typePosit == PositFirst)
            eof_ = true;
        else
            bof_ = true;
        return QVariant();
    };
    Q_UNUSED(forward);
    // Both ends at once mean a recordset without records.
    if (!rs_ || (rs_->Bof() && rs_->Eof()))
        return pastEnd();
    if (selectAll_ || !marks_.isEmpty()) {
        const QByteArray bm = walk(typePosit, step);
        if (bm.isEmpty())
            return pastEnd();
        moveTo(0, PositBookmark, bm);
    } else if (typePosit == PositFirst || typePosit == PositLast) {
        // Without marks or select-all, the walk covers the whole list through the ordinary moves;
        // a relative move that answers -1 has reached the end.
        moveTo(0, typePosit);
    } else if (moveTo(step, PositRelative) == -1) {
        return pastEnd();
    }
    // Any successful move clears both flags, so the walk can turn back after reaching an end.
    eof_ = bof_ = false;
    return getId();
}

// The numbers are those of PositMove: 0 first, 1 last, 3 relative. The step counts only for the
// relative moves.
QVariant ListEngine::moveFirst() { return iterate(0, 1); }
QVariant ListEngine::moveLast() { return iterate(1, -1); }
QVariant ListEngine::moveNext() { return iterate(3, 1); }
QVariant ListEngine::movePrevious() { return iterate(3, -1); }

} // namespace lists
