#pragma once

#include "platform/dao/Forward.h"

namespace printing {

// Replaces every layout of `target` by those of `source`, field by field and
// the body chunk by chunk, in one transaction: a failure leaves `target` as
// it was. Raises the engine's errors.
void copyLayouts(dao::Database& source, dao::Database& target);

} // namespace printing
