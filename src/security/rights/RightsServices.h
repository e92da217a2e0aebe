#pragma once

namespace security {

// Puts the rights subsystem behind the company services the lower layers
// call (work registration and the rights check).
void installRightsServices();

} // namespace security
