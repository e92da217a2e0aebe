#pragma once

#include <QtGlobal>

// Physical memory in kilobytes, as the error report quotes it.
struct MemoryStatus {
    qint64 totalKb = 0;
    qint64 availableKb = 0;
};

MemoryStatus readMemoryStatus();
