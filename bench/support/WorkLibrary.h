#pragma once

#include "support/CompanyFile.h"

#include <initializer_list>

namespace bench {

// A library of 20,000 works of 5 components each, a tenth of them holding
// a sub-work, over 2,000 articles of the three types; the company file also
// holds the other tables given.
struct WorkLibrary : CompanyFile {
    static constexpr int kWorks = 20000;
    static constexpr int kArticles = 2000;

    explicit WorkLibrary(std::initializer_list<const char*> others = {});
};

} // namespace bench
