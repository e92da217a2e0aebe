// The SQL translator on any text: a translation or the engine's error, and
// never a crash, whatever the nesting or the length.
#include "platform/dao/sql/Translate.h"
#include "platform/runtime/RuntimeError.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        dao::sql::translate(text);
    } catch (const runtime::RuntimeError&) {
        // A text the engine refuses: the error is the expected outcome.
    }
    try {
        dao::sql::translateCriteria(text);
    } catch (const runtime::RuntimeError&) {
        // Same for a criteria.
    }
    return 0;
}
