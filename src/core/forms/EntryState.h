#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

namespace forms {

// What an edit field holds against `entered`, the text it had when the user
// came in: the same, a change refused for an entry error (shown, the field
// keeping the focus), or a change to take.
enum class EntryState { Same, Refused, Changed };
EntryState entryState(ctl::StdSais* field, const QString& entered);

} // namespace forms
