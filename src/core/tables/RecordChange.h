#pragma once

#include "platform/dao/Forward.h"

#include <functional>

// EnregistreModif for a change that depends on the record (a counter): the
// record is read (Edit, unless the caller has begun it) and `change` made on
// it; when another workstation changed the record first it is read again and
// `change` made again, so that change of theirs is kept. Every field the
// edit writes is set by `change`: values set before the call are dropped on
// a new reading. A lock held elsewhere at the Edit is waited for as at the
// write. 0 when done, 1 when not (reported unless `silent`).
using RecordChange = std::function<void(dao::Recordset&)>;
int saveRecordChange(dao::Recordset* rs, const RecordChange& change, bool silent = false);
