#pragma once

#include "support/CompanyFile.h"

namespace bench {

// A company holding one estimate of 10,000 lines: 100 sections, each with a
// work and its eight components and 90 supplies, priced, with designations
// long enough to be cut over two display lines.
struct LargeEstimate : CompanyFile {
    LargeEstimate();

    static inline const QString code = QStringLiteral("BENCH");
};

} // namespace bench
