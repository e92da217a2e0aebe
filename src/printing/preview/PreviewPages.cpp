/*
 * Follows the current page of an edition while it is still being written, pairing a page number
 * with a spool position. page_ is 0 before the first page, -1 once closed and 1 or more when a
 * page is shown. Moves read the current header and go along its links, so page_ and position_ must
 * change together.
 */
#include "printing/preview/PreviewPages.h"

namespace printing {

void PreviewPages::start(const QString& spoolPath)
{
    reader_.close();
    path_ = spoolPath;
    position_ = 1;
    page_ = 0;
    count_ = 0;
    complete_ = false;
}

bool PreviewPages::pageWritten()
{
    ++count_;
    // Also true after closed(), so pages still arriving are counted without bringing the preview
    // back.
    if (page_ != 0)
        return false;
    page_ = 1;
    position_ = 1;
    return true;
}

void PreviewPages::closed()
{
    reader_.close();
    page_ = -1;
}

// Opened when first read: the engine creates the file before the first page.
bool PreviewPages::readable()
{
    // Opens the file once; later reads use the open reader until start() or closed() shuts it.
    return reader_.isOpen() || (!path_.isEmpty() && reader_.open(path_));
}

std::optional<SpoolHeader> PreviewPages::header()
{
    if (page_ < 1 || !readable())
        return std::nullopt;
    return reader_.header(position_);
}

QList<SpoolRecord> PreviewPages::records()
{
    if (page_ < 1 || !readable())
        return {};
    return reader_.records(position_);
}

bool PreviewPages::first()
{
    if (page_ < 1)
        return false;
    position_ = 1;
    page_ = 1;
    return true;
}

bool PreviewPages::previous()
{
    const std::optional<SpoolHeader> h = header();
    if (!h || h->previous <= 0 || page_ <= 1)
        return false;
    position_ = h->previous;
    --page_;
    return true;
}

bool PreviewPages::next()
{
    // Stops at the pages written so far, even if the edition goes on.
    if (page_ < 1 || page_ >= count_)
        return false;
    const std::optional<SpoolHeader> h = header();
    // The link must lead forward, which also keeps the loop in last() from circling.
    if (!h || h->next <= position_)
        return false;
    position_ = h->next;
    ++page_;
    return true;
}

bool PreviewPages::last()
{
    if (!complete_ || page_ < 1)
        return false;
    bool moved = false;
    // On page 1 of 3 this moves twice, then next() refuses at page 3 and the result is true.
    // Already on the last page, it is false.
    while (next())
        moved = true;
    return moved;
}

} // namespace printing
