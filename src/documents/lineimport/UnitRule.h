#pragma once

#include <QString>

namespace lineimport {

struct UnitAndQuantity {
    QString unite;
    double quantite = 0;
};

// The unit and quantity of an imported line from the title of the section
// it falls in (upper-cased; empty before the first section): lengths and
// surfaces come in millimetres, counted items in units.
UnitAndQuantity applyUnitRule(const QString& titreSection, const QString& unite, double quantite);

} // namespace lineimport
