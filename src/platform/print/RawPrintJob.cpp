#include "platform/print/RawPrintJob.h"

#include <cups/cups.h>

namespace platformprint {

RawPrintJob::~RawPrintJob() { cancel(); }

bool RawPrintJob::open(const QString& printer, const QString& title)
{
    cancel();
    printer_ = printer.toUtf8();
    const QByteArray name = title.toUtf8();
    job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, printer_.constData(), name.constData(), 0, nullptr);
    if (job_ <= 0) {
        job_ = 0;
        return false;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer_.constData(), job_, name.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        cancel();
        return false;
    }
    return true;
}

bool RawPrintJob::write(const QByteArray& bytes)
{
    return job_ > 0
           && cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
}

bool RawPrintJob::close()
{
    if (job_ <= 0)
        return false;
    const bool sent = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer_.constData()) == IPP_STATUS_OK;
    job_ = 0;
    return sent;
}

void RawPrintJob::cancel()
{
    if (job_ <= 0)
        return;
    cupsCancelJob(printer_.constData(), job_);
    job_ = 0;
}

} // namespace platformprint
