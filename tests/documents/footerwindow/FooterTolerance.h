#pragma once

namespace footerwindowtest {

// The footer shows amounts to the cent: closer than half a cent is the same figure.
inline constexpr double kCent = 0.005;

} // namespace footerwindowtest
