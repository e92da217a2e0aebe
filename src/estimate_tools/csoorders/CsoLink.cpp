/*
 * Holds the single CsoLink the program shares, with empty functions until filled.
 */
#include "estimate_tools/csoorders/CsoLink.h"

namespace csoorders {

CsoLink& csoLink()
{
    static CsoLink link;
    return link;
}

} // namespace csoorders
