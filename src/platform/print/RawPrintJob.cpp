#include "platform/print/RawPrintJob.h"

#include "platform/loader/LazyLibrary.h"

#include <cups/cups.h>

namespace platformprint {

namespace {

// cups' functions, found in the library at the first raw job.
#define FIND(fn) fn(VELMAROT_LAZY(lib, ::fn))
struct Cups {
    explicit Cups(platformloader::LazyLibrary& lib)
        : FIND(cupsCancelJob),
          FIND(cupsCreateJob),
          FIND(cupsFinishDocument),
          FIND(cupsStartDocument),
          FIND(cupsWriteRequestData),
          found(lib.error().isEmpty())
    {
        if (!found)
            qWarning("%s", qPrintable(lib.error()));
    }
    decltype(&::cupsCancelJob) cupsCancelJob;
    decltype(&::cupsCreateJob) cupsCreateJob;
    decltype(&::cupsFinishDocument) cupsFinishDocument;
    decltype(&::cupsStartDocument) cupsStartDocument;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    bool found;
};
#undef FIND

const Cups& cups()
{
    static auto library = platformloader::LazyLibrary::system(CUPS_SONAME);
    static const Cups functions(library);
    return functions;
}

} // namespace

RawPrintJob::~RawPrintJob() { cancel(); }

bool RawPrintJob::open(const QString& printer, const QString& title)
{
    cancel();
    // Without cups no job is made: the caller says printing cannot start.
    if (!cups().found)
        return false;
    printer_ = printer.toUtf8();
    const QByteArray name = title.toUtf8();
    job_ = cups().cupsCreateJob(CUPS_HTTP_DEFAULT, printer_.constData(), name.constData(), 0, nullptr);
    if (job_ <= 0) {
        job_ = 0;
        return false;
    }
    if (cups().cupsStartDocument(CUPS_HTTP_DEFAULT, printer_.constData(), job_, name.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        cancel();
        return false;
    }
    return true;
}

bool RawPrintJob::write(const QByteArray& bytes)
{
    return job_ > 0
           && cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
}

bool RawPrintJob::close()
{
    if (job_ <= 0)
        return false;
    const bool sent = cups().cupsFinishDocument(CUPS_HTTP_DEFAULT, printer_.constData()) == IPP_STATUS_OK;
    job_ = 0;
    return sent;
}

void RawPrintJob::cancel()
{
    if (job_ <= 0)
        return;
    cups().cupsCancelJob(printer_.constData(), job_);
    job_ = 0;
}

} // namespace platformprint
