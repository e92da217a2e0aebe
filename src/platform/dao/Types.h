#pragma once

// The engine's numbering, part of the layer's interface; it lives below the
// layer so that the SQL translator shares it.
#include "platform/dao/storage/Types.h"
