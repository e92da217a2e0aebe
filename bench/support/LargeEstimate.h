#pragma once

#include "support/CompanyFile.h"

namespace bench {

// A company holding one estimate of 10,000 lines: 100 sections, each with a
// work and its eight components and 90 supplies, priced, with designations
// long enough to be cut over two display lines; 100 lines a section when
// another number of sections is given.
struct LargeEstimate : CompanyFile {
    explicit LargeEstimate(int sections = 100);

    static inline const QString code = QStringLiteral("BENCH");
};

} // namespace bench
