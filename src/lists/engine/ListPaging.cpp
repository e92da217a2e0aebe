// The page of records on screen: read on demand around the current
// record, scrolled, and moved by the list's moves.
#include "lists/engine/ListEngine.h"

#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <limits>
#include <utility>

namespace lists {

void ListEngine::setPageLines(int lines)
{
    pageLines_ = qMax(1, lines);
    if (!rs_)
        return;
    const SharedRead read(sharedRead_, db_.get());
    if (hasCurrent() && goToLine(currentLine_))
        fillAround(qMin(currentLine_, pageLines_ - 1));
    else
        refreshPage();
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
    const SharedRead read(sharedRead_, db_.get());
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
    // A page read below the previous one, as a page down is, meets none of
    // its lines: no look for them at each line.
    qsizetype shownLines = 0;
    while (shownLines < previous.size() && !previous[shownLines].bookmark.isEmpty())
        ++shownLines;
    qsizetype filled = 0;
    try {
        const long long start = shownLines > 0 ? rs_->AbsolutePosition() : -1;
        const bool below = shownLines == 0 || (start >= 0 && start > previous[shownLines - 1].position);
        filled = rs_->ReadForward(page, 0, below ? dao::Recordset::KnownRecord() : dao::Recordset::KnownRecord(shown));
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

void ListEngine::notifyPosition()
{
    const long long pos = absolutePosition();
    if (pos != lastNotified_) {
        lastNotified_ = pos;
        tell(NoticeCurrentChanged);
    }
}

void ListEngine::tell(int notice)
{
    if (!notify)
        return;
    sharedRead_.reset();
    notify(notice);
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
    // No shared read here: a page down mostly shows rows read ahead, and
    // would take the file's lock for nothing.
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

} // namespace lists
