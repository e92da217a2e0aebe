#pragma once

#include "platform/ctl/Forward.h"

#include <optional>

class QWidget;

// The company's decimals given to edit fields: a ".Q", ".P" or ".T" marker
// of the field's format becomes its count (or the given decimals).
void AppliqueDecimalesControle(ctl::StdSais* champ, std::optional<int> decimales = std::nullopt);
// Every numeric edit field of the form.
void AppliqueFormatsDecimales(QWidget* feuille);
