/*
 * Holds the one set of hooks, created on the first call.
 */
#include "documents/header/HeaderHooks.h"

namespace header {

HeaderHooks& hooks()
{
    static HeaderHooks h;
    return h;
}

} // namespace header
