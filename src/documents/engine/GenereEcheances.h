#pragma once

#include "documents/engine/EcheancesDocument.h"
