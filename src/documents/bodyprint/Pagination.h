#pragma once

#include "documents/engine/LigneDocument.h"

#include <QHash>
#include <QList>
#include <QString>

#include <set>
#include <vector>

namespace body {

// Where the pages of the document start, as the last edition laid them
// out: a text that starts with " " and holds NumBuf + " " for each line
// that starts a page, in page order. Empty: no pagination.
class Pagination {
public:
    void clear();
    // A line starts the next page; the text becomes " " first when empty.
    void append(qint32 numBuf);
    const QString& text() const { return text_; }
    bool exists() const { return !text_.isEmpty(); }

    // Current: laid out by a complete edition since the last insertion,
    // page-break toggle or rebuilt designation.
    bool current() const { return current_; }
    void setCurrent(bool on) { current_ = on; }

    // The lines that start pages 2, 3, ... in page order.
    const QList<qint32>& starts() const { return starts_; }
    std::set<qint32> startSet() const { return {starts_.begin(), starts_.end()}; }
    // One page more than page starts: a document of one page has none.
    int pageCount() const { return int(starts_.size()) + 1; }

    // The page of line n (1-based) of `lines`: walking up from it, the
    // first line that starts a page gives its page; none above, page 1.
    int pageOf(const std::vector<LigneDocument>& lines, int n) const;
    // The line that starts the page: page 1 is the first line; 0 when the
    // page is not in the pagination or its line is gone.
    int firstLineOf(const std::vector<LigneDocument>& lines, int page) const;

private:
    QString text_;
    QList<qint32> starts_;
    // The page each line starts first, should a block that goes on over
    // pages make it start several.
    QHash<qint32, int> pages_;
    bool current_ = false;
};

} // namespace body
