#pragma once

#include "core/tables/RecordRanges.h"
#include "platform/dao/Forward.h"

#include <functional>
#include <optional>

namespace runtime {
class RuntimeError;
}

// EnregistreModif with a say on the engine's errors: an error `absorbs`
// takes is neither retried nor reported, the record left as Update left it
// (still being added or edited), and 0 is given; the caller knows why.
int saveRecord(dao::Recordset* rs, bool silent, std::optional<RangeFault>* refusal,
               const std::function<bool(const runtime::RuntimeError&)>& absorbs);
