#pragma once

namespace financelink {

// Chains the finance link on the company's opening, closing and deletion.
void installFinanceLink();

} // namespace financelink
