/*
 * Records which line starts each page as an edition runs, then answers lookups both ways, from
 * line to page and from page to line.
 */
#include "documents/bodyprint/Pagination.h"

#include <algorithm>

namespace body {

void Pagination::clear()
{
    text_.clear();
    starts_.clear();
    pages_.clear();
}

void Pagination::append(qint32 numBuf)
{
    if (text_.isEmpty())
        text_ = QStringLiteral(" ");
    text_ += QString::number(numBuf) + QLatin1Char(' ');
    starts_ << numBuf;
    // The list already holds this start, so the first one gives page 2; a repeated line keeps its
    // earliest page.
    if (!pages_.contains(numBuf))
        pages_.insert(numBuf, int(starts_.size()) + 1);
}

int Pagination::pageOf(const std::vector<LigneDocument>& lines, int n) const
{
    n = std::min(n, int(lines.size()));
    for (int l = n; l >= 1; --l)
        if (const auto it = pages_.constFind(lines[size_t(l - 1)].NumBuf); it != pages_.cend())
            return *it;
    return 1;
}

int Pagination::firstLineOf(const std::vector<LigneDocument>& lines, int page) const
{
    if (page < 1 || page > pageCount() || lines.empty())
        return 0;
    if (page == 1)
        return 1;
    // Page 1 has no entry, so page 2 is at index 0.
    const qint32 wanted = starts_[page - 2];
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].NumBuf == wanted)
            return int(i) + 1;
    return 0;
}

} // namespace body
