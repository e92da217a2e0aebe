#include "platform/runtime/RuntimeError.h"
