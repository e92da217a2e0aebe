#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Records whose text is longer than its field, which the engine's compaction
// refuses with 3163.
namespace reorg {

struct RepairCount {
    int corrected = 0;
    int deleted = 0;
};

// 3163 when a text of a table of `base` is longer than its field.
void refuseOversizedText(dao::Database& base);

// Each defective record written to the company journal, then deleted and
// added again with its texts cut to their fields and its Nulls replaced:
// counted as corrected when the new one is saved, as deleted otherwise.
RepairCount repairRecords(dao::Database& base, const QString& fileName);

} // namespace reorg
