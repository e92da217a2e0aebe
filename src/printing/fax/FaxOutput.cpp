/*
 * Composes a fax by drawing each page into an image, stacking finished pages and writing each
 * stack as one PCX file with a queue entry. startDocument opens the fax, startPage and endPage
 * alternate, and endDocument saves the last stack and hands over the entries. Until then files_
 * and entries_ are provisional: abort, or a failed save at the end, goes through dropFax, which
 * deletes the files and forgets the entries.
 */
#include "printing/fax/FaxOutput.h"

#include "platform/fax/Pcx.h"
#include "printing/drawing/PreviewFont.h"
#include "printing/engine/PageDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace printing {

namespace {

constexpr int kMaxPagesPerImage = 10;

QDateTime parsedSendTime(const QString& text)
{
    // The fullest format comes first; a date alone gives midnight. Text matching none gives an
    // invalid time, which saveImage replaces by the current one.
    for (const char* format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
        const QDateTime at = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (at.isValid())
            return at;
    }
    return {};
}

} // namespace

QString faxQueueTime(const QDateTime& at) { return at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

FaxOutput::FaxOutput(Services services) : services_(std::move(services)) {}

bool FaxOutput::startDocument(PrintEngine& engine)
{
    // Clears what an unfinished fax left before a new one begins. If the begin service refuses,
    // open_ stays false and the page methods refuse too.
    dropFax();
    if (services_.begin && !services_.begin(engine))
        return false;
    open_ = true;
    fax_ = services_.current ? services_.current() : FaxData();
    maxPages_ = fax_.maxPagesPerImage > 0 ? fax_.maxPagesPerImage : kMaxPagesPerImage;
    const PageDevice& device = engine.pageDevice();
    DrawingOptions o;
    o.blackAndWhite = true;
    o.whiteBackground = true;
    // The callbacks keep this pointer, so the engine's device must outlive their use by blocks_.
    const PageDevice* measures = &device;
    o.measure = [measures](const LayoutItem& font, const QString& text) { return measures->textWidth(font, text); };
    o.font = [measures](const LayoutItem& item, int dpi) { return previewFont(item, dpi, *measures); };
    blocks_ = BlockPainter(o);
    return true;
}

bool FaxOutput::startPage(PrintEngine& engine)
{
    if (!open_)
        return false;
    // A page still being drawn is closed and then replaced, without joining the stack.
    closePage();
    // Known once the layout is loaded; the pages of one image keep one size.
    if (stacked_.isEmpty()) {
        const PageDevice& device = engine.pageDevice();
        pageSize_ = QSize(std::max(1, device.leftMargin() + engine.pageWidth()),
                          std::max(1, device.topMargin() + engine.pageHeight()));
    }
    page_ = QImage(pageSize_, QImage::Format_RGB32);
    // One pixel a layout unit: 96 an inch.
    page_.setDotsPerMeterX(3780);
    // 96 / 0.0254 is about 3779.5, rounded to 3780 dots a metre.
    page_.setDotsPerMeterY(3780);
    page_.fill(Qt::white);
    painter_.emplace(&page_);
    painter_->setBackgroundMode(Qt::TransparentMode);
    surface_.emplace(*painter_);
    return true;
}

void FaxOutput::closePage()
{
    // Torn down in the reverse order of creation: the surface draws through the painter, and the
    // painter must end before its image is replaced.
    surface_.reset();
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
}

bool FaxOutput::endPage(PrintEngine& engine)
{
    if (!open_ || page_.isNull())
        return false;
    closePage();
    // A full stack is saved only when another page arrives. With a limit of 10, 25 pages give
    // images of 10, 10 and 5, the last one saved by endDocument.
    if (stacked_.size() >= maxPages_ && !saveImage(engine))
        return false;
    stacked_ << page_.convertToFormat(QImage::Format_Grayscale8);
    page_ = QImage();
    return true;
}

// A new file name with the extension "PCX", whose picture would replace
// no other fax's.
QString FaxOutput::newPcxFile() const
{
    QStringList claimed;
    QString file;
    for (int attempt = 0; attempt < 100 && file.isEmpty(); ++attempt) {
        const QString placeholder = services_.newFile ? services_.newFile() : QString();
        if (placeholder.isEmpty())
            break;
        // Rejected names are removed only after the search, so a service that avoids existing
        // files does not offer the same one again.
        claimed << placeholder;
        const QFileInfo info(placeholder);
        // The placeholder's extension is replaced: "F12.TMP" gives "F12.PCX".
        const QString pcx = info.dir().filePath(info.completeBaseName() + QStringLiteral(".PCX"));
        if (!QFile::exists(pcx) || pcx == placeholder)
            file = pcx;
    }
    for (const QString& c : std::as_const(claimed))
        if (c != file)
            QFile::remove(c);
    return file;
}

// The pages composed so far, one under the other, in a new file of the fax
// folder.
bool FaxOutput::saveImage(PrintEngine& engine)
{
    if (stacked_.isEmpty())
        return true;
    // Without a disk space service, the space is taken as sufficient.
    if (services_.diskSpace && !services_.diskSpace()) {
        engine.ArreteImpression();
        return false;
    }
    const QString file = newPcxFile();
    if (file.isEmpty()) {
        engine.ArreteImpression();
        return false;
    }
    QImage image(pageSize_.width(), pageSize_.height() * int(stacked_.size()), QImage::Format_Grayscale8);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // Copied row by row because image rows may be padded in memory. With pages 1100 high, row 5 of
    // page index 2 lands on row 2205.
    for (qsizetype p = 0; p < stacked_.size(); ++p)
        for (int y = 0; y < pageSize_.height(); ++y)
            std::copy_n(stacked_[p].constScanLine(y), pageSize_.width(),
                        image.scanLine(int(p) * pageSize_.height() + y));
    stacked_.clear();
    if (!platformfax::writePcx(image, file)) {
        engine.ArreteImpression();
        return false;
    }
    files_ << file;
    const QDateTime now = services_.now ? services_.now() : QDateTime::currentDateTime();
    FaxQueueEntry e;
    e.number = fax_.number;
    e.created = now;
    const QDateTime wanted = parsedSendTime(fax_.sendAt);
    // Only the dates are compared: at 15:00, a time of 08:00 today is kept, while any time
    // yesterday becomes now.
    e.sendAt = !wanted.isValid() || wanted.date() < now.date() ? now : wanted;
    e.name = fax_.name;
    e.title = fax_.title;
    e.code = fax_.code;
    const QString data = services_.dataDirectory ? services_.dataDirectory() : QString();
    // Stored relative to the data directory when there is one, otherwise as the full path.
    e.file = data.isEmpty() ? file : QDir(data).relativeFilePath(file);
    e.mailing = fax_.mailing;
    entries_ << e;
    return true;
}

void FaxOutput::endDocument(PrintEngine& engine)
{
    closePage();
    // Entries are queued only after the last image is saved, so a fax is never queued in part
    // because a save failed here.
    if (open_ && saveImage(engine)) {
        for (const FaxQueueEntry& e : std::as_const(entries_))
            if (services_.queue)
                services_.queue(e);
        // Emptied before dropFax runs, which would otherwise delete the files just queued. dropFax
        // is still needed to call the end service and reset open_.
        files_.clear();
        entries_.clear();
    }
    dropFax();
}

void FaxOutput::abort()
{
    closePage();
    dropFax();
}

// A fax that did not end leaves neither files nor rows.
void FaxOutput::dropFax()
{
    for (const QString& f : std::as_const(files_))
        QFile::remove(f);
    files_.clear();
    entries_.clear();
    stacked_.clear();
    page_ = QImage();
    // Called only for a fax that was opened, so repeated drops do not end it twice.
    if (open_ && services_.end)
        services_.end();
    open_ = false;
}

} // namespace printing
