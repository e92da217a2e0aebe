#pragma once

// Puts the accounting programs behind the accounting seam: checks, choice
// lists and creation of accounts, journals and analytic posts, the
// dossiers, and the closing of the link with the company.
namespace accounting {
void installAccountingLink();
} // namespace accounting
