#pragma once

#include "printing/drawing/PaintedOutput.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>

// The fax output ("T"): pages drawn at one pixel per layout unit, stacked
// into images of at most ten pages, each saved as a PCX file of the fax
// folder and queued for the fax server.
namespace printing {

// The fax being sent, as the fax services hold it.
struct FaxData {
    QString number;
    QString sendAt;             // "dd/mm/yyyy hh:nn", empty for now
    QString name;
    QString title;
    QString code;
    bool mailing = false;
    int maxPagesPerImage = 0;   // 10 when not positive
};

// One row of the fax queue.
struct FaxQueueEntry {
    QString number;
    QDateTime created;
    QDateTime sendAt;
    QString name;
    QString title;
    QString code;
    QString file;               // relative to the data directory
    bool mailing = false;
};

class FaxOutput : public PaintedOutput {
public:
    struct Services {
        // The addressee of the fax; false when the user gives up.
        std::function<bool(PrintEngine&)> begin;
        // After the fax, sent or not.
        std::function<void()> end;
        std::function<FaxData()> current;
        // False when the disk is nearly full and the user chose to quit.
        std::function<bool()> diskSpace;
        // A new file of the fax folder; empty when none can be made.
        std::function<QString()> newFile;
        std::function<QString()> dataDirectory;
        std::function<bool(const FaxQueueEntry&)> queue;
        std::function<QDateTime()> now;
    };
    explicit FaxOutput(Services services);

    bool startDocument(PrintEngine& engine) override;
    bool startPage(PrintEngine& engine) override;
    bool endPage(PrintEngine& engine) override;
    void endDocument(PrintEngine& engine) override;
    void abort() override;

private:
    bool saveImage(PrintEngine& engine);
    QString newPcxFile() const;
    void closePage();
    void dropFax();

    Services services_;
    FaxData fax_;
    QSize pageSize_;
    QImage page_;
    std::optional<QPainter> painter_;
    QList<QImage> stacked_;     // the pages of the image being composed
    int maxPages_ = 10;
    // Queued together when the fax is complete: a fax cut short is not sent.
    QStringList files_;
    QList<FaxQueueEntry> entries_;
    bool open_ = false;
};

// "dd/mm/yyyy hh:nn:ss", the queue's form of a date and time.
QString faxQueueTime(const QDateTime& at);

} // namespace printing
