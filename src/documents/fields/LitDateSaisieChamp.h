#pragma once

#include "platform/ctl/Forward.h"

#include <QVariant>

// The value of an entry field, read by its kind (see the engine's form).
QVariant LitDateSaisie(const ctl::StdSais& champ);
