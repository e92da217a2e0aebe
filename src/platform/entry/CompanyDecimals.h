#pragma once

#include <QChar>

namespace entry {

// Decimals meant by the "P", "Q" and "T" markers of number formats (unit
// price, quantity, total). The company settings set them when a company is
// opened; until then every marker means 2.
struct CompanyDecimals {
    int price = 2;
    int quantity = 2;
    int total = 2;
};

void setCompanyDecimals(const CompanyDecimals& d);
const CompanyDecimals& companyDecimals();

// "P", "Q" or "T" (either case) give the company's count; any other marker -1.
int decimalsForMarker(QChar marker);

} // namespace entry
