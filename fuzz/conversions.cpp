// The language's conversions on any text, and integer division on any pair
// of numbers: a value or the language's error, never undefined behaviour.
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <QString>

#include <cstdint>
#include <cstring>

namespace {

template <class Call>
void attempt(Call call)
{
    try {
        call();
    } catch (const runtime::RuntimeError&) {
        // The language's error for a value it refuses is an expected outcome.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariant value(text);
    attempt([&] { runtime::CDbl(value); });
    attempt([&] { runtime::CInt(value); });
    attempt([&] { runtime::CLng(value); });
    attempt([&] { runtime::CDate(value); });
    runtime::IsNumeric(value);
    runtime::IsDate(value);
    const double number = runtime::Val(text);
    runtime::Str(number);
    runtime::CStr(number);
    attempt([&] { runtime::SerialToDate(number); });
    if (size >= 2 * sizeof(double)) {
        double a = 0, b = 0;
        std::memcpy(&a, data, sizeof a);
        std::memcpy(&b, data + sizeof a, sizeof b);
        attempt([&] { runtime::IntDiv(a, b); });
        attempt([&] { runtime::CLng(a); });
    }
    attempt([&] { runtime::IntDiv(number, 1); });
    return 0;
}
