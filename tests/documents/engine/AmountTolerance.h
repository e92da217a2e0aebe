#pragma once

namespace docenginetest {

// Closer than a tenth of a cent is floating-point noise, not a wrong amount.
inline constexpr double cent = 0.001;

} // namespace docenginetest
