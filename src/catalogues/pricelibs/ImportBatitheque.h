#pragma once

#include <QString>

namespace pricelibs {

class ImportBiblio;

// An article family code of Batithèque regrouped 3/3/4: "001002 3" gives "001.002.3.".
QString FamilleBatitheque(const QString& code);

// The five DOS files of the Batithèque library of the folder of the run.
// Ends the run with its closing message; false when it did not run to its end.
bool ImporteBatitheque(ImportBiblio& run);

} // namespace pricelibs
