#pragma once

#include "catalogues/wholesalers/TariffFileReading.h"

// Batches closed after every line while in scope, so that a test sees what a
// long file commits on its way.
class ShortBatches {
public:
    ShortBatches() { wholesalers::setBatchDuration(0); }
    ~ShortBatches() { wholesalers::setBatchDuration(was_); }
    ShortBatches(const ShortBatches&) = delete;
    ShortBatches& operator=(const ShortBatches&) = delete;

private:
    qint64 was_ = wholesalers::batchDuration();
};
