#pragma once

#include <QVariant>

namespace ctl {
class StdSais;
}

// The value of an entry field, read by its kind (see the engine's form).
QVariant LitDateSaisie(const ctl::StdSais& champ);
