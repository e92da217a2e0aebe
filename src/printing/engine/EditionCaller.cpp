/*
 * Puts a question to the calling form from its own copy of the arguments, so cutting them leaves
 * the caller's list whole.
 */
#include "printing/engine/EditionCaller.h"

namespace printing {

QVariant callForm(PrintCallback* form, int code, QVariantList args)
{
    if (!form)
        return {};
    if (args.size() > kMaxCallArguments)
        args.resize(kMaxCallArguments);
    return form->FROMZUVIMPR(code, args);
}

} // namespace printing
