#pragma once

#include <QtGlobal>

// Brings the open company database up from the structure version it was
// written with (a.b.c read as a*10000 + b*1000 + c) to the current one. Each
// step runs when the old version is below its threshold, always in the same
// order; a company at the last threshold or above is left untouched.
void ReorganiseDossier(qint32 ancienneVersion);

namespace reorg {
inline constexpr qint32 kStepThresholds[] = {10000, 10100, 13000, 13001, 14000, 14002};
} // namespace reorg
