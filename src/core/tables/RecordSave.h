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

// EnregistreModif for a row written through bound statements (RowWriter,
// RowUpdater): `fault`, the first value of the row its field refuses, is
// reported as a recordset's save reports it; else `write` sets the values
// and writes, waiting for locks as a recordset's save waits.
int saveBoundRow(const std::optional<RangeFault>& fault, const std::function<void()>& write, bool silent = false,
                 std::optional<RangeFault>* refusal = nullptr);
