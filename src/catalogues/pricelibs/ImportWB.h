#pragma once

#include <QString>
#include <QStringList>

namespace pricelibs {

class ImportBiblio;

// The message naming the parts of the library not found ("" when none).
QString MessagePartiesManquantes(const QStringList& parties);

// The five files of the Weber et Broutin library of the folder of the run:
// only what is missing is added, nothing is updated. Ends the run with its
// messages; false when it did not run to its end.
bool ImporteWB(ImportBiblio& run);

} // namespace pricelibs
