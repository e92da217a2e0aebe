/*
 * Sends bytes unchanged to a CUPS queue, loading cups at the first call that needs it. After open
 * has created the job and begun its document, write feeds data in and close ends it. They share
 * job_, above 0 while a job is open; cancel, run by the destructor too, ends that state early.
 */
#include "platform/print/RawPrintJob.h"

#include "platform/loader/LazyLibrary.h"

#include <cups/cups.h>

namespace platformprint {

namespace {

// Opened at the first text-mode job: cups and what it links stay out of
// the start.
platformloader::LazyLibrary& cups()
{
    static auto library = platformloader::LazyLibrary::system(VELMAROT_CUPS_SONAME);
    return library;
}

} // namespace

QString RawPrintJob::error() { return cups().error(); }

RawPrintJob::~RawPrintJob() { cancel(); }

bool RawPrintJob::open(const QString& printer, const QString& title)
{
    cancel();
    printer_ = printer.toUtf8();
    const QByteArray name = title.toUtf8();
    auto* createJob = VELMAROT_LAZY(cups(), cupsCreateJob);
    auto* startDocument = VELMAROT_LAZY(cups(), cupsStartDocument);
    if (!createJob || !startDocument)
        return false;
    job_ = createJob(CUPS_HTTP_DEFAULT, printer_.constData(), name.constData(), 0, nullptr);
    if (job_ <= 0) {
        job_ = 0;
        return false;
    }
    // The final 1 marks this as the job's last document, so finishing it completes the job.
    if (startDocument(CUPS_HTTP_DEFAULT, printer_.constData(), job_, name.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The queue already holds the job here, so it is withdrawn, not just forgotten.
        cancel();
        return false;
    }
    return true;
}

bool RawPrintJob::write(const QByteArray& bytes)
{
    auto* writeData = VELMAROT_LAZY(cups(), cupsWriteRequestData);
    return job_ > 0 && writeData
           && writeData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
}

bool RawPrintJob::close()
{
    if (job_ <= 0)
        return false;
    auto* finish = VELMAROT_LAZY(cups(), cupsFinishDocument);
    const bool sent = finish && finish(CUPS_HTTP_DEFAULT, printer_.constData()) == IPP_STATUS_OK;
    // Cleared whatever finish answered: a later cancel or the destructor then leaves this job
    // alone.
    job_ = 0;
    return sent;
}

void RawPrintJob::cancel()
{
    if (job_ <= 0)
        return;
    if (auto* cancelJob = VELMAROT_LAZY(cups(), cupsCancelJob))
        cancelJob(printer_.constData(), job_);
    job_ = 0;
}

} // namespace platformprint
