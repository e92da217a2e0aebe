/*
 * Keeps one settings object, built on first use; a reset overwrites it in place.
 */
#include "platform/runtime/Regional.h"

namespace runtime {

RegionalSettings& regional()
{
    static RegionalSettings settings;
    return settings;
}

void resetRegional()
{
    regional() = RegionalSettings{};
}

} // namespace runtime
