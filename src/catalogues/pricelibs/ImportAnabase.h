#pragma once

#include <QString>

namespace pricelibs {

class ImportBiblio;

// The four DOS files of the Anabase library of the folder of the run; each
// work also gets `mainOeuvre` for the hours the library gives. Ends the run
// with its closing message; false when it did not run to its end.
bool ImporteAnabase(ImportBiblio& run, const QString& mainOeuvre);

} // namespace pricelibs
