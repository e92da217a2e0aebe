#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>

// An error raised in place of another keeps what SQLite said of the first:
// the journal and the developer read why the engine refused, whatever
// number the layer gives the refusal.
namespace dao {

// `number` in place of the error met, its text filled as `raise` fills it.
[[noreturn]] void raiseInstead(const runtime::RuntimeError& met, int number, const QString& arg1 = {},
                               const QString& arg2 = {});
// The error met told in other words.
[[noreturn]] void raiseRetold(const runtime::RuntimeError& met, int number, const QString& description);

} // namespace dao
