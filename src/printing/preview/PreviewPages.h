#pragma once

#include "printing/engine/SpoolReader.h"

#include <QList>
#include <QString>

// Which page of a recorded edition the preview shows, and where it lies in
// the spool file: pages are found through the chain of page headers.
namespace printing {

class PreviewPages {
public:
    // An edition starts: no page yet, the first header at position 1.
    void start(const QString& spoolPath);
    // A page has been written; true for the first one, which becomes the
    // current page.
    bool pageWritten();
    void allWritten() { complete_ = true; }
    // The window was told to close.
    void closed();

    // False when the move is not possible (the caller beeps).
    bool first();
    bool previous();
    bool next();
    bool last();

    bool canGoBack() const { return page_ > 1; }
    bool canGoForward() const { return page_ >= 1 && page_ < count_; }
    bool canGoToLast() const { return complete_ && canGoForward(); }

    int page() const { return page_; }
    int count() const { return count_; }
    qint64 position() const { return position_; }
    bool complete() const { return complete_; }
    // The current page's header and records; none before the first page.
    std::optional<SpoolHeader> header();
    QList<SpoolRecord> records();

private:
    bool readable();

    SpoolReader reader_;
    QString path_;
    qint64 position_ = 1;
    int page_ = 0;
    int count_ = 0;
    bool complete_ = false;
};

} // namespace printing
