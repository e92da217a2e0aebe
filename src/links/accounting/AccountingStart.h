#pragma once

namespace accounting {

// Loads the accounting link settings at each company opening, after what
// the opening already did for the links.
void installAccountingSettings();

} // namespace accounting
