#pragma once

#include "support/CompanyFile.h"

#include <initializer_list>

namespace bench {

// A library of 20,000 works (fewer in a smoke run) of 5 components each, a tenth of them holding
// a sub-work, over 2,000 articles of the three types; the company file also
// holds the other tables given.
struct WorkLibrary : CompanyFile {
    // Fewer in a smoke run, which asks only whether both sides run and agree.
    static int workCount();
    static constexpr int kArticles = 2000;

    explicit WorkLibrary(std::initializer_list<const char*> others = {});
};

} // namespace bench
