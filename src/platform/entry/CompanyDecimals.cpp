/*
 * Keeps one set of decimal counts for the whole process, replaced as a whole by the setter and
 * read at each marker lookup, so a change counts from the next lookup on.
 */
#include "platform/entry/CompanyDecimals.h"

namespace entry {

namespace {
CompanyDecimals g_decimals;
}

void setCompanyDecimals(const CompanyDecimals& d) { g_decimals = d; }
const CompanyDecimals& companyDecimals() { return g_decimals; }

int decimalsForMarker(QChar marker)
{
    switch (marker.toUpper().unicode()) {
    case 'P':
        return g_decimals.price;
    case 'Q':
        return g_decimals.quantity;
    case 'T':
        return g_decimals.total;
    default:
        return -1;
    }
}

} // namespace entry
