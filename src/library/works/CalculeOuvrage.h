#pragma once

#include "library/works/TypeSums.h"
#include "platform/dao/Forward.h"

#include <QString>

// Prices a stored work from its component lines and writes them: the nine
// sums of its articles and of the articles of its sub-works (one level
// deep: the stored prices of sub-works are not used), then the work's
// prices in the company's calculation mode. The recordsets given
// (`ElementOuv`, `ElementArt`, `ElementCompo`) are cloned, so their
// position is kept; omitted ones are opened here. A missing work is left
// alone; errors are reported.
void CalculeOuvrage(const QString& code, dao::Recordset* ouvrages = nullptr, dao::Recordset* articles = nullptr,
                    dao::Recordset* composantes = nullptr);

// The sums of a work's article components, rounded to the unit-price
// decimals; a work among them adds nothing.
void SommeSousOuvrage(works::TypeSums& sommes, const QString& code);

namespace works {

// The open company's decimals (its calculation mode: `totalDryCostMode`).
Decimals companyDecimals();

} // namespace works
