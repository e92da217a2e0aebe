#pragma once

#include "core/messages/OpenFileRequest.h"

namespace shell {
// Installs the real dialog behind the seam (once, at start).
void installFileDialog();
} // namespace shell
